/*
 * Checks how an image view fits its picture to its own size, and what survives loading, unloading,
 * greying and cloning. The picture is a Scale9Sprite on the view's protected node, so a test
 * changes the view and then reads the result from that inner sprite. Sizes are told apart by the
 * fixture images: plate.png is 20 x 10 and cup.png is 30 x 30. Where colours matter, the view is
 * added to the scene and gfx.step() has to draw a frame before pixels are read.
 */
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "framework/VoButton.h"
#include "framework/VoSpriteImageView.h"
#include "tests/framework/sprite/SpriteTestSupport.h"
#include "support/GLRequirement.h"

namespace sprite_test {
namespace {

using ImageView = SpriteTest;
using engine::Scale9Sprite;

// Without keepContentSize a size set by hand lasts only until the next load: 50 x 50 gives way to
// the cup's 30 x 30.
TEST_F(ImageView, WithoutKeepEveryLoadTakesTheImagesSize) {
  VoSpriteImageView* view = VoSpriteImageView::create("plate.png", true);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getContentSize(), Size(20, 10));
  EXPECT_TRUE(view->isSpriteLoaded());
  ASSERT_NE(view->getScale9Sprite(), nullptr);
  // The picture hangs on the protected node, not among the ordinary children, which is why the
  // child count below stays 0.
  EXPECT_EQ(view->getScale9Sprite()->getParent(), view->getProtectedNode());
  EXPECT_EQ(view->getScale9Sprite()->getAnchorPoint(), Vec2(0, 0));
  view->setContentSize(Size(50, 50));
  view->loadSpriteTexture("cup.png", false, true);
  EXPECT_EQ(view->getContentSize(), Size(30, 30));
  EXPECT_EQ(view->getScale9Sprite()->getTexture(), texture("cup.png"));
  // The sprite part itself shows nothing.
  EXPECT_EQ(view->getChildrenCount(), 0u);
}

TEST_F(ImageView, WithKeepTheFirstSizeGivenSticksThroughSizesAndLoads) {
  VoSpriteImageView* view = VoSpriteImageView::create("plate.png", true);
  view->keepContentSize(true);
  EXPECT_EQ(view->getContentSize(), Size(20, 10));  // from the image: nothing stored yet
  view->setContentSize(Size(60, 40));
  // Ignored: 60 x 40 was stored first, and while the size is kept a later one does not replace it.
  view->setContentSize(Size(10, 10));
  EXPECT_EQ(view->getContentSize(), Size(60, 40));
  view->loadSpriteTexture("cup.png", false, true);
  EXPECT_EQ(view->getContentSize(), Size(60, 40));
  Scale9Sprite* image = view->getScale9Sprite();
  EXPECT_EQ(image->getContentSize(), Size(30, 30));
  // The cup keeps its own 30 x 30 and is scaled to fill the held 60 x 40: 60 / 30 = 2 across and
  // 40 / 30 upwards, so the proportions are not preserved.
  EXPECT_FLOAT_EQ(image->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(image->getScaleY(), 40.f / 30.f);
}

TEST_F(ImageView, NineSlicesResizeTheImagePlainScalingStretchesIt) {
  VoSpriteImageView* view = VoSpriteImageView::create("plate.png", true);
  view->setContentSize(Size(80, 30));
  // Without slices the picture keeps its 20 x 10 and the scale does the fitting: 80 / 20 = 4 and
  // 30 / 10 = 3.
  view->setScale9Enabled(false);
  Scale9Sprite* image = view->getScale9Sprite();
  EXPECT_EQ(image->getContentSize(), Size(20, 10));
  EXPECT_FLOAT_EQ(image->getScaleX(), 4.f);
  EXPECT_FLOAT_EQ(image->getScaleY(), 3.f);
  view->setScale9Enabled(true);
  EXPECT_TRUE(image->isScale9Enabled());
  // The scale has to return to 1 when slices take over, since the picture itself now becomes 80 x
  // 30; a leftover scale of 4 would stretch it a second time.
  EXPECT_FLOAT_EQ(image->getScaleX(), 1.f);
  EXPECT_FLOAT_EQ(image->getScaleY(), 1.f);
  EXPECT_EQ(image->getContentSize(), Size(80, 30));

  // An image of no size keeps its scale.
  VoSpriteImageView* empty = VoSpriteImageView::create();
  // A scale worked out from a width of 0 would mean dividing by zero, so a value other than 1 is
  // set here to show that it is left untouched.
  empty->getScale9Sprite()->setScale(0.5f);
  empty->setContentSize(Size(40, 40));
  EXPECT_FLOAT_EQ(empty->getScale9Sprite()->getScaleX(), 0.5f);
}

TEST_F(ImageView, NineSlicePicturePixels) {
  POMEL_REQUIRE_GL(gfx.ok());
  // 12 x 12: red corners of 4, green edges, blue centre; shown at 60 x 60 from (20, 20).
  VoSpriteImageView* view = VoSpriteImageView::create("frame9.png", true);
  view->setCapInsets(engine::Rect(4, 4, 4, 4));
  view->setScale9Enabled(true);
  view->setContentSize(Size(60, 60));
  view->setAnchorPoint(Vec2(0, 0));
  view->setPosition(Vec2(20, 20));
  scene->addChild(view);
  gfx.step();
  // The points are 2 in from the near corner, 10 in on both axes, midway along an edge, and 57 in.
  // Unstretched corners cover 0 to 4 and 56 to 60, so the first and last are red while (30, 30) is
  // already in the centre.
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(22, 22)), Color4B(255, 0, 0, 255));
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(30, 30)), Color4B(0, 0, 255, 255));
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(50, 22)), Color4B(0, 255, 0, 255));
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(77, 77)), Color4B(255, 0, 0, 255));

  // Plainly scaled five times, the corners grow with the rest.
  view->setScale9Enabled(false);
  gfx.step();
  // 60 / 12 = 5, so a corner of 4 now reaches 20 in, to 40 on screen, and covers (30, 30).
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(30, 30)), Color4B(255, 0, 0, 255));
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(50, 50)), Color4B(0, 0, 255, 255));

  // A new picture keeps the insets set before it (and, held, the size).
  view->setScale9Enabled(true);
  // Must come before the load, which would otherwise bring the view back to 12 x 12. The point
  // (30, 30) would then fall in the far corner, 8 to 12 in, and be red instead of blue.
  view->keepContentSize(true);
  view->loadSpriteTexture("frame9.png", false, true);
  EXPECT_EQ(view->getScale9Sprite()->getCapInsets(), engine::Rect(4, 4, 4, 4));
  gfx.step();
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(30, 30)), Color4B(0, 0, 255, 255));

  // The picture takes the node's opacity.
  view->setOpacity(0);
  gfx.step();
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(50, 50)), Color4B(0, 0, 0, 255));
}

TEST_F(ImageView, UnloadShowsThePlaceholderAndEveryLoadIsMadeAtOnce) {
  VoSpriteImageView* view = VoSpriteImageView::create("plate.png", true);
  // An off-centre anchor, so that a reset to the default during the unload or the load would show
  // in the last check.
  view->setAnchorPoint(Vec2(0.25f, 0.75f));
  view->unloadSpriteTexture();
  EXPECT_FALSE(view->isSpriteLoaded());
  EXPECT_EQ(view->getContentSize(), Size(2, 2));
  EXPECT_EQ(view->getScale9Sprite()->getTexture(), texture(VoSprite::kPlaceholderFile));
  // Asks for a background load, yet nothing may be pending afterwards: the view has its picture
  // and its size as soon as the call returns.
  view->loadSpriteTexture(true);
  EXPECT_TRUE(view->isSpriteLoaded());
  EXPECT_FALSE(engine::TextureCache::getInstance()->hasPendingLoads());
  EXPECT_EQ(view->getContentSize(), Size(20, 10));
  EXPECT_EQ(view->getScale9Sprite()->getTexture(), texture("plate.png"));
  EXPECT_EQ(view->getAnchorPoint(), Vec2(0.25f, 0.75f));
}

// Unlike VoSprite::create, which returns null for a missing file, the view is still made: it has
// no texture and no size, but remembers the name it was given.
TEST_F(ImageView, MissingFileGivesAnEmptyViewWithItsName) {
  VoSpriteImageView* view = VoSpriteImageView::create("no_such_plate.png", true);
  ASSERT_NE(view, nullptr);
  EXPECT_STREQ(view->getSpriteFileName(), "no_such_plate.png");
  EXPECT_EQ(view->getScale9Sprite()->getTexture(), nullptr);
  EXPECT_EQ(view->getContentSize(), Size(0, 0));
}

TEST_F(ImageView, GreyLookSurvivesANewPicture) {
  VoSpriteImageView* view = VoSpriteImageView::create("plate.png", true);
  view->setPosition(Vec2(100, 75));
  view->setScale(3.f);
  scene->addChild(view);
  view->setGrayEnabled(true);
  EXPECT_EQ(view->getScale9Sprite()->getState(), Scale9Sprite::State::GRAY);
  view->setDisabledSpriteSuffix("_d");
  // Disabling swaps the file to plate_d.png, and the new picture has to take over the grey state
  // set before the swap.
  view->setEnabled(false);
  EXPECT_STREQ(view->getSpriteFileName(), "plate_d.png");
  EXPECT_EQ(view->getScale9Sprite()->getState(), Scale9Sprite::State::GRAY);
  // Only the pixel checks depend on drawing; the state checks around them run either way.
  if (gfx.ok()) {
    gfx.step();
    // 0.114 of blue.
    EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(100, 75)), Color4B(29, 29, 29, 255));
  }
  view->setGrayEnabled(false);
  EXPECT_EQ(view->getScale9Sprite()->getState(), Scale9Sprite::State::NORMAL);
  if (gfx.ok()) {
    gfx.step();
    // Still disabled, so the plate shown is the blue one, now in its own colour.
    EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(100, 75)), Color4B(0, 0, 255, 255));
  }
}

TEST_F(ImageView, BlendFunctionGoesToThePicture) {
  VoSpriteImageView* view = VoSpriteImageView::create("plate.png", true);
  view->setBlendFunc(engine::BlendFunc::ADDITIVE);
  EXPECT_EQ(view->getScale9Sprite()->getBlendFunc(), engine::BlendFunc::ADDITIVE);
  // The view reports the same blend function as its picture, so the two cannot be read as
  // different after a set.
  EXPECT_EQ(view->getBlendFunc(), engine::BlendFunc::ADDITIVE);
}

TEST_F(ImageView, CloneCopiesSizeSlicesAndLoadState) {
  VoSpriteImageView* sized = VoSpriteImageView::create("frame9.png", true);
  sized->setCapInsets(engine::Rect(4, 4, 4, 4));
  sized->setScale9Enabled(true);
  sized->setContentSize(Size(60, 60));
  sized->setOpacity(90);
  auto* copy = dynamic_cast<VoSpriteImageView*>(sized->clone(true, false));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getContentSize(), Size(60, 60));
  EXPECT_TRUE(copy->isScale9Enabled());
  EXPECT_EQ(copy->getCapInsets(), engine::Rect(4, 4, 4, 4));
  // The inner picture must be resized as well: with slices on, a copied view size alone would
  // leave it at 12 x 12.
  EXPECT_EQ(copy->getScale9Sprite()->getContentSize(), Size(60, 60));
  EXPECT_NE(copy->getScale9Sprite(), sized->getScale9Sprite());
  EXPECT_STREQ(copy->getSpriteFileName(), "frame9.png");
  EXPECT_EQ(copy->getOpacity(), 90);

  // A view sized by its picture alone clones at that size, not at none.
  VoSpriteImageView* natural = VoSpriteImageView::create("plate.png", true);
  auto* naturalCopy = dynamic_cast<VoSpriteImageView*>(natural->clone(false, false));
  ASSERT_NE(naturalCopy, nullptr);
  EXPECT_EQ(naturalCopy->getContentSize(), Size(20, 10));
  // A scale of 1 shows that the picture was not stretched or squeezed to reach that size.
  EXPECT_FLOAT_EQ(naturalCopy->getScale9Sprite()->getScaleX(), 1.f);

  // An unloaded view clones unloaded, and the copy loads its picture when asked.
  VoSpriteImageView* lazy = VoSpriteImageView::create("plate.png", true);
  lazy->unloadSpriteTexture();
  auto* lazyCopy = dynamic_cast<VoSpriteImageView*>(lazy->clone(false, false));
  ASSERT_NE(lazyCopy, nullptr);
  EXPECT_FALSE(lazyCopy->isSpriteLoaded());
  // The copy has to carry the file name for this to work, and must not hold on to the
  // placeholder's 2 x 2 as a chosen size.
  lazyCopy->loadSpriteTexture(false);
  EXPECT_EQ(lazyCopy->getContentSize(), Size(20, 10));
  EXPECT_EQ(lazyCopy->getScale9Sprite()->getTexture(), texture("plate.png"));
}

TEST_F(ImageView, CloneOfAButtonIsAPlainImageView) {
  VoButton* button = VoButton::create("plate.png");
  button->setTitle("Go");
  button->setClickAniType(1);
  VoBase* copy = button->clone(true, true);
  ASSERT_NE(copy, nullptr);
  // The clone is made as the image view type, so callers cannot cast the result back to a button.
  EXPECT_EQ(dynamic_cast<VoButton*>(copy), nullptr);
  auto* view = dynamic_cast<VoSpriteImageView*>(copy);
  ASSERT_NE(view, nullptr);
  // Only the picture on the protected node: the title stays behind.
  EXPECT_EQ(view->getProtectedNode()->getChildrenCount(), 1u);
  EXPECT_STREQ(view->getSpriteFileName(), "plate.png");
}

}  // namespace
}  // namespace sprite_test
