/*
 * Bakes a tart in the P010_03 oven scene with simulated touches and checks what is shown, heard,
 * scored and stored. The dish type, sauce and collected layer travel into the scene through
 * TartRecord::current(), and the score, dish and recipe marks come back through GameSaveData. Both
 * outlive a single test, so the fixture resets what it uses around each one. A test fills the
 * record first, then enters the scene, presses the switch and steps time in exact frames to
 * compare opacities, clock and sounds with the five-second bake.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PastryFingers.h"
#include "document/VoLayerJson.h"
#include "engine/nodes/Label.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/P010_03.h"
#include "scenes/dishes/TartRecord.h"
#include "shell/Common.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "support/SceneOnDocument.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// Frames of 1/32 s: the oven's 0.02 s tick runs once a frame and the times add up exactly.
constexpr float kFrame = 1.f / 32.f;

class P010_03Test : public ::testing::Test {
 public:
  void SetUp() override { GameSaveData::getInstance()->setScore(0); }
  // Runs while the game member still exists, so the dish is released before the harness goes. With
  // no dish stored the cast gives null and nothing is released.
  void TearDown() override {
    TartRecord::current() = TartRecord{};
    if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
  }

  // What the second step leaves: a hidden layer whose dough copy stands at (300, 200).
  VoLayer* collectTart() {
    VoLayer* tart = VoLayer::create();
    tart->setName("A Dish Name");
    tart->setVisible(false);
    VoSprite* dough = VoSprite::create();
    dough->setName("cake_good");
    dough->setPosition(300.f, 200.f);
    tart->addChild(dough);
    VoSprite* garnish = VoSprite::create();
    garnish->setName("garnish05_01");
    garnish->setPosition(320.f, 210.f);
    tart->addChild(garnish);
    // From here the record's reference keeps the tart alive; without it the frame stepped below
    // would free the layer and leave the returned pointer dangling.
    TartRecord::current().collectLayer = tart;
    // A frame lets the creation's own reference go, as it goes before the bake is entered.
    game.step();
    return tart;
  }
  // The record is written before the scene is entered, so the scene finds its type and sauce
  // there. Null means that the scene did not come up or that its dial was not enabled within 10
  // seconds, so callers assert on the result before they use `scene`.
  P010_03* enter(int type, int sauce) {
    TartRecord::current().dishType = type;
    TartRecord::current().sauceIdx = sauce;
    scene = dynamic_cast<P010_03*>(game.enterScene(GAME_P010_03));
    if (!scene) return nullptr;
    VoSprite* dial = scene->getOven().getDial();
    if (!dial || !game.stepUntil([&] { return dial->isEnabled(); }, 10.f)) return nullptr;
    return scene;
  }
  // Needs a successful enter(), as it goes through `scene`. The turn is 225 / 5 = 45 moves of a
  // frame each. Asked sounds are cleared just before the switch is tapped, so sounds() counts from
  // the bake's start. A failed ASSERT here leaves only this helper, not the calling test.
  void press() {
    pastry_fingers::DialFinger finger(game, scene->getOven().getDial());
    finger.grab();
    finger.turn(225.f);
    finger.letGo();
    game.clearAsked();
    ASSERT_TRUE(game.tapNode("switch_off"));
    ASSERT_TRUE(scene->getOven().isBaking());
  }
  std::string clock() {
    auto* label = dynamic_cast<engine::Label*>(game.findNode("time"));
    return label ? label->getString() : "";
  }
  std::string picture(const std::string& name, engine::Node* under = nullptr) {
    auto* sprite = dynamic_cast<VoSprite*>(game.findNode(name, under));
    return sprite ? sprite->getSpriteFileName() : "";
  }
  int sounds(const std::string& key) {
    int n = 0;
    for (const auto& asked : game.soundsAsked()) n += asked.key == key;
    return n;
  }

  GameHarness game;
  // Declared after `game`, so the registration is undone before the harness is destroyed.
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  P010_03* scene = nullptr;
};

TEST_F(P010_03Test, TheCollectedTartLiesWhereTheRawPictureWasAndItsReferenceIsHandedOverOnce) {
  VoLayer* tart = collectTart();
  // The test's own reference keeps `tart` valid to the end, when its count is read after the scene
  // has gone.
  tart->retain();
  // One reference is the record's, the other the test's.
  ASSERT_EQ(tart->getReferenceCount(), 2u);
  ASSERT_NE(enter(3, 2), nullptr);
  EXPECT_EQ(TartRecord::current().takeCollectLayer().get(), nullptr) << "taken once";
  EXPECT_EQ(tart->getReferenceCount(), 2u) << "the tray holds it now, and the step's reference is released";
  engine::Node* raw = game.findNode("cake_raw");
  EXPECT_EQ(tart->getParent(), game.findNode("tartLayer"));
  EXPECT_EQ(scene->getFadingNode(), tart);
  EXPECT_TRUE(tart->isVisible());
  EXPECT_FALSE(raw->isVisible());
  EXPECT_EQ(tart->getLocalZOrder(), raw->getLocalZOrder());
  EXPECT_FLOAT_EQ(tart->getScaleX(), raw->getScaleX());
  // Compared in world points because the two nodes have different parents, and by the dough copy
  // because it stands at (300, 200) inside the layer: the layer's own position would not match the
  // raw picture's.
  EXPECT_LT(CookingStep::worldPositionOf(tart->getChildByName("cake_good")).distance(CookingStep::worldPositionOf(raw)),
            0.5f);

  // The baked tart of type 3 with sauce 2 waits transparent; the dish is dressed the same.
  engine::Node* baked = game.findNode("goodlayer");
  EXPECT_TRUE(baked->isVisible());
  EXPECT_EQ(baked->getOpacity(), 0);
  // Of the six tops only tart03_up may show.
  for (int type = 0; type <= 5; ++type) {
    EXPECT_EQ(game.findNode(NumberedText::of("tart%02d_up", type), baked)->isVisible(), type == 3) << type;
  }
  EXPECT_EQ(picture("sauece_up"), "game/p010_tart/tart00_2.png");
  engine::Node* dish = game.findNode("p010_tart");
  EXPECT_FALSE(dish->isVisible());
  EXPECT_EQ(picture("sauce", dish), "game/p010_tart/tart00_2.png");
  EXPECT_EQ(picture("chips", dish), "game/p010_tart/tart03.png");

  // While it bakes the collected tart gives way to the baked one.
  press();
  // Half of the bake: 80 frames of 1/32 s are exactly 2.5 s, so each opacity is near 255 / 2 and
  // the two add up to about 255.
  game.stepSeconds(2.5f, kFrame);
  EXPECT_NEAR(tart->getOpacity(), 255 - 127, 3);
  EXPECT_NEAR(baked->getOpacity(), 127, 3);
  // 5.1 s in all, just past the end of the bake.
  game.stepSeconds(2.6f, kFrame);
  EXPECT_TRUE(scene->getOven().isBaked());
  EXPECT_LE(tart->getOpacity(), 3);
  EXPECT_GE(baked->getOpacity(), 252);

  // The grade waits for the open door: a second, the door's opening, another second.
  EXPECT_FALSE(scene->backButton->isEnabled()) << "from the bake's end there is no way back";
  // Brackets the moment of grading: at about 7.4 s after the press there is no score yet, at about
  // 7.8 s there is.
  game.stepSeconds(2.3f, kFrame);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 0);
  game.stepSeconds(0.4f, kFrame);
  EXPECT_EQ(GameSaveData::getInstance()->getScore(), 100) << "225 degrees is perfect";
  auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_TART);
  EXPECT_TRUE(food->getFoodNode()->isVisible()) << "a shown copy; the scene's own stays hidden";
  EXPECT_FALSE(dish->isVisible());
  EXPECT_EQ(picture("chips", food->getFoodNode()), "game/p010_tart/tart03.png");
  // Recipe marks start at type 1, so type 3 is found at index 2.
  EXPECT_EQ(GameSaveData::getInstance()->getPokedexByFoodIdx(FOOD_TART)[2], 1) << "the third recipe found";
  ASSERT_NE(game.waitForScene(GAME_P021, 6.f), nullptr);
  EXPECT_EQ(tart->getReferenceCount(), 1u) << "gone with the tray, but for the test's own";
  tart->release();
}

TEST_F(P010_03Test, WithoutACollectedTartTheRawPictureFadesAndTypeZeroMarksNoRecipe) {
  ASSERT_NE(enter(0, 1), nullptr);
  engine::Node* raw = game.findNode("cake_raw");
  EXPECT_TRUE(raw->isVisible());
  EXPECT_EQ(raw->getOpacity(), 255);
  EXPECT_EQ(scene->getFadingNode(), raw);
  EXPECT_TRUE(game.findNode("tart00_up")->isVisible());
  EXPECT_EQ(picture("chips", game.findNode("p010_tart")), "game/p010_tart/tart00.png");

  // The clock keeps its layout text until the countdown first drops; each drop below 4 ticks.
  press();
  EXPECT_EQ(clock(), "00:05");
  // Brackets the first drop of the countdown: the clock is unchanged at 0.85 s and shows 4 at 1.1
  // s. The one-second steps of the loop then read it about a tenth of a second after each further
  // drop.
  game.stepSeconds(0.85f, kFrame);
  EXPECT_EQ(clock(), "00:05");
  game.stepSeconds(0.25f, kFrame);
  EXPECT_EQ(clock(), "00:04");
  EXPECT_EQ(sounds("P008:sfx_14"), 0) << "4 does not tick";
  // Each drop below 4 ticks unless the tick still sounds; each is let end before the next here.
  for (const char* shown : {"00:03", "00:02", "00:01"}) {
    Common::sound.stop("P008:sfx_14");
    game.stepSeconds(1.f, kFrame);
    EXPECT_EQ(clock(), shown);
  }
  EXPECT_EQ(sounds("P008:sfx_14"), 3);
  // About 4.1 of the 5 seconds have passed, which leaves the raw picture near 255 * 0.9 / 5 = 46.
  EXPECT_LT(raw->getOpacity(), 70);
  game.stepSeconds(1.2f, kFrame);
  EXPECT_EQ(clock(), "00:00");
  EXPECT_TRUE(scene->getOven().isBaked());

  ASSERT_TRUE(game.stepUntil([] { return GameSaveData::getInstance()->getFood() != nullptr; }, 4.f, kFrame));
  // Type 0 has no recipe of its own, so the stored dish must leave every mark at 0.
  for (int state : GameSaveData::getInstance()->getPokedexByFoodIdx(FOOD_TART)) EXPECT_EQ(state, 0);
  ASSERT_NE(game.waitForScene(GAME_P021, 10.f), nullptr) << "the dish is stored and the scene goes on";
}

// On a document without the step's nodes (the table of every scene names them) the tart carried
// in has no tray to lie on.
TEST_F(P010_03Test, ATartWithNoTrayToLieOnIsLetGo) {
  VoLayer* tart = collectTart();
  tart->retain();
  // Has to stand before the scene is entered, so that the scene is built on the other document.
  // The scene is entered directly because enter() insists on an enabled dial.
  test_support::ScopedSceneOnDocument bare(GAME_P010_03, test_support::onOtherDocument<P010_03>,
                                           "game/json/progressDefault.json");
  ASSERT_NE(dynamic_cast<P010_03*>(game.enterScene(GAME_P010_03)), nullptr);
  game.stepSeconds(2.f);
  EXPECT_EQ(tart->getReferenceCount(), 1u) << "a tart with no tray to lie on is let go";
  tart->release();
}

}  // namespace
