/*
 * Checks when a sprite's image, file name and loaded flag change, for loads made at once, in the
 * background and through the frame cache. An unloaded sprite shows the placeholder. A background
 * load takes a reference to the sprite, and its callback shows the image if it is still wanted and
 * then gives the reference back. The tests call forget() first where a load must really read the
 * file, and settleLoads() or finishPendingLoads() before looking at the outcome. Reference counts
 * are compared only after the autorelease pool has been emptied.
 */
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/renderer/Image.h"
#include "engine/nodes/Scale9Sprite.h"
#include "framework/VoSprite.h"
#include "framework/VoSpriteImageView.h"
#include "tests/framework/sprite/SpriteTestSupport.h"
#include "support/GLRequirement.h"

namespace sprite_test {
namespace {

// A sprite that tells when its background load ends and when it is destroyed.
class ProbeSprite : public VoSprite {
 public:
  // Builds the sprite in its unloaded state: the placeholder goes in first and the name is set
  // afterwards, so no load of the file has started when it is returned. The caller gets an
  // autoreleased object and must retain it or add it to a parent to keep it.
  static ProbeSprite* createUnloaded(const char* file, bool* destroyed = nullptr) {
    auto* sprite = new ProbeSprite();
    sprite->destroyed_ = destroyed;
    sprite->loadLazySpriteTexture();
    sprite->setSpriteFileName(file);
    sprite->autorelease();
    return sprite;
  }
  ~ProbeSprite() override {
    // Written from the destructor, so the bool has to outlive the sprite.
    if (destroyed_) *destroyed_ = true;
  }
  void asyncLoadCallback(engine::Texture2D* texture, bool releaseAfter) override {
    ++arrivals;
    // Shown by the time the callback gives back the load's reference.
    VoSprite::asyncLoadCallback(texture, false);
    shownOnArrival = getTexture();
    // Has to be the last step: it may drop the final reference and delete this object.
    if (releaseAfter) release();
  }
  engine::Texture2D* shownOnArrival = nullptr;
  int arrivals = 0;

 private:
  bool* destroyed_ = nullptr;
};

using SpriteLoading = SpriteTest;

// The references left once the autorelease pool has let go of its own.
unsigned heldReferences(engine::Ref* object) {
  // Something other than the pool, such as the scene, must already hold the object; otherwise
  // clearing the pool destroys it before its count is read.
  engine::AutoreleasePool::getInstance()->clear();
  return object->getReferenceCount();
}

TEST_F(SpriteLoading, CreateShowsTheFileAndFailsForAMissingOne) {
  VoSprite* plate = VoSprite::create("plate.png", true);
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->getContentSize(), Size(20, 10));
  EXPECT_TRUE(plate->isSpriteLoaded());
  EXPECT_STREQ(plate->getSpriteFileName(), "plate.png");
  EXPECT_EQ(VoBase::nodeVoInstanceType(plate), 1);
  // A missing file makes create return null, so callers have to check the result before using it.
  EXPECT_EQ(VoSprite::create("no_such_plate.png", true), nullptr);

  VoSprite* empty = VoSprite::create();
  ASSERT_NE(empty, nullptr);
  // A sprite made without a file counts as loaded, so the flag alone does not say that there is an
  // image.
  EXPECT_TRUE(empty->isSpriteLoaded());
  EXPECT_STREQ(empty->getSpriteFileName(), "");

  // The file name and the loaded flag are set before the image is tried.
  VoSprite* probe = VoSprite::create();
  EXPECT_FALSE(probe->initWithFile("no_such_plate.png", true));
  EXPECT_TRUE(probe->isSpriteLoaded());
  EXPECT_STREQ(probe->getSpriteFileName(), "no_such_plate.png");
}

TEST_F(SpriteLoading, ImageIsDrawnAtItsPlace) {
  POMEL_REQUIRE_GL(gfx.ok());
  VoSprite* plate = VoSprite::create("plate.png", true);
  plate->setScale(3.f);
  plate->setPosition(Vec2(100, 75));
  scene->addChild(plate);
  gfx.step();
  // 20 x 10 scaled by 3 is 60 x 30 around (100, 75), so it reaches up to y = 90; the second point,
  // at 95, is already background.
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(100, 75)), Color4B(255, 0, 0, 255));
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(100, 95)), Color4B(0, 0, 0, 255));
}

TEST_F(SpriteLoading, LoadingAMissingFileAtOnceKeepsTheImage) {
  VoSprite* plate = VoSprite::create("plate.png", true);
  engine::Texture2D* before = plate->getTexture();
  plate->loadSpriteTexture("no_such_cup.png", false, true);
  EXPECT_EQ(plate->getTexture(), before);
  EXPECT_EQ(plate->getContentSize(), Size(20, 10));
  EXPECT_TRUE(plate->isSpriteLoaded());
  // The name moves on although the image does not: after a failed load the two no longer belong
  // together.
  EXPECT_STREQ(plate->getSpriteFileName(), "no_such_cup.png");
}

TEST_F(SpriteLoading, LazySpriteShowsThePlaceholderUntilLoadedAndKeepsItsAnchor) {
  VoSprite* plate = VoSprite::spriteWithoutLoad("plate.png");
  ASSERT_NE(plate, nullptr);
  EXPECT_FALSE(plate->isSpriteLoaded());
  EXPECT_STREQ(plate->getSpriteFileName(), "plate.png");
  EXPECT_EQ(plate->getTexture(), texture(VoSprite::kPlaceholderFile));
  EXPECT_EQ(plate->getContentSize(), Size(2, 2));

  // A corner anchor, set while the sprite is 2 x 2, must still be there after the change to 20 x
  // 10 and back again.
  plate->setAnchorPoint(Vec2(0.f, 1.f));
  plate->loadSpriteTexture(false);
  EXPECT_TRUE(plate->isSpriteLoaded());
  EXPECT_EQ(plate->getTexture(), texture("plate.png"));
  EXPECT_EQ(plate->getContentSize(), Size(20, 10));
  EXPECT_EQ(plate->getAnchorPoint(), Vec2(0.f, 1.f));

  plate->unloadSpriteTexture();
  EXPECT_FALSE(plate->isSpriteLoaded());
  EXPECT_EQ(plate->getTexture(), texture(VoSprite::kPlaceholderFile));
  EXPECT_EQ(plate->getAnchorPoint(), Vec2(0.f, 1.f));
  EXPECT_STREQ(plate->getSpriteFileName(), "plate.png");

  // A lazy sprite with no file yet is still a sprite.
  VoSprite* nothing = VoSprite::spriteWithoutLoad(nullptr);
  ASSERT_NE(nothing, nullptr);
  // A null name is stored as an empty string, so the getter can be compared as text.
  EXPECT_STREQ(nothing->getSpriteFileName(), "");
}

TEST_F(SpriteLoading, WithoutThePlaceholderUnloadedSpritesShowNothingAndStillLoad) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::vector<std::string> paths = files->getSearchPaths();
  files->setSearchPaths({std::string(POMEL_FIXTURES_DIR) + "/framework"});
  // The cached copy has to go as well as the search path, or the placeholder would still be found
  // in the texture cache.
  forget(VoSprite::kPlaceholderFile);

  VoSprite* plate = VoSprite::spriteWithoutLoad("plate.png");
  ASSERT_NE(plate, nullptr);
  EXPECT_FALSE(plate->isSpriteLoaded());
  EXPECT_EQ(plate->getContentSize(), Size(0, 0));
  plate->loadSpriteTexture(false);
  EXPECT_EQ(plate->getTexture(), texture("plate.png"));
  plate->unloadSpriteTexture();
  EXPECT_EQ(plate->getContentSize(), Size(0, 0));
  // Even with no placeholder to put in its place, unloading must let go of the plate's texture.
  EXPECT_NE(plate->getTexture(), texture("plate.png"));

  VoSpriteImageView* view = VoSpriteImageView::create("plate.png", true);
  view->unloadSpriteTexture();
  EXPECT_FALSE(view->isSpriteLoaded());
  EXPECT_EQ(view->getScale9Sprite()->getTexture(), nullptr);
  EXPECT_EQ(view->getContentSize(), Size(0, 0));

  // FileUtils is one shared instance, so the paths saved at the start are put back for the tests
  // that follow.
  files->setSearchPaths(paths);
}

TEST_F(SpriteLoading, BackgroundLoadArrivesLaterKeepsTheLookAndHoldsOneReference) {
  forget("cup.png");
  ProbeSprite* cup = ProbeSprite::createUnloaded("cup.png");
  scene->addChild(cup);
  // Each look is given a value other than its default, since arriving images replace the texture
  // and size and could reset the rest.
  cup->setAnchorPoint(Vec2(0.f, 0.f));
  cup->setColor(engine::Color3B(10, 20, 30));
  cup->setOpacity(100);
  cup->setFlippedX(true);
  // Taken before the load, this is the count that must be reached again once the image has
  // arrived.
  const unsigned refs = heldReferences(cup);

  cup->loadSpriteTexture(true);
  cup->loadSpriteTexture(true);  // already requested: no second request
  // The flag means that a load has been requested, not that the image is visible: the placeholder
  // is still shown two lines below. This is also what makes the second request a no-op.
  EXPECT_TRUE(cup->isSpriteLoaded());
  EXPECT_EQ(cup->getReferenceCount(), refs + 1);
  EXPECT_EQ(cup->getTexture(), texture(VoSprite::kPlaceholderFile));

  settleLoads();
  EXPECT_EQ(cup->arrivals, 1);
  EXPECT_EQ(cup->getTexture(), texture("cup.png"));
  EXPECT_EQ(cup->getContentSize(), Size(30, 30));
  EXPECT_EQ(cup->getAnchorPoint(), Vec2(0.f, 0.f));
  EXPECT_EQ(cup->getColor(), engine::Color3B(10, 20, 30));
  EXPECT_EQ(cup->getOpacity(), 100);
  EXPECT_TRUE(cup->isFlippedX());
  // Back to the starting count: the single callback released the single reference taken.
  EXPECT_EQ(cup->getReferenceCount(), refs);
}

TEST_F(SpriteLoading, FailedBackgroundLoadOnlyGivesBackItsReference) {
  VoSprite* ghost = VoSprite::spriteWithoutLoad("no_such_cup.png");
  scene->addChild(ghost);
  const unsigned refs = heldReferences(ghost);
  ghost->loadSpriteTexture(true);
  settleLoads();
  EXPECT_EQ(ghost->getReferenceCount(), refs);
  // The flag stays set after a failure, so the one-argument load will not try the file again; the
  // placeholder remains.
  EXPECT_TRUE(ghost->isSpriteLoaded());
  EXPECT_EQ(ghost->getTexture(), texture(VoSprite::kPlaceholderFile));
}

TEST_F(SpriteLoading, SpriteReleasedDuringItsBackgroundLoadLivesUntilTheImageArrives) {
  forget("cup.png");
  bool destroyed = false;
  ProbeSprite* cup = ProbeSprite::createUnloaded("cup.png", &destroyed);
  scene->addChild(cup);
  cup->loadSpriteTexture(true);
  // The scene's reference goes here and the pool's with the clear below, leaving the one taken by
  // the load.
  cup->removeFromParent();
  // Only the load holds the sprite now; no frame runs, so the image cannot have arrived.
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_FALSE(destroyed);
  // Delivers the image and releases that last reference, so cup must not be touched after this
  // call.
  engine::TextureCache::getInstance()->finishPendingLoads();
  EXPECT_TRUE(destroyed);
}

TEST_F(SpriteLoading, ReleasedSpriteStillReceivesItsImageBeforeItGoes) {
  forget("cup.png");
  bool destroyed = false;
  ProbeSprite* cup = ProbeSprite::createUnloaded("cup.png", &destroyed);
  cup->retain();  // kept only to read what the callback saw
  cup->loadSpriteTexture(true);
  engine::TextureCache::getInstance()->finishPendingLoads();
  EXPECT_EQ(cup->arrivals, 1);
  // The texture was recorded inside the callback, which proves that the image is in place before
  // the load's reference is released.
  EXPECT_EQ(cup->shownOnArrival, texture("cup.png"));
  // The retain above still holds the sprite, as the callback gives back only the reference of its
  // own load.
  EXPECT_FALSE(destroyed);
  cup->release();
}

TEST_F(SpriteLoading, LaterLoadOrUnloadIsNotUndoneByAnOlderBackgroundLoad) {
  // A background load still on its way when the sprite loads another image at once.
  forget("cup.png");
  ProbeSprite* sprite = ProbeSprite::createUnloaded("cup.png");
  scene->addChild(sprite);
  const unsigned refs = heldReferences(sprite);
  sprite->loadSpriteTexture(true);
  // Overtakes the cup, which is still pending. When the cup arrives it must not replace the plate,
  // although its callback still has to release its reference.
  sprite->loadSpriteTexture("plate.png", false, true);
  settleLoads();
  EXPECT_EQ(sprite->getTexture(), texture("plate.png"));
  EXPECT_STREQ(sprite->getSpriteFileName(), "plate.png");
  EXPECT_EQ(sprite->getReferenceCount(), refs);

  // ... and when it is unloaded before the image arrives.
  forget("cup.png");
  ProbeSprite* unloaded = ProbeSprite::createUnloaded("cup.png");
  scene->addChild(unloaded);
  unloaded->loadSpriteTexture(true);
  // Clears the loaded flag while the cup is on its way; the late image must leave the placeholder
  // alone.
  unloaded->unloadSpriteTexture();
  settleLoads();
  EXPECT_FALSE(unloaded->isSpriteLoaded());
  EXPECT_EQ(unloaded->getTexture(), texture(VoSprite::kPlaceholderFile));
}

TEST_F(SpriteLoading, LoadedSpriteReloadsOnlyThroughTheThreeArgumentLoad) {
  VoSprite* plate = VoSprite::create("plate.png", true);
  // Changing the name does not load anything, and because the sprite already counts as loaded, the
  // one-argument call that follows does nothing either.
  plate->setSpriteFileName("cup.png");
  plate->loadSpriteTexture(false);
  EXPECT_EQ(plate->getTexture(), texture("plate.png"));
  plate->setAnchorPoint(Vec2(1.f, 1.f));
  plate->setColor(engine::Color3B(1, 2, 3));
  // The three-argument load ignores the loaded flag, and it carries over the anchor and the
  // colour.
  plate->loadSpriteTexture("cup.png", false, true);
  EXPECT_EQ(plate->getTexture(), texture("cup.png"));
  EXPECT_EQ(plate->getContentSize(), Size(30, 30));
  EXPECT_EQ(plate->getAnchorPoint(), Vec2(1.f, 1.f));
  EXPECT_EQ(plate->getColor(), engine::Color3B(1, 2, 3));
}

TEST_F(SpriteLoading, StraightAlphaLoadLeavesTheSwitchAsItWas) {
  // A cached texture keeps the alpha form it was decoded with, so the file must be decoded anew
  // for the last argument to have an effect.
  forget("glass.png");
  VoSprite* glass = VoSprite::create();
  glass->loadSpriteTexture("glass.png", false, false);
  ASSERT_NE(glass->getTexture(), nullptr);
  EXPECT_FALSE(glass->getTexture()->hasPremultipliedAlpha());
  // The switch is static and affects other PNG loads too, so a load without premultiplied alpha
  // must leave it on once it is done.
  EXPECT_TRUE(engine::Image::isPNGPremultipliedAlphaEnabled());

  forget("glass.png");
  VoSprite* straight = VoSprite::create("glass.png", false);
  ASSERT_NE(straight, nullptr);
  EXPECT_FALSE(straight->getTexture()->hasPremultipliedAlpha());
  EXPECT_TRUE(engine::Image::isPNGPremultipliedAlphaEnabled());
  // Removes the straight-alpha texture so that a later load of this file does not pick it up.
  forget("glass.png");
}

// Adds a frame named "corner", the 4 x 4 piece at the origin of frame9.png, for the length of one
// test. The frame cache is a shared instance, so the entry is taken out again before the base
// fixture is torn down.
class FrameSprites : public SpriteTest {
 public:
  void SetUp() override {
    SpriteTest::SetUp();
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture("frame9.png"), engine::Rect(0, 0, 4, 4)), "corner");
  }
  void TearDown() override {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("corner");
    SpriteTest::TearDown();
  }
};

TEST_F(FrameSprites, FramesLoadThroughTheFrameCache) {
  VoSprite* corner = VoSprite::createWithSpriteFrameName("corner");
  ASSERT_NE(corner, nullptr);
  EXPECT_STREQ(corner->getSpriteFileName(), "corner");
  EXPECT_TRUE(corner->isSpriteFrameName());
  EXPECT_EQ(corner->getContentSize(), Size(4, 4));
  EXPECT_EQ(VoSprite::createWithSpriteFrameName("no_such_frame"), nullptr);
  // A null frame gives no sprite, whereas the call without arguments further down gives an empty
  // one.
  EXPECT_EQ(VoSprite::createWithSpriteFrame(nullptr), nullptr);

  // Unloaded and loaded again, a frame sprite comes back from the cache with its look.
  corner->setAnchorPoint(Vec2(0.f, 0.f));
  corner->setOpacity(50);
  corner->unloadSpriteTexture();
  EXPECT_EQ(corner->getContentSize(), Size(2, 2));
  corner->loadSpriteTexture(true);
  EXPECT_TRUE(corner->isSpriteLoaded());
  // Although a background load was asked for, the frame comes straight from the cache and nothing
  // is left pending.
  EXPECT_FALSE(engine::TextureCache::getInstance()->hasPendingLoads());
  EXPECT_EQ(corner->getContentSize(), Size(4, 4));
  EXPECT_EQ(corner->getAnchorPoint(), Vec2(0.f, 0.f));
  EXPECT_EQ(corner->getOpacity(), 50);

  // An empty frame sprite takes its frame by name later.
  VoSprite* later = VoSprite::createWithSpriteFrame();
  ASSERT_NE(later, nullptr);
  // The name is looked up among the frames, not as a file: the texture is the whole of frame9.png,
  // but the size is the frame's 4 x 4.
  later->loadSpriteTexture("corner", false, true);
  EXPECT_EQ(later->getTexture(), texture("frame9.png"));
  EXPECT_EQ(later->getContentSize(), Size(4, 4));
}

TEST_F(FrameSprites, CloneOfAFrameSpriteShowsTheSameFrame) {
  VoSprite* corner = VoSprite::createWithSpriteFrameName("corner");
  corner->setFlippedY(true);
  corner->setOpacity(77);
  // The order 2 and tag 5 are there to be found again on the cloned child.
  corner->addChild(VoSprite::create("plate.png", true), 2, 5);
  auto* copy = dynamic_cast<VoSprite*>(corner->clone(false, false));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getTexture(), corner->getTexture());
  // The texture alone would not be enough: without the same rectangle the copy could show all 12 x
  // 12 of the picture.
  EXPECT_EQ(copy->getTextureRect(), corner->getTextureRect());
  EXPECT_EQ(copy->getContentSize(), Size(4, 4));
  EXPECT_STREQ(copy->getSpriteFileName(), "corner");
  EXPECT_TRUE(copy->isSpriteFrameName());
  EXPECT_TRUE(copy->isFlippedY());
  EXPECT_EQ(copy->getOpacity(), 77);
  ASSERT_EQ(copy->getChildrenCount(), 1u);
  EXPECT_EQ(copy->getChildByTag(5)->getLocalZOrder(), 2);

  // An empty sprite clones empty, not as the engine's stand-in texture.
  auto* emptyCopy = dynamic_cast<VoSprite*>(VoSprite::create()->clone(false, false));
  ASSERT_NE(emptyCopy, nullptr);
  EXPECT_EQ(emptyCopy->getContentSize(), Size(0, 0));
}

}  // namespace
}  // namespace sprite_test
