/*
 * Shows a picture in a snapshot layer and checks the layout of the picture and its buttons, the
 * delayed appearance after a flash and the ways of closing it. The fixture sets up its own drawing
 * harness, scene, resource folders and window-sized texture, and the layer takes its picture from
 * a call to show. The layer stays hidden until then. Clicks arrive in a list of strings, where "
 * (key)" marks a click that came without a touch event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/testing/GraphicsHarness.h"
#include "framework/VoButton.h"
#include "platform/KuSnapshotLayer.h"
#include "platform/KuToolbar.h"
#include "platform/ResourceFolders.h"

namespace {

using engine::Vec2;

// A 1363 x 768 window on the drawing harness with the pack's preview pictures (a 1000 x 600 frame,
// 100-wide share buttons), and a picture of the window's size to show.
class SnapshotLayerTest : public ::testing::Test {
 public:
  void SetUp() override {
    // Skipping leaves this method early but TearDown still runs, which is why the texture is
    // tested for null there.
    if (!gfx.ok()) GTEST_SKIP() << "no headless GL";
    savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
    ResourceFolders::use("", POMEL_PACK_DIR, POMEL_RESOURCES_DIR);
    // These are static and keep what earlier tests in the process left. A late key time from
    // another test could make the first back key here fall within the guard.
    KuToolbar::s_backKeyEnabled = true;
    KuToolbar::s_keyBackClickedTime = 0;
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    gfx.step();
    // Four bytes a pixel, filled with one value: the tests look at size and position, not at the
    // drawn content.
    std::vector<uint8_t> pixels(1363 * 768 * 4, 200);
    auto* image = engine::Image::create();
    image->initWithRawData(pixels.data(), pixels.size(), 1363, 768);
    // Created with new, so the fixture holds the reference itself and releases it in TearDown.
    picture = new engine::Texture2D();
    picture->initWithImage(image);
  }
  void TearDown() override {
    if (picture) picture->release();
    engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
  }

  // Adds a close button and up to three share buttons with the tags 100, 101 and 102; the file
  // array holds three names, so a larger count would read beyond it. The buttons get position 0, 0
  // because the layer arranges them when it is shown.
  KuSnapshotLayer* addLayer(int shareButtons) {
    KuSnapshotLayer* layer = KuSnapshotLayer::create([this](engine::Node* node, VoTouchEvent* event) {
      clicks.push_back(std::to_string(node ? node->getTag() : 0) + (event ? "" : " (key)"));
    });
    EXPECT_NE(layer, nullptr);
    layer->addButton("button/snapshot/close.png", 3104, 1.f, 0.f, 0.f);
    const char* files[3] = {"button/snapshot/facebook.png", "button/snapshot/email.png", "button/snapshot/photos.png"};
    for (int i = 0; i < shareButtons; ++i) layer->addButton(files[i], 100 + i, 1.f, 0.f, 0.f, "_", "selected");
    scene->addChild(layer);
    return layer;
  }

  engine::GraphicsHarness gfx;
  engine::Scene* scene = nullptr;
  engine::Texture2D* picture = nullptr;
  std::vector<std::string> savedPaths;
  std::vector<std::string> clicks;
};

TEST_F(SnapshotLayerTest, ThePictureAndItsButtonsAreLaidOutInTheFrame) {
  KuSnapshotLayer* layer = addLayer(3);
  EXPECT_FALSE(layer->isVisible());
  // Without the flash the layout is complete when the call returns, so no frame is stepped before
  // the checks.
  layer->show(picture, false);
  EXPECT_TRUE(layer->isVisible());
  engine::Sprite* photo = layer->getSnapshotSprite();
  ASSERT_NE(photo, nullptr);
  // At this scale the 1363 x 768 picture becomes 1056.325 wide and 595.2 high.
  EXPECT_NEAR(photo->getScaleX(), 0.775f, 1e-4);
  EXPECT_NEAR(photo->getBoundingBox().getMaxY(), 698.88f, 0.01f);
  auto* close = dynamic_cast<VoButton*>(layer->getChildByTag(3104));
  ASSERT_NE(close, nullptr);
  EXPECT_NEAR(close->getPositionX(), 1264.362f, 0.01f);
  EXPECT_NEAR(close->getPositionY(), 714.24f, 0.01f);
  // The share buttons are spread below the picture with equal gaps: (1056.325 - 3 * 100) / 4 =
  // 189.08125. The picture starts at 681.5 - 528.1625 = 153.3375, so the first centre is 153.3375
  // + 189.08125 + 50 = 392.41875, and the next ones follow 289.08125 apart.
  const float centres[3] = {392.41875f, 681.5f, 970.58125f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* button = dynamic_cast<VoButton*>(layer->getChildByTag(100 + i));
    ASSERT_NE(button, nullptr);
    EXPECT_NEAR(button->getPositionX(), centres[i], 0.01f);
    EXPECT_NEAR(button->getPositionY(), 73.6f, 0.01f);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
  }
  EXPECT_FLOAT_EQ(layer->getScale(), 1.f);
}

TEST_F(SnapshotLayerTest, OneButtonSitsAtThePicturesRightEdge) {
  KuSnapshotLayer* layer = addLayer(1);
  layer->show(picture, false);
  // A single button is not centred. The picture's right edge is at 681.5 + 528.1625 = 1209.6625,
  // and the button's centre lies 70 to the left of it.
  EXPECT_NEAR(layer->getChildByTag(100)->getPositionX(), 1139.6625f, 0.01f);
}

TEST_F(SnapshotLayerTest, ButtonsWaitHiddenAndDisabledAndAButtonHiddenBeforeEntranceStaysHidden) {
  KuSnapshotLayer* layer = KuSnapshotLayer::create(nullptr);
  ASSERT_NE(layer, nullptr);
  VoButton* share = layer->addButton("button/snapshot/facebook.png", 104, 1.f, 0.f, 0.f, "_", "selected");
  VoButton* mail = layer->addButton("button/snapshot/email.png", 102, 1.f, 0.f, 0.f);
  VoButton* album = layer->addButton("button/snapshot/photos.png", 110, 1.f, 0.f, 0.f);
  ASSERT_TRUE(share && mail && album);
  EXPECT_FALSE(share->isEnabled());
  // Hidden by the caller before the show. The layer hides its buttons for the flash as well, so it
  // has to remember which ones were visible before and must not reveal this one afterwards.
  album->setVisible(false);
  scene->addChild(layer);
  layer->show(picture, true);
  EXPECT_FALSE(share->isVisible()) << "the controls come after the flash";
  // Enough frames for the flash to end and the controls to appear.
  gfx.stepSeconds(0.6f, 0.02f);
  EXPECT_TRUE(share->isVisible());
  EXPECT_TRUE(share->isEnabled());
  EXPECT_TRUE(mail->isVisible());
  EXPECT_FALSE(album->isVisible());
}

TEST_F(SnapshotLayerTest, TheCloseButtonHidesBeforeTheCallbackAndTheBackKeyReportsItWithoutATouch) {
  KuSnapshotLayer* layer = addLayer(1);
  layer->show(picture, false);
  bool hiddenAtCallback = false;
  // Replaces the callback given at creation. Reading the visibility inside it proves the order:
  // the layer is hidden first, then the click is reported, so a handler may safely rely on the
  // layer being gone from view.
  layer->setOnButtonClick([&](engine::Node* node, VoTouchEvent* event) {
    hiddenAtCallback = !layer->isVisible();
    clicks.push_back(std::to_string(node->getTag()) + (event ? "" : " (key)"));
  });
  gfx.tap(0, layer->getChildByTag(3104)->getPosition());
  gfx.step(3);
  EXPECT_TRUE(hiddenAtCallback);
  // Stops the test here if nothing was reported, because back() on an empty vector is undefined.
  ASSERT_FALSE(clicks.empty());
  EXPECT_EQ(clicks.back(), "3104");
  EXPECT_FALSE(layer->isVisible());

  // A layer closed by its button can be shown again with the same picture.
  layer->show(picture, false);
  gfx.stepSeconds(1.f);
  gfx.pressBack();
  gfx.step(2);
  EXPECT_FALSE(layer->isVisible());
  // The back key clicks the close button and hides the layer as a tap does, but passes a null
  // event, so click handlers must not use the event unchecked.
  EXPECT_EQ(clicks.back(), "3104 (key)");
  // A picture that could not be taken shows nothing.
  layer->show(nullptr, false);
  EXPECT_FALSE(layer->isVisible());
}

}  // namespace
