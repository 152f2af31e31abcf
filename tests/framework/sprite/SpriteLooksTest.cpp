// Pressed and disabled looks of framework sprites, and the protected node's place in drawing.

#include <string>

#include "engine/nodes/LayerColor.h"
#include "framework/VoSprite.h"
#include "tests/framework/sprite/SpriteTestSupport.h"
#include "support/GLRequirement.h"

namespace sprite_test {
namespace {

// Counts the loads that really change the file.
class CountingSprite : public VoSprite {
 public:
  static CountingSprite* create(const char* file) {
    auto* sprite = new CountingSprite();
    sprite->initWithFile(file, true);
    sprite->autorelease();
    return sprite;
  }
  using VoSprite::loadSpriteTexture;
  void loadSpriteTexture(const std::string& file, bool async, bool premultipliedAlpha) override {
    loads.push_back(file);
    VoSprite::loadSpriteTexture(file, async, premultipliedAlpha);
  }
  std::vector<std::string> loads;
};

class SpriteLooks : public SpriteTest {
 public:
  // A clickable plate at the middle of the frame, without the tint and fade of the pressed look.
  CountingSprite* addPlate() {
    CountingSprite* plate = CountingSprite::create("plate.png");
    plate->setPosition(Vec2(100, 75));
    plate->setScale(2.f);
    plate->noClickMoveEffect();
    plate->setOnClick([this](engine::Node*, VoTouchEvent*) { ++clicks; });
    scene->addChild(plate);
    return plate;
  }
  int clicks = 0;
};

TEST_F(SpriteLooks, PressedLookSwapsFilesWhileTheFingerIsDown) {
  struct Case {
    const char* name;
    const char* suffix;
    const char* file;
    const char* pressed;
    Size pressedSize;
  };
  const Case cases[] = {
      {"suffix", "_s", nullptr, "plate_s.png", Size(24, 12)},
      {"whole file", "|", "cup.png", "cup.png", Size(30, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingSprite* plate = addPlate();
    plate->setNormalFileName("plate.png");
    plate->setSelectedSpriteSuffix(c.suffix, c.file);
    gfx.touchBegin(1, Vec2(100, 75));
    gfx.step();
    EXPECT_STREQ(plate->getSpriteFileName(), c.pressed);
    EXPECT_EQ(plate->getContentSize(), c.pressedSize);
    if (gfx.ok() && std::string(c.suffix) == "_s") {
      EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(100, 75)), Color4B(0, 255, 0, 255));
    }
    gfx.touchEnd(1, Vec2(100, 75));
    gfx.step();
    EXPECT_STREQ(plate->getSpriteFileName(), "plate.png");
    EXPECT_EQ(plate->getContentSize(), Size(20, 10));
    if (gfx.ok()) {
      EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(100, 75)), Color4B(255, 0, 0, 255));
    }
    plate->removeFromParent();
  }
  EXPECT_EQ(clicks, 2);
}

TEST_F(SpriteLooks, QuickReleaseOfABackgroundPressedLookEndsOnTheNormalImage) {
  // The normal image is cached and comes back at once; the pressed one is still decoding when
  // the finger lifts, and must not take over when it arrives.
  CountingSprite* plate = addPlate();
  forget("plate_s.png");
  plate->setSelectedSpriteSuffix("_s", nullptr, true);
  gfx.touchBegin(1, Vec2(100, 75));
  gfx.touchEnd(1, Vec2(100, 75));
  settleLoads();
  EXPECT_STREQ(plate->getSpriteFileName(), "plate.png");
  EXPECT_EQ(plate->getTexture(), texture("plate.png"));
  EXPECT_EQ(plate->getContentSize(), Size(20, 10));
  EXPECT_EQ(clicks, 1);
}

TEST_F(SpriteLooks, SuffixLoadersNeedAFileNameExceptForAWholeFile) {
  VoSprite* empty = VoSprite::create();
  empty->loadSpriteTextureAddSuffix("_s", nullptr, false);
  empty->loadSpriteTextureRemoveSuffix("_s", false);
  EXPECT_STREQ(empty->getSpriteFileName(), "");
  EXPECT_EQ(empty->getContentSize(), Size(0, 0));

  empty->loadSpriteTextureAddSuffix("|", "cup.png", false);
  EXPECT_STREQ(empty->getSpriteFileName(), "cup.png");
  EXPECT_EQ(empty->getTexture(), texture("cup.png"));
}

TEST_F(SpriteLooks, SuffixAlreadyThereDoesNotReload) {
  CountingSprite* plate = CountingSprite::create("plate.png");
  plate->loadSpriteTextureAddSuffix("_s", nullptr, false);
  plate->loadSpriteTextureAddSuffix("_s", nullptr, false);
  plate->loadSpriteTextureRemoveSuffix("_s", false);
  plate->loadSpriteTextureRemoveSuffix("_s", false);
  EXPECT_EQ(plate->loads, (std::vector<std::string>{"plate_s.png", "plate.png"}));
}

TEST_F(SpriteLooks, WholeFileLookWithoutAFileKeepsTheImageAndItsName) {
  // Nothing to swap to, or to come back to: the sprite keeps what it shows and its name.
  CountingSprite* plate = CountingSprite::create("plate.png");
  plate->loadSpriteTextureAddSuffix("|", nullptr, false);
  plate->loadSpriteTextureAddSuffix("|", "", false);
  plate->loadSpriteTextureRemoveSuffix("|", false);
  EXPECT_TRUE(plate->loads.empty());
  EXPECT_STREQ(plate->getSpriteFileName(), "plate.png");
  EXPECT_EQ(plate->getTexture(), texture("plate.png"));
}

TEST_F(SpriteLooks, DisabledLookLoadsAtOnceAndOnlyWhenThereIsOne) {
  CountingSprite* plain = addPlate();
  plain->setEnabled(false);
  EXPECT_TRUE(plain->loads.empty());
  gfx.tap(1, Vec2(100, 75));
  EXPECT_EQ(clicks, 0);

  struct Case {
    const char* name;
    const char* suffix;
    const char* file;
    const char* disabled;
  };
  const Case cases[] = {{"suffix", "_d", nullptr, "plate_d.png"}, {"whole file", "|", "cup.png", "cup.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingSprite* plate = CountingSprite::create("plate.png");
    plate->setNormalFileName("plate.png");
    plate->setDisabledSpriteSuffix(c.suffix, c.file);
    plate->setEnabled(false);
    EXPECT_STREQ(plate->getSpriteFileName(), c.disabled);
    EXPECT_TRUE(plate->isSpriteLoaded());
    EXPECT_FALSE(engine::TextureCache::getInstance()->hasPendingLoads());
    plate->setEnabled(true);
    EXPECT_STREQ(plate->getSpriteFileName(), "plate.png");
  }
}

TEST_F(SpriteLooks, ProtectedNodeDrawsBetweenNegativeAndOtherChildren) {
  POMEL_REQUIRE_GL(gfx.ok());
  // Plate 20 x 10 scaled 4 times: 80 x 40 from (60, 55).
  VoSprite* plate = VoSprite::create("plate.png", true);
  plate->setScale(4.f);
  plate->setPosition(Vec2(100, 75));
  scene->addChild(plate);
  // Below the image: yellow over the plate's left half and beyond.
  plate->addChild(engine::LayerColor::create(Color4B(255, 255, 0, 255), 10, 14), -1);
  // Protected: blue over the lower half.
  plate->getProtectedNode()->addChild(engine::LayerColor::create(Color4B(0, 0, 255, 255), 20, 5));
  // Above: green over the right quarter.
  auto* top = engine::LayerColor::create(Color4B(0, 255, 0, 255), 5, 10);
  top->setPosition(Vec2(15, 0));
  plate->addChild(top, 1);
  gfx.step();
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(70, 90)), Color4B(255, 0, 0, 255));    // image over yellow
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(70, 60)), Color4B(0, 0, 255, 255));    // protected over image
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(135, 60)), Color4B(0, 255, 0, 255));   // child over protected
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(70, 100)), Color4B(255, 255, 0, 255)); // yellow past the image

  // The protected node fades and hides with the sprite.
  plate->setOpacity(0);
  gfx.step();
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(70, 60)), Color4B(0, 0, 0, 255));
  plate->setOpacity(255);
  plate->setVisible(false);
  gfx.step();
  EXPECT_PRED2(near, gfx.pixelAtDesign(Vec2(70, 60)), Color4B(0, 0, 0, 255));
}

TEST_F(SpriteLooks, ProtectedNodeFollowsTheSpritesLifeCycleAndCascades) {
  VoSprite* plate = VoSprite::create("plate.png", true);
  engine::Node* before = plate->getProtectedNode();
  EXPECT_FALSE(before->isRunning());
  EXPECT_EQ(before->getParent(), nullptr);
  scene->addChild(plate);
  EXPECT_TRUE(before->isRunning());
  plate->setOpacity(128);
  plate->setColor(engine::Color3B(200, 100, 50));
  EXPECT_EQ(before->getDisplayedOpacity(), 128);
  EXPECT_EQ(before->getDisplayedColor(), engine::Color3B(200, 100, 50));
  plate->setCascadeOpacityEnabled(false);
  plate->setCascadeColorEnabled(false);
  EXPECT_EQ(before->getDisplayedOpacity(), 255);
  EXPECT_EQ(before->getDisplayedColor(), engine::Color3B::WHITE);
  plate->setCameraMask(4, true);
  EXPECT_EQ(before->getCameraMask(), 4);
  plate->removeFromParent();
  EXPECT_FALSE(before->isRunning());

  // Made while the sprite runs, it joins at once with the sprite's look.
  VoSprite* running = VoSprite::create("plate.png", true);
  scene->addChild(running);
  running->setOpacity(60);
  EXPECT_TRUE(running->getProtectedNode()->isRunning());
  EXPECT_EQ(running->getProtectedNode()->getDisplayedOpacity(), 60);
}

}  // namespace
}  // namespace sprite_test
