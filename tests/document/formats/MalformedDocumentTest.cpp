/*
 * Feeds malformed, oversized and too deeply nested documents to the two layer readers and checks
 * what they make of them. A test builds its JSON text, hands it to buildAs for VoLayerJson2x or
 * VoLayerJson1x, and then compares getSubNodeCount with the number of nodes that should have been
 * registered. Inputs meant to exceed a limit are sized from the constants of JsonBuildScope and
 * VoLayerJson, so they follow a change of those limits. A LogCapture is opened before the build,
 * because the log lines counted afterwards are written while the document is read. The byte limits
 * are tried with real files in a scratch folder.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "FormatTestSupport.h"
#include "document/JsonBuildScope.h"
#include "document/VoLayerJson1x.h"
#include "document/VoLayerJson2x.h"
#include "engine/nodes/Label.h"
#include "support/ScratchFolder.h"
#include "framework/VoSprite.h"

namespace format_test {
namespace {

using MalformedDocumentTest = FormatTest;

// Members of the wrong JSON type read as missing: the layer is built with the defaults.
TEST_F(MalformedDocumentTest, WrongMemberTypesReadAsTheirDefaults) {
  // Broken children are skipped one by one, while a broken member leaves its node in place. An
  // array of 7, "x", null and [] registers nothing, but the five typed children of the long case
  // all count although their members are wrong. A root whose ctype is the number 2 still has its
  // sprite child read, hence 1.
  const struct {
    const char* document;
    // The expected getSubNodeCount. The root is not part of it: a lone LayerObjectData without
    // children gives 0.
    int registered;
  } cases[] = {
      {R"([1, 2, 3])", 0},
      {R"("Content")", 0},
      {R"({"Content": "Content"})", 0},
      {R"({"Content": {"Content": []}})", 0},
      {R"({"Content": {"Content": {"ObjectData": 7}}})", 0},
      {R"({"Content": {"Content": {"ObjectData": {"ctype": 2, "Children": [{"ctype": "SpriteObjectData"}]}}}})", 1},
      {R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData", "Children": {"ctype": "SpriteObjectData"}}}}})", 0},
      {R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData", "Children": [7, "x", null, []]}}}})", 0},
      {R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData", "Children": [
          {"ctype": "SpriteObjectData", "Name": 5, "Tag": "x", "Position": [1, 2], "Scale": "big", "FileData": "cup.png",
           "CColor": 3, "Alpha": "half", "VisibleForFrame": "no", "ActionTag": {}, "UserData": 9, "BlendFunc": []},
          {"ctype": "TextObjectData", "FontSize": "huge", "LabelText": 4, "FontResource": {"Path": 3}},
          {"ctype": "ButtonObjectData", "NormalFileData": {"Path": []}, "ButtonText": {}},
          {"ctype": "ProjectNodeObjectData", "FileData": {"Path": {"X": 1}}},
          {"ctype": "ListViewObjectData", "DirectionType": 1, "Size": 4, "Children": "rows"}]},
          "Animation": {"Duration": "long", "Timelines": 3}, "AnimationList": {}}}})", 5},
      {R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData"},
          "Animation": {"Duration": 10, "Timelines": [3, {"Property": 4, "Frames": {}}, {"Property": "Position", "Frames": [1]}]},
          "AnimationList": [1, {"Name": 3}]}}})", 0},
  };
  LogCapture quiet;
  for (const auto& c : cases) {
    VoLayerJson2x* layer = buildAs<VoLayerJson2x>(c.document);
    // A fatal check, because the next line dereferences the layer. It ends the whole test, so the
    // streamed document tells which case stopped it.
    ASSERT_NE(layer, nullptr) << c.document;
    EXPECT_EQ(layer->getSubNodeCount(), c.registered) << c.document;
  }
}

// The same rule for the widgetTree format, where a child can also be dropped as a whole. The last
// case lists seven children, several with a classname that differs from the one in their options,
// and expects three to be registered.
TEST_F(MalformedDocumentTest, WrongMemberTypesOfWidgetTreesReadAsTheirDefaults) {
  const struct {
    const char* document;
    int registered;
  } cases[] = {
      {R"({"widgetTree": 3})", 0},
      {R"({"widgetTree": {"classname": "Panel", "options": 4, "children": {"classname": "Panel"}}})", 0},
      {R"({"widgetTree": {"classname": "Panel", "children": [1, null, {"classname": 5}, {"classname": "Panel", "options": []}]}})", 1},
      {R"({"textures": "a.plist", "texturesPng": 3, "widgetTree": {"classname": "Panel", "children": [
          {"classname": "ImageView", "options": {"classname": "ImageView", "name": [], "fileNameData": "cup.png", "x": "1",
           "colorR": "red", "opacity": 1e300, "visible": 1, "ZOrder": 1e12}},
          {"classname": "Button", "options": {"classname": "Button", "normalData": {"path": 3}, "text": 4, "fontName": []}},
          {"classname": "Label", "options": {"classname": "Label", "fontSize": 1e9, "text": {}, "hAlignment": "left"}},
          {"classname": "KuSpineView", "options": {"classname": "KuSpineView", "customProperty": {"JsonFile": "a.json"}}},
          {"classname": "KuSpineView", "options": {"classname": "KuSpineView", "customProperty": "[1, 2]"}},
          {"classname": "ImageView", "options": {"classname": "KuSpineView"}},
          {"classname": "KuSpineView", "options": {"classname": "Panel"}}]},
        "animation": {"actionlist": [3, {"name": 4}, {"name": "a", "actionnodelist": {}},
          {"name": "b", "unittime": -1, "actionnodelist": [{"name": "", "actionframelist": [{"frameid": 30}, {"frameid": -5}, 7]}]}]}})",
       3},
  };
  LogCapture quiet;
  for (const auto& c : cases) {
    VoLayerJson1x* layer = buildAs<VoLayerJson1x>(c.document);
    ASSERT_NE(layer, nullptr) << c.document;
    EXPECT_EQ(layer->getSubNodeCount(), c.registered) << c.document;
    // Playing runs the damaged action lists as well, with their negative unittime, the frame ids
    // 30 then -5 and the entries that are no objects. Nothing is expected of the playback beyond
    // getting through two steps. Cases without any animation take the same path.
    layer->playAllAnimation(true, false, nullptr, nullptr);
    harness.step(2);
  }
}

TEST_F(MalformedDocumentTest, WidgetTreesNestedTooDeepAreLeftOut) {
  // Forty levels past the limit, so the expected count can be reached only by cutting the tree
  // off.
  const int depth = JsonBuildScope::kMaxNodeDepth + 40;
  std::string nodes;
  for (int i = 0; i < depth; ++i) nodes += R"({"classname": "Panel", "options": {"classname": "Panel"}, "children": [)";
  // Each round closes one children array and one node, so this loop must run as often as the one
  // above or the text would not parse.
  for (int i = 0; i < depth; ++i) nodes += "]}";
  LogCapture log;
  VoLayerJson1x* layer = buildAs<VoLayerJson1x>(R"({"widgetTree": {"classname": "Panel", "children": [)" + nodes + "]}}");
  // The Panel written around the chain is the root and is not counted, so exactly kMaxNodeDepth of
  // the nested nodes are registered.
  EXPECT_EQ(layer->getSubNodeCount(), JsonBuildScope::kMaxNodeDepth);
  // One line for the whole document, although forty levels lie beyond the limit.
  EXPECT_EQ(log.count("deeper than"), 1);
}

// Two rules meet here. Integers are pulled to the nearest allowed value, so Tag 1e30 becomes
// 2147483647 and Alpha -7 becomes 0. A coordinate of 1e300 does not fit a float and falls back to
// the default 0 instead of an edge value.
TEST_F(MalformedDocumentTest, AbsurdNumbersAreBounded) {
  LogCapture quiet;
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData",
      "Children": [
        {"ctype": "SpriteObjectData", "Name": "far", "Position": {"X": 1e300, "Y": -1e300}, "Tag": 1e30, "Alpha": -7},
        {"ctype": "TextObjectData", "Name": "huge", "FontSize": 2000000000, "LabelText": "W",
         "FontResource": {"Path": "no_such_font.ttf"}, "OutlineEnabled": true, "OutlineSize": 100000},
        {"ctype": "TextObjectData", "Name": "tiny", "FontSize": -40, "LabelText": "W"}]}}}})");
  VoSprite* far = layer->getSubSprite("far");
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->getPosition(), engine::Vec2::ZERO) << "numbers beyond the float range read as missing";
  EXPECT_EQ(far->getTag(), 2147483647);
  EXPECT_EQ(far->getOpacity(), 0);
  engine::Label* huge = layer->getSubLabel("huge");
  ASSERT_NE(huge, nullptr);
  // Upper bounds rather than exact values, so the checks hold for whatever size the label settles
  // on below the limits. The "tiny" label covers the other end, where -40 must come out as at
  // least 1.
  EXPECT_LE(huge->getSystemFontSize(), static_cast<float>(JsonBuildScope::kMaxFontSize));
  EXPECT_LE(huge->getOutlineSize(), JsonBuildScope::kMaxOutlineSize);
  EXPECT_GE(layer->getSubLabel("tiny")->getSystemFontSize(), 1.f);
  harness.step(1);
}

// The depth limit again, for the reader of the other format. The sprites share the name "n", which
// does not matter because entries are counted and not looked up.
TEST_F(MalformedDocumentTest, NodesNestedTooDeepAreLeftOutWithALogLine) {
  const int depth = JsonBuildScope::kMaxNodeDepth + 40;
  std::string nodes;
  for (int i = 0; i < depth; ++i) nodes += R"({"ctype": "SpriteObjectData", "Name": "n", "Children": [)";
  for (int i = 0; i < depth; ++i) nodes += "]}";
  LogCapture log;
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(
      R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData", "Children": [)" + nodes + "]}}}}");
  EXPECT_EQ(layer->getSubNodeCount(), JsonBuildScope::kMaxNodeDepth);
  EXPECT_EQ(log.count("deeper than"), 1);
}

TEST_F(MalformedDocumentTest, TheNodeBudgetStopsADocumentThatBuildsTooMuch) {
  std::string nodes;
  // The nodes are siblings, so the depth limit stays out of play and the ten surplus nodes can be
  // stopped by the node budget alone. The comma goes before each node but the first.
  for (int i = 0; i < JsonBuildScope::kMaxNodes + 10; ++i) nodes += std::string(i ? "," : "") + R"({"ctype": "PanelObjectData"})";
  LogCapture log;
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(
      R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData", "Children": [)" + nodes + "]}}}}");
  EXPECT_EQ(layer->getSubNodeCount(), JsonBuildScope::kMaxNodes);
  EXPECT_EQ(log.count("more than"), 1);
  // Built right after a document that used up its budget. A count carried over from it would leave
  // this panel out and give 0.
  VoLayerJson2x* next = buildAs<VoLayerJson2x>(
      R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData", "Children": [{"ctype": "PanelObjectData"}]}}}})");
  EXPECT_EQ(next->getSubNodeCount(), 1) << "every document has a budget of its own";
}

TEST_F(MalformedDocumentTest, ADocumentNestedOverAndOverStopsBeingReadPastTheByteBudget) {
  const std::string folder = test_support::scratchFolder("document");
  const std::string inner = folder + "inner.json";
  {
    // The inner scope closes the stream, so the bytes are on disk before file_size is asked below.
    std::ofstream out(inner, std::ios::binary);
    // The pad member blows the file up by 2 << 20 = 2097152 bytes without adding a node. The
    // document registers a single sprite, which makes it easy to tell later whether it was read.
    out << R"({"Content": {"Content": {"ObjectData": {"ctype": "SingleNodeObjectData", "Children": [
        {"ctype": "SpriteObjectData", "Name": "s"}]}}}, "pad": ")" << std::string(2 << 20, 'x') << R"("})";
  }
  // Measured instead of assumed, because the JSON text around the padding counts too.
  const int64_t size = static_cast<int64_t>(std::filesystem::file_size(inner));
  // The division rounds down to whole documents: a budget of 7 and a size of 2 would give 3.
  const int fit = static_cast<int>(JsonBuildScope::kMaxNestedBytes / size);
  std::string refs;
  for (int i = 0; i < fit + 8; ++i) {
    refs += std::string(i ? "," : "") + R"({"ctype": "ProjectNodeObjectData", "Name": "p", "FileData": {"Path": ")" + inner +
            R"("}})";
  }
  LogCapture log;
  VoLayerJson2x* layer = buildAs<VoLayerJson2x>(
      R"({"Content": {"Content": {"ObjectData": {"ctype": "SingleNodeObjectData", "Children": [)" + refs + "]}}}}");
  int built = 0;
  for (int i = 0; i < layer->getSubNodeCount(); ++i) {
    // A nested document that was read adds 1 and one left unread adds 0, so the sum is the number
    // of documents read.
    built += dynamic_cast<VoLayerJson*>(layer->getSubNodeByIndex(i))->getSubNodeCount();
  }
  EXPECT_EQ(layer->getSubNodeCount(), fit + 8) << "every place keeps its layer";
  EXPECT_EQ(built, fit) << "only the documents within the budget are read";
  EXPECT_EQ(log.count("nests more than"), 1);
}

// The file is well-formed JSON with a valid root, so its size is the sole reason to refuse it.
// Unlike the cases above, no layer is made at all.
TEST_F(MalformedDocumentTest, AFileLargerThanAnyDocumentIsNotRead) {
  const std::string file = test_support::scratchFolder("document") + "huge.json";
  {
    std::ofstream out(file, std::ios::binary);
    out << R"({"Content": {"Content": {"ObjectData": {"ctype": "SingleNodeObjectData"}}}, "pad": ")";
    const std::string block(1 << 20, 'x');
    // The loop ends once the padding alone is larger than the limit. If the limit is a multiple of
    // the block size, the <= adds one more block.
    for (int64_t written = 0; written <= VoLayerJson::kMaxDocumentBytes; written += block.size()) out << block;
    out << R"("})";
  }
  LogCapture log;
  EXPECT_TRUE(VoLayerJson::readJsonFileData(file.c_str()).empty());
  EXPECT_EQ(VoLayerJson::create(file.c_str()), nullptr);
  // Two calls have met the file by now, so more than one line is accepted.
  EXPECT_GE(log.count("larger than"), 1);
}

}  // namespace
}  // namespace format_test
