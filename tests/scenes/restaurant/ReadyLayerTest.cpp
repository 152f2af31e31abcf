/*
 * Checks the order card of the restaurant in two stages. The static placement and scaling formulas
 * run against tables of numbers, without a game. The remaining tests build the card inside a
 * GameHarness: create() or updateData() picks dish and side, showReadyLayer() brings the card in
 * and shifts the two layers beneath, and the buttons or the back key lead to one of three
 * callbacks, which the fixture counts. Animations advance only when a test steps the game, so most
 * checks follow a stepSeconds() long enough for the movement to end.
 */
#include "scenes/restaurant/ReadyLayer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/Interaction.h"
#include "shell/GameSaveData.h"
#include "shell/PopDialog.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using engine::Size;
using engine::Vec2;
using test_support::GameHarness;

// ----- pure rules -----

struct CardPlace {
  // Width of the design visible on the device, in the same points as the x values below.
  float visibleWidth;
  bool onLeft;
  float cardX;
  float floorX;
};

// The right card's x is 681.5 + width / 2 - 282, but at least 930: width 1200 gives 999.5, while
// 1024 would give 911.5 and is held at 930. The left card mirrors this with 430 as its upper
// limit: 1200 would give 511.5 and stays at 430, 1600 gives 311.5. The left floor target is 1303
// whatever the card's x, which is 60 less than the floor's resting 1363.
TEST(ReadyLayerRules, TheCardStandsBesideTheGuestAndTheFloorMakesRoomAtEveryViewWidth) {
  // The right card's floor target is (x + 282 - 1363 * 1.04f) + 1363.
  const CardPlace places[] = {
      {1024.f, true, 430.f, 1303.f},          {1024.f, false, 930.f, 1157.48005199f},
      {1200.f, true, 430.f, 1303.f},          {1200.f, false, 999.5f, 1226.98005199f},
      {1363.f, true, 430.f, 1303.f},          {1363.f, false, 1081.f, 1308.48005199f},
      // Wider than the playable area the caps no longer hold.
      {1600.f, true, 311.5f, 1303.f},         {1600.f, false, 1199.5f, 1426.98005199f},
  };
  for (const CardPlace& p : places) {
    SCOPED_TRACE(std::to_string(p.visibleWidth) + (p.onLeft ? " left" : " right"));
    const float x = ReadyLayer::cardX(p.onLeft, p.visibleWidth);
    EXPECT_FLOAT_EQ(x, p.cardX);
    EXPECT_FLOAT_EQ(ReadyLayer::floorTargetX(p.onLeft, x), p.floorX);
  }
  // The zoomed width is taken from the single-precision 1.04, not the exact one.
  EXPECT_DOUBLE_EQ(ReadyLayer::kZoomedFloorWidth, 1417.5199480056763);
}

// The scale is compared after applying the laid-out one. Base 2 turns a 150 wide name into 300,
// which is 1.5 times the 200 wide box, so the result is 2 / 1.5. Base 0.5 turns 300 x 80 into 150
// x 40, which fits, so the base comes back unchanged.
TEST(ReadyLayerRules, TheNameShrinksUniformlyByItsLargerOverflowAndOnlyWhenItOverflows) {
  struct Fit {
    const char* what;
    float base;
    Size content;
    float expected;
  };
  const Size box(200.f, 50.f);
  const Fit fits[] = {
      {"fits", 1.f, Size(150.f, 40.f), 1.f},
      {"exactly the box", 1.f, Size(200.f, 50.f), 1.f},
      {"too wide", 1.f, Size(400.f, 40.f), 0.5f},
      {"too tall", 1.f, Size(100.f, 100.f), 0.5f},
      {"too wide and tall, wider", 1.f, Size(800.f, 100.f), 0.25f},
      {"too wide and tall, taller", 1.f, Size(300.f, 200.f), 0.25f},
      {"same overflow both ways", 1.f, Size(400.f, 100.f), 0.5f},
      {"a laid-out scale that overflows", 2.f, Size(150.f, 20.f), 2.f / 1.5f},
      {"a laid-out scale that fits", 0.5f, Size(300.f, 80.f), 0.5f},
  };
  for (const Fit& f : fits) {
    SCOPED_TRACE(f.what);
    EXPECT_FLOAT_EQ(ReadyLayer::fittedNameScale(f.base, f.content, box), f.expected);
  }
  // A box without width cannot be fitted to, so the base scale is returned rather than a ratio
  // with a zero in it.
  EXPECT_FLOAT_EQ(ReadyLayer::fittedNameScale(1.f, Size(400.f, 40.f), Size(0.f, 50.f)), 1.f);
}

// ----- the card in a running game -----

class ReadyLayerTest : public ::testing::Test {
 protected:
  // The scripted random values are static and outlive a test, so they are emptied before and after
  // each one. Otherwise values left over here could decide a draw in a later test.
  void SetUp() override { engine::Random::scriptRand({}); }
  void TearDown() override {
    engine::Random::scriptRand({});
  }

  // A card on the running scene with two stand-in floor layers beneath it.
  ReadyLayer* openCard(int dish, int seat) {
    // The loop runs over the addresses of the two fixture members, so the layers made here stay
    // reachable for the checks. A second call in the same test reuses them. Their start at (1363,
    // 832) is the position they must return to when the card closes.
    for (engine::Node** layer : {&background, &floor}) {
      if (*layer) continue;
      VoLayer* made = VoLayer::create();
      made->setPosition(1363.f, 832.f);
      game.runningScene()->addChild(made);
      *layer = made;
    }
    ReadyLayer* card = ReadyLayer::create(dish, seat);
    // A null result is passed on to the test, whose ASSERT_NE then stops it.
    if (!card) return nullptr;
    // The callbacks capture this, so the counters belong to the fixture and can be read after the
    // card has hidden itself.
    card->setPlayGameCallback([this] { ++played; });
    card->setCloseLayerCallback([this] { ++closed; });
    card->setPopSureBtnCallback([this] { ++left; });
    game.runningScene()->addChild(card, 99999);
    card->showReadyLayer(background, floor);
    // Lets the entrance finish. Without it the positions and scales read by the tests would be
    // those of a movement still under way.
    game.stepSeconds(0.6f);
    return card;
  }

  // The search starts at the shown side, because the left and right copies of the card carry nodes
  // of the same names and a search from the document could hit the hidden copy.
  engine::Node* onCard(ReadyLayer* card, const std::string& name) { return game.findNode(name, card->getShownSide()); }
  std::string labelText(ReadyLayer* card, const std::string& name) {
    auto* label = dynamic_cast<engine::Label*>(onCard(card, name));
    return label ? label->getString() : "(no label)";
  }
  void tapOnCard(ReadyLayer* card, const std::string& name) {
    engine::Node* node = onCard(card, name);
    // A failed ASSERT in a helper leaves only the helper: the test is marked as failed but goes on
    // with its next statement.
    ASSERT_NE(node, nullptr) << name;
    game.tapAt(GameHarness::worldPoint(node));
    game.step(2);
  }
  void pressBack() {
    // The game runs for a second first, so that a movement started by the previous action is over
    // before the key arrives. The wait afterwards lets the card slide out.
    game.stepSeconds(1.f);
    game.pressBack();
    game.stepSeconds(0.6f);
  }

  GameHarness game;
  engine::Node* background = nullptr;
  engine::Node* floor = nullptr;
  int played = 0;
  int closed = 0;
  int left = 0;
};

// Odd seats put the card on the left, even ones on the right: seats 0 and 2 show rightLayer at
// 1081, seats 1 and 3 leftLayer at 430. These are the x values of the rule above at a visible
// width of 1363.
TEST_F(ReadyLayerTest, TheSideFollowsTheSeatsParityAndOnlyThatCopyShows) {
  for (int seat = 0; seat < 4; ++seat) {
    SCOPED_TRACE(seat);
    ReadyLayer* card = ReadyLayer::create(0, seat);
    ASSERT_NE(card, nullptr);
    const bool onLeft = seat % 2 == 1;
    EXPECT_EQ(card->isOnLeft(), onLeft);
    engine::Node* leftSide = card->getDocument()->getSubNode("leftLayer");
    engine::Node* rightSide = card->getDocument()->getSubNode("rightLayer");
    EXPECT_EQ(leftSide->isVisible(), onLeft);
    EXPECT_EQ(rightSide->isVisible(), !onLeft);
    EXPECT_EQ(card->getShownSide(), onLeft ? leftSide : rightSide);
    EXPECT_FLOAT_EQ(card->getShownSide()->getPositionX(), onLeft ? 430.f : 1081.f);
  }
}

TEST_F(ReadyLayerTest, ShowingMovesTheFloorAsideAndTheBackKeyClosesOnlyWhileTheCardShows) {
  ReadyLayer* card = openCard(0, 1);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(game.wasSoundAsked("Common:itemIn"));
  EXPECT_TRUE(card->isVisible());
  // At rest the document is back at the height it was saved with, so the entrance leaves no offset
  // behind.
  EXPECT_FLOAT_EQ(card->getDocument()->getPositionY(), card->getDocument()->getSavedPosition().y);
  for (engine::Node* layer : {background, floor}) {
    EXPECT_FLOAT_EQ(layer->getScale(), 1.05f);
    // Seat 1 is on the left, so both layers move 60 to the left, from 1363 to 1303, and keep their
    // height.
    EXPECT_EQ(layer->getPosition(), Vec2(1303.f, 832.f));
  }

  pressBack();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(card->isVisible());
  // The hidden document is parked below the lower edge, not merely made invisible.
  EXPECT_LT(card->getDocument()->getPositionY(), 0.f);
  for (engine::Node* layer : {background, floor}) {
    EXPECT_FLOAT_EQ(layer->getScale(), 1.f);
    EXPECT_EQ(layer->getPosition(), Vec2(1363.f, 832.f));
  }
  // Hidden, the card does not hear the key.
  pressBack();
  EXPECT_EQ(closed, 1);

  // Reopened for a guest on the right, the floor moves the other way; the close button closes.
  card->updateData(0, 2);
  card->showReadyLayer(background, floor);
  game.stepSeconds(0.6f);
  // With the card at 1081 the target is 1081 + 282 - 1417.52 + 1363, about 1308.48.
  EXPECT_EQ(background->getPosition(), Vec2(ReadyLayer::floorTargetX(false, 1081.f), 832.f));
  tapOnCard(card, "close_btn");
  game.stepSeconds(0.6f);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(played, 0);
}

TEST_F(ReadyLayerTest, NothingBeneathTheShownCardTakesATouch) {
  int beneath = 0;
  VoLayer* under = VoLayer::create();
  under->setContentSize(Size(1363.f, 768.f));
  under->setOnClick([&beneath](engine::Node*, VoTouchEvent*) { ++beneath; });
  // Added before the card and without a z-order, so it lies below the card's 99999.
  game.runningScene()->addChild(under);
  ReadyLayer* card = openCard(0, 0);
  ASSERT_NE(card, nullptr);
  // The point is near the corner of the screen, away from the card's buttons. The card has to take
  // touches across the whole view, not just on its own picture.
  game.tapAt(Vec2(20.f, 20.f));
  game.step(2);
  EXPECT_EQ(beneath, 0);
  card->hideReadyLayer();
  game.stepSeconds(0.6f);
  // The same tap now arrives. This proves that the layer does listen at that point, so the zero
  // above was the card's doing, and that a hidden card lets touches through.
  game.tapAt(Vec2(20.f, 20.f));
  game.step(2);
  EXPECT_EQ(beneath, 1);
}

TEST_F(ReadyLayerTest, SlidingOffCookCancelsItAndATapHandsTheOrderOverForGood) {
  ReadyLayer* card = openCard(0, 0);
  ASSERT_NE(card, nullptr);
  engine::Node* cook = onCard(card, "cook_btn");
  ASSERT_NE(cook, nullptr);
  EXPECT_TRUE(Interaction::isIdle(cook));

  const Vec2 at = GameHarness::worldPoint(cook);
  // The finger goes down on the button and is lifted 200 points away from it, which must count as
  // a cancelled press: no callback, and the button is idle and enabled again for the real tap
  // below.
  game.drag({at, at + Vec2(0.f, 200.f)}, 0.3f);
  game.stepSeconds(1.f);
  EXPECT_EQ(played, 0);
  EXPECT_TRUE(Interaction::isIdle(cook));
  EXPECT_TRUE(VoBase::convertToVoBase(cook)->isEnabled());

  tapOnCard(card, "cook_btn");
  EXPECT_EQ(played, 1);
  EXPECT_TRUE(card->isHandedOver());
  EXPECT_FALSE(VoBase::convertToVoBase(cook)->isEnabled());
  // Nothing on the card takes the order back now.
  pressBack();
  tapOnCard(card, "close_btn");
  tapOnCard(card, "leave_btn");
  game.stepSeconds(1.f);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(left, 0);
  // The sound belongs to the leave question, so its absence shows that the question was not even
  // opened.
  EXPECT_FALSE(game.wasSoundAsked("Dazer:leave"));
  EXPECT_TRUE(card->isVisible());
  // A second tap must not hand the same order over again, so the count stays at 1.
  tapOnCard(card, "cook_btn");
  EXPECT_EQ(played, 1);
}

TEST_F(ReadyLayerTest, TheLeaveQuestionSendsTheGuestAwayOnlyOnYes) {
  ReadyLayer* card = openCard(3, 0);
  ASSERT_NE(card, nullptr);
  // The order of the answers matters, since both rounds share one card and one counter: "no" must
  // leave it at 0 and "yes" then raises it to 1. The second round also shows that the question can
  // be opened again after a refusal.
  for (const char* answer : {"no", "yes"}) {
    SCOPED_TRACE(answer);
    // Forgets the sounds of the previous round, so the check below can only be met by the question
    // opened in this one.
    game.clearAsked();
    tapOnCard(card, "leave_btn");
    game.stepSeconds(1.f);
    EXPECT_TRUE(game.wasSoundAsked("Dazer:leave"));
    PopDialog* question = card->getLeaveQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisible());
    engine::Node* button = game.findNode(answer, question);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    game.tapAt(GameHarness::worldPoint(button));
    game.stepSeconds(1.f);
    EXPECT_EQ(left, std::string(answer) == "yes" ? 1 : 0);
  }
  EXPECT_EQ(played, 0);
}

TEST_F(ReadyLayerTest, APriceIsDrawnOncePerDishAndRunAndShownWithTheFullWidthYuanSign) {
  // The script is set before the card is created, because building the card already draws the
  // price. For dish 0 a drawn 1 means 68 and, further down, a drawn 0 means 58.
  engine::Random::scriptRand({1});
  ReadyLayer* card = openCard(0, 0);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(labelText(card, "price"), "\xEF\xBF\xA5 68.00");
  // The drawn price is kept in the save data under the dish's index, which is where later cards
  // for the same dish find it.
  EXPECT_EQ(GameSaveData::getInstance()->getFoodPrices()[0], 68);

  // Every later order of the dish in this run shows the same price, whatever would be drawn.
  engine::Random::scriptRand({2, 2});
  card->updateData(0, 1);
  EXPECT_EQ(labelText(card, "price"), "\xEF\xBF\xA5 68.00");
  // Another dish draws its own.
  card->updateData(1, 1);
  EXPECT_EQ(labelText(card, "price"), "\xEF\xBF\xA5 208.00");

  // A new run starts without prices and draws again.
  GameSaveData::destroy();
  engine::Random::scriptRand({0});
  card->updateData(0, 1);
  EXPECT_EQ(labelText(card, "price"), "\xEF\xBF\xA5 58.00");
}

TEST_F(ReadyLayerTest, TheCardShowsTheDishAndOnlyTheStripOfItsStepCount) {
  struct Dish {
    int index;
    int steps;
    const char* name;
  };
  // Index, number of steps and name of three dishes, one for each strip length from 4 to 6.
  const Dish dishes[] = {{0, 4, "沙拉"}, {1, 5, "牛排"}, {5, 6, "拿破仑蛋糕"}};
  ReadyLayer* card = openCard(0, 0);
  ASSERT_NE(card, nullptr);
  for (const Dish& d : dishes) {
    SCOPED_TRACE(d.index);
    card->updateData(d.index, 0);
    EXPECT_EQ(labelText(card, "name"), d.name);
    EXPECT_EQ(labelText(card, "cook"), "料理步骤");
    auto* food = dynamic_cast<VoSprite*>(onCard(card, "food"));
    ASSERT_NE(food, nullptr);
    char picture[64];
    // Picture numbers start at 1 while dish indexes start at 0: dish 5 uses p006.png, and its
    // sixth step p006_06.png.
    std::snprintf(picture, sizeof picture, "game/p022_ready/food/p%03d.png", d.index + 1);
    EXPECT_EQ(std::string(food->getSpriteFileName()), picture);
    for (int strip = 4; strip <= 6; ++strip) {
      engine::Node* layer = onCard(card, std::to_string(strip) + "stepLayer");
      ASSERT_NE(layer, nullptr);
      EXPECT_EQ(layer->isVisible(), strip == d.steps) << strip;
    }
    // Each strip has its own step1, step2 and so on, so the steps are looked up inside the strip
    // that is shown.
    engine::Node* strip = onCard(card, std::to_string(d.steps) + "stepLayer");
    for (int i = 1; i <= d.steps; ++i) {
      auto* caption = dynamic_cast<engine::Label*>(game.findNode("step" + std::to_string(i) + "_txt", strip));
      ASSERT_NE(caption, nullptr);
      EXPECT_EQ(caption->getString(), "第 " + std::to_string(i) + " 步");
      auto* step = dynamic_cast<VoSprite*>(game.findNode("step" + std::to_string(i), strip));
      ASSERT_NE(step, nullptr);
      std::snprintf(picture, sizeof picture, "game/p022_ready/step/p%03d_%02d.png", d.index + 1, i);
      EXPECT_EQ(std::string(step->getSpriteFileName()), picture);
    }
  }
}

TEST_F(ReadyLayerTest, ALongNameShrinksToItsBoxAndAShortOneKeepsTheLaidOutScaleAfterIt) {
  ReadyLayer* card = openCard(0, 0);
  ASSERT_NE(card, nullptr);
  auto* name = dynamic_cast<engine::Label*>(onCard(card, "name"));
  ASSERT_NE(name, nullptr);
  const Size box = card->getDocument()->getSubNode("name_limited")->getContentSize();
  // Read while the short name is on the card, before any shrinking, as the value the label has to
  // come back to.
  const float laidOut = name->getScale();
  ASSERT_LE(name->getContentSize().width * laidOut, box.width) << "the short name must fit";

  card->updateData(5, 0);
  ASSERT_GT(name->getContentSize().width, box.width) << "the long name must overflow the box";
  EXPECT_LT(name->getScale(), laidOut);
  // The long name is shrunk exactly to the box width and no further, equally in both directions.
  EXPECT_NEAR(name->getContentSize().width * name->getScaleX(), box.width, 0.01f);
  EXPECT_FLOAT_EQ(name->getScaleX(), name->getScaleY());

  card->updateData(0, 0);
  // The fit has to start from the laid-out scale each time. If it started from the current one,
  // the short name would keep the small scale of the long name before it.
  EXPECT_FLOAT_EQ(name->getScale(), laidOut);
}

// A card whose document the pack does not have.
class CardWithoutDocument : public ReadyLayer {
 public:
  // Calls initWithOrder() directly, since the inherited create() would build a plain ReadyLayer
  // with its normal document. The card is never added to a scene, so it is deleted here.
  static bool built() {
    auto* card = new CardWithoutDocument();
    const bool ok = card->initWithOrder(0, 0);
    delete card;
    return ok;
  }

 protected:
  const char* documentFile() const override { return "game/json/no_such_card.json"; }
};

TEST_F(ReadyLayerTest, ACardWithoutItsDocumentIsReportedAsNotBuilt) {
  test_support::LogCapture log;
  EXPECT_FALSE(CardWithoutDocument::built());
  EXPECT_GE(log.count("no_such_card.json"), 1);
}

// Takes one node at a time out of the document. The card must still be created, shown and closed
// by the back key, and the log must name what was not found.
TEST(ReadyLayerNodes, ACardLackingANodeNamesItAndStillOpensAndCloses) {
  const char* nodes[] = {"cook_btn", "close_btn", "leave_btn", "food", "textLayer", "name", "price",
                         "6stepLayer", "step3", "step2_txt", "name_limited", "bookLayer", "leftLayer"};
  for (const char* node : nodes) {
    SCOPED_TRACE(node);
    GameHarness game;
    // The document is edited before the card is created, as the card reads it while being built.
    // At least one removal is required, so a misspelt name in the list fails instead of testing
    // nothing.
    ASSERT_TRUE(game.useEditedDocument(ReadyLayer::kDocument, [node](nlohmann::json& document) {
      ASSERT_GE(GameHarness::removeDocumentNode(document, node), 1);
    }));
    test_support::LogCapture log;
    int closed = 0;
    // A six-step dish on the left, so every node above is looked for.
    ReadyLayer* card = ReadyLayer::create(5, 1);
    ASSERT_NE(card, nullptr);
    card->setCloseLayerCallback([&closed] { ++closed; });
    game.runningScene()->addChild(card, 99999);
    // The card also has to open and close without any layers to move.
    card->showReadyLayer(nullptr, nullptr);
    game.stepSeconds(1.f);
    EXPECT_TRUE(card->isVisible());
    game.pressBack();
    game.stepSeconds(1.f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(card->isVisible());
    // The quotes are part of the search text, so "name" is not satisfied by a message about
    // "name_limited".
    EXPECT_GE(log.count(std::string("\"") + node + "\""), 1);
  }
}

TEST(ReadyLayerViews, TheCardsXComesFromTheVisibleWidthOfTheDevice) {
  struct Device {
    Size frame;
    float rightX;
  };
  // A 4:3 tablet shows 1024 points of the design, a 16:10 one 1228.8; a wide phone shows the
  // playable 1363 between its side bars.
  const Device devices[] = {
      {Size(1024.f, 768.f), 930.f},
      {Size(1280.f, 800.f), 681.5f + 1228.8f / 2.f - 282.f},
      {Size(1363.f, 768.f), 1081.f},
      {Size(2400.f, 1080.f), 1081.f},
  };
  for (const Device& d : devices) {
    SCOPED_TRACE(std::to_string(d.frame.width) + "x" + std::to_string(d.frame.height));
    GameHarness::Options options;
    options.frameSize = d.frame;
    GameHarness game(options);
    ReadyLayer* right = ReadyLayer::create(0, 0);
    ReadyLayer* left = ReadyLayer::create(0, 1);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(right->getCardX(), d.rightX, 0.01f);
    EXPECT_FLOAT_EQ(left->getCardX(), 430.f);
  }
}

}  // namespace
