/*
 * Checks a pastry-building step at two depths: its bare rules as tables of cases, then the whole
 * scene played by simulated fingers. In the scene, play runs cake, sauce, cake, sauce, ornament,
 * and each kind of item sits on its own side board. A board takes part once it has slid in, so the
 * tests poll for a board at rest before they drag from it. Stage, sauce amounts and used items are
 * read back from the scene, while the finished dish, score and recipe book are read from the save
 * singleton, which outlives each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PastryFingers.h"
#include "SeasoningFingers.h"
#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/P006_03.h"
#include "scenes/dishes/PastryRules.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;
using Stage = P006_03::Stage;

namespace {

// ----- rules without a scene -----

TEST(PastryAssemblyRulesTest, TheLargestSauceWinsWithTiesToTheLaterOneAndAHundredStampsCompleteALevel) {
  struct Case {
    P006_03::Amounts amounts;
    int largest;
    bool complete;
  };
  // Completion goes by the sum and the winner by the largest single amount: 60+10+10+19 is 99 and
  // not complete, one more makes it complete, and sauce 0 wins both times. On a tie the higher
  // index wins, so four zeros give 3 and 50/50/0/0 gives 1.
  for (const Case& c : std::vector<Case>{{{0.f, 0.f, 0.f, 0.f}, 3, false},
                                         {{25.f, 25.f, 25.f, 25.f}, 3, true},
                                         {{50.f, 50.f, 0.f, 0.f}, 1, true},
                                         {{0.f, 99.f, 0.f, 0.f}, 1, false},
                                         {{0.f, 0.f, 100.f, 0.f}, 2, true},
                                         {{60.f, 10.f, 10.f, 19.f}, 0, false},
                                         {{60.f, 10.f, 10.f, 20.f}, 0, true}}) {
    // Starting from -1, which is no sauce, shows that the rule writes the winner even when it
    // answers that the level is not complete.
    int largest = -1;
    EXPECT_EQ(PastryRules::isCompleteThisStep(c.amounts, largest), c.complete) << c.amounts[0] << " " << c.amounts[3];
    EXPECT_EQ(largest, c.largest);
  }
}

TEST(PastryAssemblyRulesTest, TheRecipeIsTheFirstRowOfTheTableThatHolds) {
  using Used = P006_03::Used;
  struct Case {
    Used orna, cake, sauce;
    int variant;
  };
  // Each row holds four flags per kind, indexed from zero, and the recipe number expected, with 0
  // for no recipe. The two rows with ornament 1 and cakes 2 and 3 differ by one sauce: sauces 1
  // and 2 together make recipe 5, sauce 1 alone makes none.
  for (const Case& c : std::vector<Case>{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, 1},
                                         // Ornament 0 and cake 1 are the first recipe whatever the sauces.
                                         {{1, 0, 0, 0}, {0, 1, 1, 1}, {0, 1, 1, 0}, 1},
                                         {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, 2},
                                         {{0, 0, 1, 0}, {0, 0, 1, 1}, {1, 0, 0, 0}, 3},
                                         {{0, 0, 0, 1}, {1, 0, 1, 0}, {0, 0, 1, 0}, 4},
                                         {{0, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 1, 0}, 5},
                                         {{0, 1, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 0}, 5},
                                         {{0, 1, 0, 0}, {0, 0, 1, 1}, {0, 1, 0, 0}, 0},
                                         {{0, 0, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 1}, 0}}) {
    EXPECT_EQ(PastryRules::variantOf(c.orna, c.cake, c.sauce), c.variant);
  }
}

TEST(PastryAssemblyRulesTest, ADropCountsWithinTwentyPointsOfTheCakeLayersXAlone) {
  struct Case {
    float x;
    bool counts;
  };
  // The band includes its edges: with the layer at 100, both 80 and 120 count, while 120.5 is
  // already out.
  for (const Case& c : std::vector<Case>{{100.f, true}, {120.f, true}, {80.f, true}, {120.5f, false}, {60.f, false}}) {
    EXPECT_EQ(PastryRules::isInDropBand(c.x, 100.f), c.counts) << c.x;
  }
}

// ----- the assembly step, through the switch -----

class P006_03Test : public ::testing::Test {
 public:
  void SetUp() override {
    POMEL_REQUIRE_GL(game.hasGraphics());
    // The save data is a singleton shared by all tests in the process, so the score is zeroed here
    // to let a test expect an exact total.
    GameSaveData::getInstance()->setScore(0);
  }
  void TearDown() override {
    // A finished dish stays in the singleton after its test. It is released here, while the
    // harness still exists, because gtest runs TearDown before it destroys the fixture's members.
    // With no dish held the cast gives null and nothing happens.
    if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
  }

  // True once the board is enabled, has no action running and stands exactly at its saved
  // position. A missing node, or one that is not a VoLayer, gives false, so this can be polled
  // from the first frame on.
  bool boardIn(const char* name) {
    auto* board = dynamic_cast<VoLayer*>(game.findNode(name));
    return board && board->isEnabled() && board->getNumberOfRunningActions() == 0 &&
           board->getPosition() == board->getSavedPosition();
  }
  // Returns null both when the scene is of the wrong type and when the cake board has not settled
  // within ten seconds, so a single check at the top of a test covers both.
  P006_03* enter() {
    scene = dynamic_cast<P006_03*>(game.enterScene(GAME_P006_03));
    if (!scene || !game.stepUntil([&] { return boardIn("layer_sidebar02"); }, 10.f)) return nullptr;
    return scene;
  }
  Vec2 cakeLayerWorld(int level) {
    return CookingStep::worldPositionOf(game.findNode(level == 0 ? "cake01" : "cake02"));
  }
  void dragItem(const std::string& name, const Vec2& to) { pastry_fingers::dragItem(game, name, to); }
  void take(int n) { forks.take(n); }
  void strokeAt(const Vec2& point) { forks.strokeAt(point); }
  // The stage is noted at the start of each call, and a change of stage stops the stamping even if
  // the caller's condition never holds. A call made after a level has ended compares with the new
  // stage, so the earlier change does not stop it at once.
  void stampUntil(const Vec2& point, const std::function<bool()>& done) {
    const Stage stage = scene->getStage();
    forks.stampUntil(point, [&] { return scene->getStage() != stage || done(); });
  }
  void stampToTheEnd(const Vec2& point) {
    stampUntil(point, [] { return false; });
  }
  void release() { forks.release(); }
  // Each counted stamp adds one to its sauce, so over the four sauces this is the number of stamps
  // counted on the current level.
  float amountsSum() {
    float sum = 0.f;
    for (float amount : scene->getSauce().getAmounts()) sum += amount;
    return sum;
  }
  // Takes a point in the mask's own coordinates, so a test can aim at a spot of the picture
  // wherever the pastry stands on screen.
  Vec2 maskPoint(int level, const Vec2& inMask) {
    return game.findNode(level == 0 ? "mask01" : "mask02")->convertToWorldSpace(inMask);
  }
  // A whole level: the cake onto its layer, then the fork's sauce on the mask's point until done.
  void playLevel(const char* cake, int fork, int level, const Vec2& inMask) {
    // A failed ASSERT leaves just this helper, not the test that called it. A caller therefore
    // still has to check for itself that the next board arrived.
    ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar02"); }, 10.f));
    dragItem(cake, cakeLayerWorld(level));
    ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar01"); }, 5.f));
    take(fork);
    stampToTheEnd(maskPoint(level, inMask));
    forks.release(0.f);
  }
  // Counts the drawn marks rather than the amounts. Sauce indexes start at zero and picture names
  // at one, so sauce 0 is looked up as sauce01.png.
  int stampsOn(int level, int sauce) {
    return seasoning_fingers::marksOf(scene->getSauce().getLayer(level),
                                      "game/p006_pastry/sauce/sauce0" + std::to_string(sauce + 1) + ".png");
  }

  // Declared ahead of the other members because they are built in this order, and the fork finger
  // below is handed the harness.
  GameHarness game{seasoning_fingers::drawnGame()};
  // Puts a simple scene in the place of the one that follows, so the hand-over can be waited for
  // without running the real next step.
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  P006_03* scene = nullptr;
  pastry_fingers::ForkFinger forks{game};
};

TEST_F(P006_03Test, ACakeCountsByTheFingersXAloneAndOneDroppedElsewhereFliesHome) {
  ASSERT_NE(enter(), nullptr);
  EXPECT_EQ(scene->getStage(), Stage::FirstCake);
  EXPECT_EQ(scene->getLayerIndex(), 0);
  EXPECT_TRUE(game.findNode("meringue01")->isVisible());
  EXPECT_FALSE(game.findNode("meringue02")->isVisible());
  EXPECT_FALSE(game.findNode("cake01")->isVisible());
  // The masks' grids: the oval's corners and the ring's middle are off the sauce.
  const std::vector<int>& oval = scene->getSauce().getGrid(0);
  const std::vector<int>& ring = scene->getSauce().getGrid(1);
  // In these grids -1 is a cell off the sauce and 0 a cell on it. Cell 210 is on the sauce for the
  // oval and off it for the ring, which tells the two masks apart.
  ASSERT_EQ(oval.size(), 400u);
  ASSERT_EQ(ring.size(), 400u);
  EXPECT_EQ(oval[0], -1);
  EXPECT_EQ(oval[210], 0);
  EXPECT_EQ(ring[210], -1);
  EXPECT_EQ(ring[200], 0);

  auto* cake = dynamic_cast<VoSprite*>(game.findNode("cake_03"));
  // Noted before the first drag, since a refused cake and an accepted one must both be back at
  // exactly this place afterwards.
  const Vec2 home = cake->getPosition();
  dragItem("cake_03", cakeLayerWorld(0) + Vec2(30.f, 0.f));
  EXPECT_EQ(scene->getStage(), Stage::FirstCake) << "thirty points off is outside the band";
  EXPECT_TRUE(cake->isVisible());
  EXPECT_TRUE(cake->isEnabled());
  EXPECT_EQ(cake->getPosition(), home);
  // The names on the board start at one and the flags at zero, so cake_03 is entry 2.
  EXPECT_EQ(scene->getCakeUsed()[2], 0);

  // Far above the pastry, at its x: it counts.
  dragItem("cake_03", Vec2(cakeLayerWorld(0).x + 15.f, 700.f));
  EXPECT_TRUE(game.wasSoundAsked("P006:006"));
  EXPECT_EQ(scene->getCakeUsed()[2], 1);
  EXPECT_EQ(scene->getStage(), Stage::FirstStamping);
  // The dragged cake does not stay on the pastry. The layer's own sprite takes over its picture
  // and becomes visible, and the board item goes back home.
  auto* layer = dynamic_cast<VoSprite*>(game.findNode("cake01"));
  EXPECT_STREQ(layer->getSpriteFileName(), "game/p006_pastry/cake/cake03.png");
  EXPECT_TRUE(layer->isVisible());
  EXPECT_EQ(cake->getPosition(), home);
  EXPECT_FALSE(dynamic_cast<VoBase*>(game.findNode("layer_sidebar02"))->isEnabled()) << "the cake board leaves";
  ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar01"); }, 5.f));
}

TEST_F(P006_03Test, ForkStampsCountInTheSheetOnTheMaskAndNotTooCloseAndALevelEndsAtAHundred) {
  ASSERT_NE(enter(), nullptr);
  dragItem("cake_02", cakeLayerWorld(0));
  ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar01"); }, 5.f));
  // Forks are numbered from one here and sauces from zero, so fork 1 fills sauce 0.
  take(1);
  EXPECT_FLOAT_EQ(forks.fork()->getRotation(), -75.f) << "lifted, the fork tips over";
  // Clears the sounds heard while picking up the fork, so the one checked below belongs to the
  // first stamp.
  game.clearAsked();

  const Vec2 middle = maskPoint(0, Vec2(200.f, 80.f));
  // The first stamp: small, see-through, at a turn of 180 - 1, settling within 10 degrees.
  engine::Random::scriptRand({1, 1, 1, 1, 1, 1});
  strokeAt(middle);
  EXPECT_FLOAT_EQ(amountsSum(), 1.f);
  EXPECT_EQ(stampsOn(0, 0), 1);
  EXPECT_TRUE(game.wasSoundAsked("P006:005"));
  struct Case {
    const char* what;
    Vec2 point;
    float sum;
  };
  // The rows depend on their order, as each sum includes the stamps before it. Six points on
  // counts although it is only three from the point just refused, so distance is measured from the
  // last stamp that counted. The final row lies 26 points from that stamp and brings the sum to 3.
  for (const Case& c : std::vector<Case>{{"under five points from the last", middle + Vec2(3.f, 0.f), 1.f},
                                         {"six points on", middle + Vec2(6.f, 0.f), 2.f},
                                         {"a clear corner of the mask", maskPoint(0, Vec2(4.f, 4.f)), 2.f},
                                         {"outside the sheet", maskPoint(0, Vec2(200.f, 200.f)), 2.f},
                                         {"back on the sauce", middle + Vec2(-20.f, 0.f), 3.f}}) {
    strokeAt(c.point);
    EXPECT_FLOAT_EQ(amountsSum(), c.sum) << c.what;
  }
  EXPECT_EQ(scene->getSauce().getAmounts()[0], 3.f) << "the fork with tag 0 brushes sauce 0";

  // Half the level with fork 1, half with fork 2: the later sauce wins the tie.
  stampUntil(middle, [&] { return scene->getSauce().getAmounts()[0] >= 50.f; });
  // The three stamps of the table and 47 more make fifty. Letting go here must neither end the
  // stage nor lose the amounts, as the second fork builds on them.
  release();
  EXPECT_FLOAT_EQ(scene->getSauce().getAmounts()[0], 50.f);
  EXPECT_EQ(scene->getStage(), Stage::FirstStamping);
  take(2);
  stampToTheEnd(middle);
  // Fifty of each sauce add up to the hundred that ends the level, so neither sauce completes it
  // alone.
  EXPECT_FLOAT_EQ(scene->getSauce().getAmounts()[1], 50.f);
  EXPECT_EQ(scene->getStage(), Stage::SecondCake) << "a hundred stamps complete the level";
  EXPECT_EQ(scene->getSauce().getChoice(), 1);
  EXPECT_EQ(scene->getSauce().getUsed()[1], 1);
  // The finger is still down at this point. Dragging the same touch on must add nothing, though it
  // moves well over five points.
  const float atEnd = amountsSum();
  stampUntil(middle + Vec2(40.f, 0.f), [] { return false; });
  EXPECT_FLOAT_EQ(amountsSum(), atEnd) << "the touch ended with the level";
  forks.release(0.6f);
  auto* face = dynamic_cast<VoSprite*>(game.findNode("face01"));
  EXPECT_TRUE(face->isVisible());
  // The face follows the winning sauce: choice 1 shows face02.
  EXPECT_STREQ(face->getSpriteFileName(), "game/p006_pastry/face/face02.png");
  EXPECT_EQ(face->getOpacity(), 255);
  ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar02"); }, 6.f));
  EXPECT_TRUE(game.findNode("meringue02")->isVisible()) << "the second sheet has dropped";
  EXPECT_EQ(game.findNode("meringue02")->getPosition(),
            dynamic_cast<VoBase*>(game.findNode("meringue02"))->getSavedPosition());
  EXPECT_EQ(scene->getLayerIndex(), 1);
  // The cake laid on the first level is offered again too, so one kind may be used twice.
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(game.findNode("cake_0" + std::to_string(n))->isVisible());
}

TEST_F(P006_03Test, TheWholePastryFromSheetsToOrnamentIsTheHeldDishWithItsRecipe) {
  ASSERT_NE(enter(), nullptr);
  dragItem("cake_02", cakeLayerWorld(0));
  ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar01"); }, 5.f));
  take(4);
  const Vec2 middle = maskPoint(0, Vec2(200.f, 80.f));
  stampToTheEnd(middle);
  ASSERT_EQ(scene->getStage(), Stage::SecondCake);
  // Kept to show below that a new level resets the amounts but not the point from which stamp
  // distance is measured.
  const Vec2 lastStamp = scene->getSauce().getStage().getLastPoint();
  forks.release(0.f);
  ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar02"); }, 8.f));
  dragItem("cake_01", cakeLayerWorld(1));
  EXPECT_STREQ(dynamic_cast<VoSprite*>(game.findNode("cake02"))->getSpriteFileName(),
               "game/p006_pastry/cake/cake01.png");
  EXPECT_EQ(scene->getStage(), Stage::SecondStamping);
  EXPECT_FLOAT_EQ(amountsSum(), 0.f) << "amounts start again for the second level";
  ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar01"); }, 5.f));
  EXPECT_EQ(scene->getSauce().getStage().getLastPoint(), lastStamp) << "the last stamp carries over";

  // The ring's border takes the second sauce.
  take(3);
  // The ring has sauce just along its edge, so this point near the left side counts where the
  // middle, good for the oval, does not.
  const Vec2 border = maskPoint(1, Vec2(15.f, 80.f));
  strokeAt(maskPoint(1, Vec2(200.f, 80.f)));
  EXPECT_FLOAT_EQ(amountsSum(), 0.f) << "the ring's middle is off the sauce";
  stampToTheEnd(border);
  ASSERT_EQ(scene->getStage(), Stage::ThirdSheet);
  EXPECT_EQ(scene->getSauce().getChoice(), 2);
  EXPECT_GE(stampsOn(1, 2), 99);
  forks.release(0.f);
  ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar03"); }, 8.f));
  EXPECT_EQ(scene->getStage(), Stage::Ornament);
  EXPECT_TRUE(game.findNode("meringue03")->isVisible());

  // Ornament 0 plays its four animations before the dish is finished.
  dragItem("orna_01", cakeLayerWorld(1) + Vec2(0.f, 200.f));
  EXPECT_EQ(scene->getOrnaChoice(), 0);
  EXPECT_TRUE(game.wasSoundAsked("P006:007"));
  EXPECT_TRUE(game.findNode("ani_orna01")->isVisible());
  EXPECT_EQ(scene->getStage(), Stage::Ornament) << "the dish waits for the ornament";
  // Four animations need 1.6 s, so after 0.6 s the dish must still be waiting.
  game.stepSeconds(0.6f);
  EXPECT_EQ(scene->getStage(), Stage::Ornament) << "four animations of 0.4 s";
  game.clearAsked();
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == Stage::Finished; }, 2.f));

  GameSaveData* save = GameSaveData::getInstance();
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_PASTRY);
  // The search starts at the dish's own node because the scene holds an ornament of the same name,
  // which would prove nothing about the dish.
  auto* ornament = dynamic_cast<VoSkeletonAnimation*>(game.findNode("ani_orna01", food->getFoodNode()));
  ASSERT_NE(ornament, nullptr);
  EXPECT_TRUE(ornament->isVisible());
  EXPECT_FLOAT_EQ(ornament->getTimeScale(), 50.f) << "the dish's ornament is at once in its last pose";
  EXPECT_EQ(save->getScore(), 100);
  // Ornament 0 on cake 1 is the first recipe.
  ASSERT_GE(save->getPokedexByFoodIdx(FOOD_PASTRY).size(), 1u);
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_PASTRY)[0], 1);
  // With the dish finished the scene takes no more input and offers no way back while the
  // hand-over is pending.
  EXPECT_FALSE(scene->sceneJson->isEnabled());
  EXPECT_FALSE(scene->backButton->isVisible());
  // Two waits bracket the pause before the hand-over: no scene may be asked for in the first 3.5
  // s, and the next must then come within another three.
  game.stepSeconds(3.5f);
  EXPECT_EQ(game.lastSceneAsked(), GAME_NONE);
  ASSERT_NE(game.waitForScene(GAME_P021, 3.f), nullptr);
}

TEST_F(P006_03Test, AnotherOrnamentPlaysTwoAnimationsAndTheFifthRecipeTakesTwoSaucesAndTwoCakes) {
  ASSERT_NE(enter(), nullptr);
  playLevel("cake_03", 2, 0, {200.f, 80.f});
  playLevel("cake_04", 3, 1, {15.f, 80.f});
  ASSERT_TRUE(game.stepUntil([&] { return boardIn("layer_sidebar03"); }, 10.f));
  // Forks 2 and 3 set sauce flags 1 and 2, and cakes 3 and 4 set cake flags 2 and 3. Both levels
  // add to the same flags, and with ornament 1 they match the fifth recipe.
  EXPECT_EQ(scene->getSauce().getUsed(), (P006_03::Used{0, 1, 1, 0}));
  EXPECT_EQ(scene->getCakeUsed(), (P006_03::Used{0, 0, 1, 1}));
  game.clearAsked();
  dragItem("orna_02", cakeLayerWorld(1));
  EXPECT_TRUE(game.wasSoundAsked("P006:008"));
  EXPECT_TRUE(game.findNode("ani_orna02")->isVisible());
  EXPECT_FALSE(game.findNode("ani_orna01")->isVisible());
  // Two animations of 0.4 s: the dish comes well before four would have ended.
  ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == Stage::Finished; }, 0.6f));
  const auto book = GameSaveData::getInstance()->getPokedexByFoodIdx(FOOD_PASTRY);
  ASSERT_GE(book.size(), 5u);
  EXPECT_EQ(book[4], 1);
  // Book entries are indexed from zero, so recipe 5 is entry 4. The loop makes sure that no
  // earlier recipe was marked along with it.
  for (int variant = 0; variant < 4; ++variant) EXPECT_NE(book[static_cast<size_t>(variant)], 1) << variant + 1;
}

}  // namespace
