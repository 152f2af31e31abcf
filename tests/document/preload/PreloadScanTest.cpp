/*
 * Checks which textures, skeletons and nested documents the static preload scans of the format-1
 * and format-2 layers collect from a document. The tests build the document in memory, pass it
 * straight to a scan and compare the sets in the returned PreloadJsonResourceInfo, so no worker or
 * frame takes part. The scratch folder still matters, because a texture is reported when its file
 * exists there; names such as gone.png have no file.
 */
#include <nlohmann/json.hpp>

#include "PreloadTestSupport.h"
#include "document/JsonBuildScope.h"
#include "document/PreloadJsonResourceInfo.h"
#include "document/VoLayerJson1x.h"
#include "document/VoLayerJson2x.h"

namespace preload_test {
namespace {

using Json = nlohmann::ordered_json;
using Names = std::set<std::string>;

// The scans run on plain parsed documents; the files they test for sit in the scratch folder.
class PreloadScanTest : public PreloadTest {
 protected:
  // The base SetUp must run first because it sets dir, which copy and skeleton write into. One
  // image serves for all the pictures, since the tests compare paths and not pixels.
  void SetUp() override {
    PreloadTest::SetUp();
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "font.png", "sheet.png"}) copy("skeleton/hero.png", name);
    json = skeleton("hero");
    atlas = dir + "hero.atlas";
  }
  // The scan of a format-2 document whose root layer holds the nodes.
  PreloadJsonResourceInfo scan2(const Json& children, const Json& timelines = Json::array()) {
    Json root = {{"ctype", "LayerObjectData"}, {"Children", children}};
    Json document = {{"Content", {{"Content", {{"ObjectData", root}, {"Animation", {{"Timelines", timelines}}}}}}}};
    PreloadJsonResourceInfo result;
    VoLayerJson2x::parseJsonPreloadRoot(&result, &document);
    return result;
  }
  PreloadJsonResourceInfo scan1(const Json& document, const std::string& file = "") {
    PreloadJsonResourceInfo result;
    // Format 1 looks for its sheet pictures beside the document, so the scan needs a request with
    // a file name. The default doc.json is not written to disk; its folder is what turns
    // "sheet.png" into dir + "sheet.png".
    result.request = std::make_unique<PreloadInfo>();
    result.request->fileName = file.empty() ? dir + "doc.json" : file;
    VoLayerJson1x::parseJsonPreloadRoot(&result, &document);
    return result;
  }
  Json path(const std::string& name) const { return {{"Path", dir + name}}; }
  std::string at(const std::string& name) const { return dir + name; }

  std::string json, atlas;
};

TEST_F(PreloadScanTest, Format2NodesNameTheTexturesBuildingThemLoads) {
  struct Case {
    const char* what;
    Json node;
    Names textures;
  };
  // font.fnt is not in the folder, yet font.png is expected: the picture's path is derived from
  // the font's path. A sprite skipped as editor-only takes its children with it, while a node of
  // unknown kind loses just its own file.
  const std::vector<Case> cases = {
      {"sprite", {{"ctype", "SpriteObjectData"}, {"FileData", path("a.png")}}, {at("a.png")}},
      {"framework sprite", {{"ctype", "KuSpriteObjectData"}, {"FileData", path("a.png")}}, {at("a.png")}},
      {"layer background", {{"ctype", "PanelObjectData"}, {"FileData", path("a.png")}}, {at("a.png")}},
      {"image view", {{"ctype", "ImageViewObjectData"}, {"FileData", path("a.png")}}, {at("a.png")}},
      {"missing file", {{"ctype", "SpriteObjectData"}, {"FileData", path("gone.png")}}, {}},
      {"empty path", {{"ctype", "SpriteObjectData"}, {"FileData", {{"Path", ""}}}}, {}},
      {"button's three looks",
       {{"ctype", "ButtonObjectData"},
        {"NormalFileData", path("a.png")},
        {"PressedFileData", path("b.png")},
        {"DisabledFileData", path("c.png")}},
       {at("a.png"), at("b.png"), at("c.png")}},
      {"bitmap font's picture",
       {{"ctype", "TextBMFontObjectData"}, {"LabelBMFontFile_CNB", path("font.fnt")}},
       {at("font.png")}},
      {"editor-only sprite and its children",
       {{"ctype", "SpriteObjectData"},
        {"EditorOnly", true},
        {"FileData", path("a.png")},
        {"Children", {{{"ctype", "SpriteObjectData"}, {"FileData", path("b.png")}}}}},
       {}},
      {"layout-only sprite", {{"ctype", "SpriteObjectData"}, {"LayoutOnly", true}, {"FileData", path("a.png")}}, {}},
      {"editor-only holds only for sprites and skeletons",
       {{"ctype", "PanelObjectData"}, {"EditorOnly", true}, {"FileData", path("a.png")}},
       {at("a.png")}},
      {"keys in any letter case",
       {{"CTYPE", "SpriteObjectData"},
        {"filedata", {{"path", dir + "a.png"}}},
        {"children", {{{"ctype", "SpriteObjectData"}, {"FileData", path("b.png")}}}}},
       {at("a.png"), at("b.png")}},
      {"kind words are exact, children still count",
       {{"ctype", "spriteobjectdata"},
        {"FileData", path("a.png")},
        {"Children", {{{"ctype", "SpriteObjectData"}, {"FileData", path("d.png")}}}}},
       {at("d.png")}},
      {"label", {{"ctype", "TextObjectData"}, {"FileData", path("a.png")}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Json::array makes the node one element of a list; plain braces around a single value can be
    // read as a copy of that value.
    const PreloadJsonResourceInfo result = scan2(Json::array({c.node}));
    EXPECT_EQ(result.textures, c.textures);
    EXPECT_TRUE(result.skeletons.empty());
    EXPECT_TRUE(result.jsonFiles.empty());
  }
}

TEST_F(PreloadScanTest, Format2SkeletonsNestedDocumentsAndTimelineTextures) {
  // d.png exists in the folder, so it is the Position property alone that keeps it out of the
  // result.
  const Json timelines = {
      {{"Property", "FileData"},
       {"Frames", {{{"TextureFile", path("c.png")}}, {{"TextureFile", path("gone.png")}}}}},
      {{"Property", "Position"}, {"Frames", {{{"TextureFile", path("d.png")}}}}},
  };
  const PreloadJsonResourceInfo result =
      scan2({{{"ctype", "KuSpineObjectData"}, {"JsonFile", {{"Path", json}}}},
             {{"ctype", "KuSpineObjectData"}, {"EditorOnly", true}, {"JsonFile", path("other.json")}},
             {{"ctype", "ProjectNodeObjectData"}, {"FileData", path("inner.json")}},
             {{"ctype", "ProjectNodeObjectData"}, {"FileData", {{"Path", ""}}}}},
            timelines);
  // The atlas is the skeleton file's name with ".atlas"; its page comes with it.
  EXPECT_EQ(result.skeletons, (std::map<std::string, std::string>{{json, atlas}}));
  EXPECT_EQ(result.textures, (Names{at("hero.png"), at("c.png")}));
  // Nested documents are not tested for existence: their own request reports a missing one.
  EXPECT_EQ(result.jsonFiles, (Names{at("inner.json")}));
}

TEST_F(PreloadScanTest, NodesNestedPastTheBuildingLimitAreNotScanned) {
  // What building leaves out, the scan leaves out too; and a hostile depth cannot exhaust the stack.
  Json node = {{"ctype", "SpriteObjectData"}, {"FileData", path("c.png")}};
  // Builds the chain from the inside out, and the last pass, level 2, makes the outermost node.
  // The node made at level 10 is therefore 9th from the top, the one made at level 90 is 89th, and
  // c.png is 200th. Finding a.png alone puts the limit somewhere from 9 to 88.
  for (int level = 200; level > 1; --level) {
    Json parent = {{"ctype", "SpriteObjectData"}, {"Children", {node}}};
    if (level == 10) parent["FileData"] = path("a.png");
    if (level == 90) parent["FileData"] = path("b.png");
    node = parent;
  }
  PreloadJsonResourceInfo result;
  {
    // The scan starts at a node and not at parseJsonPreloadRoot, so the test opens the scope
    // itself; the block closes it before the result is checked.
    JsonBuildScope scope(at("deep.json").c_str());
    VoLayerJson2x::parseJsonPreloadNode(&node, &result, false);
  }
  EXPECT_EQ(result.textures, (Names{at("a.png")}));
}

TEST_F(PreloadScanTest, Format1NodesAndSpriteSheets) {
  // customProperty holds JSON as text, hence the dump. Of the other two skeleton views below, one
  // has text that does not parse and one has no AtlasFile; neither may disturb the entry that the
  // complete one gives.
  const std::string property = Json{{"JsonFile", json}, {"AtlasFile", atlas}}.dump();
  const Json tree = {
      {"classname", "Panel"},
      {"options", Json::object()},
      {"children",
       {{{"classname", "ImageView"}, {"options", {{"fileNameData", {{"path", at("a.png")}}}}}},
        {{"classname", "Button"},
         {"options",
          {{"normalData", {{"path", at("b.png")}}},
           {"pressedData", {{"path", at("gone.png")}}},
           {"disabledData", {{"path", at("c.png")}}}}}},
        {{"classname", "LabelBMFont"}, {"options", {{"fileNameData", {{"path", at("font.fnt")}}}}}},
        {{"classname", "KuSpineView"}, {"options", {{"customProperty", property}}}},
        {{"classname", "KuSpineView"}, {"options", {{"customProperty", "{not json"}}}},
        {{"classname", "KuSpineView"}, {"options", {{"customProperty", Json{{"JsonFile", json}}.dump()}}}}}}};
  const std::map<std::string, std::string> skeletons = {{json, atlas}};

  const PreloadJsonResourceInfo plain = scan1({{"widgetTree", tree}});
  EXPECT_EQ(plain.textures, (Names{at("a.png"), at("b.png"), at("c.png"), at("font.png"), at("hero.png")}));
  EXPECT_EQ(plain.skeletons, skeletons);

  // With sheets, the node images are frame names: only the sheets' pictures (beside the
  // document) and the skeletons count.
  const PreloadJsonResourceInfo sheets =
      scan1({{"textures", {"sheet.plist", "gone.plist"}}, {"texturesPng", {"sheet.png", "gone.png"}}, {"widgetTree", tree}});
  // Neither plist is in the folder, so sheet.png is reported without its plist being there;
  // gone.png is dropped because the picture is missing.
  EXPECT_EQ(sheets.textures, (Names{at("sheet.png"), at("hero.png")}));
  EXPECT_EQ(sheets.skeletons, skeletons);

  // Lists of different lengths mean no sheets.
  const PreloadJsonResourceInfo uneven =
      scan1({{"textures", {"sheet.plist"}}, {"texturesPng", {"sheet.png", "d.png"}}, {"widgetTree", tree}});
  // One plist against two pictures: the scan falls back to the node images, and sheet.png and
  // d.png stay out although both files exist.
  EXPECT_EQ(uneven.textures, plain.textures);
}

}  // namespace
}  // namespace preload_test
