/*
 * Builds one layer from a document whose sizes, positions and scales are near the float limit,
 * then draws two frames to show that neither building nor drawing breaks down.
 */
#include <nlohmann/json.hpp>

#include "document/VoLayerJson2x.h"
#include "engine/platform/FileUtils.h"
#include "support/GraphicsSupport.h"
#include "support/LogCapture.h"

namespace format_test {
namespace {

using HostileDocumentDrawTest = test_support::SmallFrameTest;

// Numbers at the ends of the float range reach the scissor, the nine-slice geometry, the colour
// layers and the label layout when the document is drawn: a frame still draws.
TEST_F(HostileDocumentDrawTest, ADocumentOfAbsurdSizesAndPlacesStillDraws) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  // The search paths belong to a shared FileUtils instance, so they are saved here and put back at
  // the end for the tests that follow.
  const std::vector<std::string> savedPaths = files->getSearchPaths();
  files->addSearchPath(POMEL_FIXTURES_DIR, true);
  // 3e38 is still finite, just under the float maximum of about 3.4e38, but simple arithmetic on
  // it overflows: the tiny panel's width of 10 scaled by 3e38 is 3e39, infinity as a float.
  const JsonItem json = JsonItem::parse(R"({"Content": {"Content": {"ObjectData": {"ctype": "LayerObjectData",
      "Children": [
        {"ctype": "PanelObjectData", "Name": "clip", "Size": {"X": 3e38, "Y": 3e38}, "ClipAble": true,
         "Position": {"X": -3e38, "Y": 3e38}, "ComboBoxIndex": 2, "Scale9Enable": true,
         "FileData": {"Path": "framework/frame9.png"}, "Scale9OriginX": 3e38, "Scale9Width": -3e38,
         "Children": [{"ctype": "SpriteObjectData", "Name": "s", "FileData": {"Path": "framework/cup.png"},
                       "Scale": {"ScaleX": 3e38, "ScaleY": -3e38}, "RotationSkewX": 3e38}]},
        {"ctype": "PanelObjectData", "Name": "tiny", "Size": {"X": 10, "Y": 10}, "ClipAble": true,
         "Scale": {"ScaleX": 3e38, "ScaleY": 3e38}},
        {"ctype": "ImageViewObjectData", "Name": "nine", "FileData": {"Path": "framework/frame9.png"},
         "Size": {"X": 3e38, "Y": -3e38}, "Scale9Enable": true, "Scale9OriginX": -3e38, "Scale9Height": 3e38},
        {"ctype": "TextObjectData", "Name": "t", "IsCustomSize": true, "Size": {"X": 3e38, "Y": 3e38},
         "ShadowEnabled": true, "ShadowOffsetX": 3e38, "LabelText": "overflow"}]}}}})");
  test_support::LogCapture quiet;
  VoLayerJson2x* layer = VoLayerJson2x::create();
  ASSERT_TRUE(layer->initFromJson(&json, "hostile.json"));
  scene->addChild(layer);
  gfx.step(2);
  // The count takes in nested nodes: clip, its child s, tiny, nine and t make 5.
  EXPECT_EQ(layer->getSubNodeCount(), 5);
  files->setSearchPaths(savedPaths);
}

}  // namespace
}  // namespace format_test
