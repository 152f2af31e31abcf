#include "scenes/dishes/P001.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressDefault.h"
#include "platform/NumberedText.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

using engine::Node;
using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

// Plays the salad through the real switch with the fingers of a child: the nodes are found by
// their document names, the clock is the harness's.
class SaladPlay {
 public:
  explicit SaladPlay(GameHarness& game) : game_(game) {}

  P001* enter() {
    scene_ = dynamic_cast<P001*>(game_.enterScene(GAME_P001));
    return scene_;
  }
  P001* scene() const { return scene_; }
  Node* node(const std::string& name, Node* under = nullptr) const { return game_.findNode(name, under); }

  // The leaf the plate gives next: the visible one on top of the pile.
  int nextLeaf() const {
    int best = 0, bestZ = -1;
    for (int n = 1; n <= 6; ++n) {
      Node* leaf = node(NumberedText::of("leaf%02d", n), node("layer_ware"));
      if (leaf && leaf->isVisible() && leaf->getLocalZOrder() > bestZ) {
        best = n;
        bestZ = leaf->getLocalZOrder();
      }
    }
    return best;
  }
  // Takes the leaf off the plate and lets it go at the point.
  void dropLeaf(const Vec2& at) {
    game_.drag({game_.worldPoint("ware"), at}, 0.3f);
    game_.stepSeconds(0.5f);
  }
  Vec2 slotPoint(int leaf) const { return game_.worldPoint(NumberedText::of("pos%02d", leaf)); }

  // A piece still in the food list for the food, on screen within the list's window.
  Node* pieceOf(int food) const {
    auto* list = dynamic_cast<VoScrollLayer*>(node("foodScroll"));
    if (!list) return nullptr;
    const engine::Rect window(list->getParent()->convertToWorldSpace(list->getScrollRect().origin),
                              list->getScrollRect().size);
    for (VoScrollItem* item : list->getItems()) {
      Node* content = item->getContentNode();
      if (content->getTag() != food) continue;
      for (int i = 1; i <= 5; ++i) {
        Node* piece = content->getChildByName(NumberedText::of("food%02d", i));
        if (piece && piece->isVisible() && window.containsPoint(GameHarness::worldPoint(piece))) return piece;
      }
    }
    return nullptr;
  }
  // Out of the list to the left, then on to the point.
  void dragOut(Node* item, const Vec2& to) {
    const Vec2 from = GameHarness::worldPoint(item);
    game_.drag({from, from + Vec2(-40.f, 0.f), to}, 0.6f);
    game_.stepSeconds(0.4f);
  }

  // The six leaves, each into its slot.
  void placeLeaves() {
    for (int placed = 0; placed < 6; ++placed) {
      const int leaf = nextLeaf();
      if (leaf == 0) return;
      dropLeaf(slotPoint(leaf));
    }
  }
  // A piece of each food, in order, out of the list and into the bowl's centre; false when the
  // list's window shows no piece of one of them.
  bool dropFoods(const std::vector<int>& foods) {
    for (int food : foods) {
      Node* piece = pieceOf(food);
      if (!piece) return false;
      dragOut(piece, game_.worldPoint("bolw_salad"));
    }
    return true;
  }
  // The finger takes the bottle out of its list and holds still; where the pouring point is from
  // the finger (the finger's own point is returned in `finger`).
  Vec2 takeBottle(const std::string& name, Vec2& finger) {
    const Vec2 start = game_.worldPoint(name);
    game_.touchBegin(0, start);
    game_.step();
    for (int i = 1; i <= 20; ++i) {
      game_.touchMove(0, start + Vec2(-2.f * static_cast<float>(i), 0.f));
      game_.step();
    }
    finger = start + Vec2(-40.f, 0.f);
    game_.stepSeconds(0.2f);
    return pouringPoint() - finger;
  }
  // Moves the pouring point over each point, one frame of `frame` seconds each, then lets go.
  void pourOver(const std::vector<Vec2>& points, const Vec2& offset, Vec2 finger, float frame) {
    for (const Vec2& point : points) {
      finger = point - offset;
      game_.touchMove(0, finger);
      game_.step(1, frame);
    }
    game_.touchEnd(0, finger);
    game_.stepSeconds(1.f);
  }

  ProgressDefault* bar() const {
    for (Node* child : scene_->sceneJson->getChildren()) {
      if (auto* bar = dynamic_cast<ProgressDefault*>(child)) return bar;
    }
    return nullptr;
  }

  // The bowl's grid cell centres in world space, row by row, alternating direction.
  std::vector<Vec2> bowlCells() const {
    Node* bowl = node("bolw_salad");
    std::vector<Vec2> cells;
    if (!bowl) return cells;
    const engine::Size size = bowl->getContentSize();
    for (int r = 0; r < SaladRules::kGridRows; ++r) {
      for (int k = 0; k < SaladRules::kGridColumns; ++k) {
        const int c = r % 2 == 0 ? k : SaladRules::kGridColumns - 1 - k;
        cells.push_back(bowl->convertToWorldSpace(Vec2((c + 0.5f) * size.width / SaladRules::kGridColumns,
                                                       (r + 0.5f) * size.height / SaladRules::kGridRows)));
      }
    }
    return cells;
  }
  // The pouring point of the bottle in hand (its clone in the bowl).
  Vec2 pouringPoint() const {
    Node* mouth = node("sPos", node("bolw_salad"));
    return mouth ? mouth->getParent()->convertToWorldSpace(mouth->getPosition()) : Vec2(-1.f, -1.f);
  }

 private:
  GameHarness& game_;
  P001* scene_ = nullptr;
};

// The first five foods, which the food list shows when it has come in, twice each.
const std::vector<int> kFiveFoodsTwice{0, 1, 2, 3, 4, 0, 1, 2, 3, 4};

class P001Test : public ::testing::Test {
 public:
  void TearDown() override {
    if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
  }

  GameHarness game;
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
  ScopedSceneRegistration restaurant{GAME_P051, &StandInScene<GAME_P051>::create, &StandInScene<GAME_P051>::preload};
  ScopedSceneRegistration recipes{GAME_P053, &StandInScene<GAME_P053>::create, &StandInScene<GAME_P053>::preload};
  SaladPlay play{game};
};

TEST_F(P001Test, TheSaladPlaysFromTheFirstLeafToTheHandOverToTheDishResult) {
  P001* scene = play.enter();
  ASSERT_NE(scene, nullptr);
  GameSaveData* save = GameSaveData::getInstance();
  const int startScore = save->getScore();
  game.stepSeconds(2.5f);

  // ----- leaves: one let go beside the bowl first, then all six into their slots -----
  const int first = play.nextLeaf();
  ASSERT_GT(first, 0);
  Node* firstLeaf = play.node(NumberedText::of("leaf%02d", first));
  const Vec2 leafHome = firstLeaf->getPosition();
  play.dropLeaf({700.f, 700.f});
  EXPECT_EQ(save->getScore(), startScore);
  EXPECT_TRUE(firstLeaf->isVisible());
  EXPECT_FLOAT_EQ(firstLeaf->getPositionX(), leafHome.x);
  EXPECT_FLOAT_EQ(firstLeaf->getPositionY(), leafHome.y);
  EXPECT_FALSE(play.node(NumberedText::of("pos%02d", first))->isVisible());
  EXPECT_EQ(play.nextLeaf(), first);

  for (int placed = 0; placed < 6; ++placed) {
    const int leaf = play.nextLeaf();
    ASSERT_GT(leaf, 0) << "leaf " << placed;
    play.dropLeaf(play.slotPoint(leaf));
    Node* slot = play.node(NumberedText::of("pos%02d", leaf));
    EXPECT_TRUE(slot->isVisible());
    EXPECT_EQ(slot->getOpacity(), 255);
    EXPECT_FALSE(play.node(NumberedText::of("leaf%02d", leaf))->isVisible());
  }
  EXPECT_EQ(save->getScore(), startScore + 100);
  EXPECT_TRUE(game.wasSoundAsked("Common:put_item"));
  EXPECT_TRUE(game.wasSoundAsked("P001:003"));
  game.stepSeconds(2.5f);

  // ----- foods: a short pull first that takes nothing, then ten pieces into the circle -----
  Node* piece = play.pieceOf(3);
  ASSERT_NE(piece, nullptr);
  game.drag({GameHarness::worldPoint(piece), GameHarness::worldPoint(piece) + Vec2(-6.f, 0.f)}, 0.2f);
  game.stepSeconds(0.3f);
  EXPECT_TRUE(piece->isVisible());
  EXPECT_FLOAT_EQ(play.bar()->getPercentage(), 0.f);

  // Five different foods (great), foods 3 and 4 twice each.
  ASSERT_TRUE(play.dropFoods({3, 4, 3, 4, 0, 1, 2, 0, 1, 2}));
  EXPECT_FALSE(piece->isVisible());
  EXPECT_EQ(save->getScore(), startScore + 100 + 80);
  EXPECT_TRUE(game.wasSoundAsked("Common:take"));
  EXPECT_TRUE(game.wasSoundAsked("Common:004"));
  game.stepSeconds(2.5f);

  // ----- sauce: the first sauce poured over the bowl cell by cell, in short frames -----
  Vec2 finger;
  const Vec2 offset = play.takeBottle("bottle00", finger);
  std::vector<Vec2> cells = play.bowlCells();
  // The first row there and back again: cells already covered add nothing.
  std::vector<Vec2> firstRow(cells.begin(), cells.begin() + SaladRules::kGridColumns);
  play.pourOver(firstRow, offset, finger, 0.005f);
  const float afterFirstRow = play.bar()->getPercentage();
  EXPECT_GT(afterFirstRow, 0.f);
  play.takeBottle("bottle00", finger);
  play.pourOver(std::vector<Vec2>(firstRow.rbegin(), firstRow.rend()), offset, finger, 0.005f);
  EXPECT_FLOAT_EQ(play.bar()->getPercentage(), afterFirstRow);
  play.takeBottle("bottle00", finger);
  play.pourOver(cells, offset, finger, 0.005f);
  EXPECT_TRUE(game.wasSoundAsked("Common:grab_item"));
  EXPECT_TRUE(game.wasSoundAsked("Common:spot"));
  EXPECT_GT(play.node("spotLayer")->getChildrenCount(), 0u);
  EXPECT_EQ(save->getScore(), startScore + 100 + 80 + 100);
  // The first sauce with foods 3 and 4 is the first recipe: in the book before the tossing.
  ASSERT_GE(save->getPokedexByFoodIdx(FOOD_SALAD).size(), 1u);
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_SALAD)[0], 1);
  EXPECT_EQ(save->getFood(), nullptr);

  // ----- tossing: round and round until the last picture is in -----
  ASSERT_NE(scene->backButton, nullptr);
  EXPECT_TRUE(scene->backButton->isEnabled());
  game.clearAsked();
  int64_t tossed = 0;
  // Three pictures take 3240 degrees of bowl turn, three times as much finger sweep.
  ASSERT_TRUE(game.circleUntil(game.worldPoint("bolw_salad"), 100.f, [&] {
    if (save->getScore() == startScore + 100 + 80 + 100) return false;
    tossed = game.now();
    return true;
  }, 40.f));
  EXPECT_TRUE(game.wasSoundAsked("P001:002"));
  // More than 12 s of tossing: good.
  EXPECT_EQ(save->getScore(), startScore + 100 + 80 + 100 + 60);
  // The spots faded out with the bare bowl under the first picture.
  EXPECT_EQ(play.node("spotLayer")->getOpacity(), 0);

  // The bowl is done: neither the back button nor the back key leaves it now.
  EXPECT_FALSE(scene->backButton->isEnabled());
  game.tapAt(GameHarness::worldPoint(scene->backButton));
  game.pressBack();
  game.stepSeconds(1.f);
  EXPECT_TRUE(game.scenesAsked().empty());

  ASSERT_NE(game.waitForScene(GAME_P021, 15.f), nullptr);
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(game.scenesAsked()[0].number, GAME_P021);
  // 2.5 s to the end of the dish, then 1 s to the end particle and 3 s more.
  EXPECT_GE(game.scenesAsked()[0].atMilliseconds - tossed, 6400);
  EXPECT_LE(game.scenesAsked()[0].atMilliseconds - tossed, 7000);
  auto* food = dynamic_cast<Food*>(save->getFood());
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->getFoodTag(), FOOD_SALAD);
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_SALAD)[0], 1);
}

TEST_F(P001Test, WhenThePreMarkedCellsLeaveNothingToCoverTheFirstNewCellCompletesTheSauce) {
  // A drop circle of 1.4 points leaves only the four cells round the centre to cover.
  ASSERT_TRUE(game.useEditedDocument(P001::kLayoutDocument, [](nlohmann::json& document) {
    nlohmann::json* area = GameHarness::documentNode(document, "areaRadius");
    ASSERT_NE(area, nullptr);
    (*area)["Size"] = {{"X", 1.0}, {"Y", 1.0}};
  }));
  ASSERT_NE(play.enter(), nullptr);
  GameSaveData* save = GameSaveData::getInstance();
  const int startScore = save->getScore();
  game.stepSeconds(2.5f);
  play.placeLeaves();
  game.stepSeconds(2.5f);
  ASSERT_TRUE(play.dropFoods(kFiveFoodsTwice));
  ASSERT_EQ(save->getScore(), startScore + 100 + 80);
  game.stepSeconds(2.5f);

  Vec2 finger;
  const Vec2 offset = play.takeBottle("bottle00", finger);
  Node* bowl = play.node("bolw_salad");
  const Vec2 justOffCentre = bowl->convertToWorldSpace(Vec2(bowl->getContentSize().width / 2.f - 3.f,
                                                              bowl->getContentSize().height / 2.f - 3.f));
  // The bottle's clone follows it a frame later: the second move pours where the first went.
  play.pourOver({justOffCentre, justOffCentre + Vec2(0.5f, 0.f)}, offset, finger, 0.005f);
  EXPECT_EQ(play.node("spotLayer")->getChildrenCount(), 1u);
  EXPECT_FLOAT_EQ(play.bar()->getPercentage(), 100.f);
  EXPECT_EQ(save->getScore(), startScore + 100 + 80 + 100);
}

TEST_F(P001Test, ASaladLeftByTheBackButtonBetweenStagesAsksForNothingMore) {
  ASSERT_NE(play.enter(), nullptr);
  game.stepSeconds(2.5f);
  play.placeLeaves();
  // The foods' board is due 0.5 s after the sixth leaf; the child leaves before.
  game.clearAsked();
  game.tapAt(GameHarness::worldPoint(play.scene()->backButton));
  ASSERT_NE(game.waitForScene(GAME_P051, 10.f), nullptr);
  game.stepSeconds(5.f);
  ASSERT_EQ(game.scenesAsked().size(), 1u);
  EXPECT_EQ(game.scenesAsked()[0].number, GAME_P051);
}

// A document that lacks a node the salad looks up: the scene is built, names the node in the log,
// skips what needs it and can still be left; without a node that is only a hint or a place
// holder it plays on to the end.
TEST_F(P001Test, ADocumentLackingANodeIsPlayedWithoutItAndTheNodeIsNamedInTheLog) {
  struct Case {
    const char* node;
    bool playsToTheEnd;
  };
  const std::vector<Case> cases{
      {"bolw_salad", false}, {"layer_ware", false}, {"ware", false},           {"foodScroll", false},
      {"saueceScroll", false}, {"layer_sidebar", false}, {"sPos", false},      {"circle", true},
      {"bolw_salad_bg", true}, {"Rotationarrow", true}, {"progressBar_pos", true}, {"sShadow", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    GameHarness run;
    ScopedSceneRegistration restaurantStandIn{GAME_P051, &StandInScene<GAME_P051>::create,
                                              &StandInScene<GAME_P051>::preload};
    ScopedSceneRegistration resultStandIn{GAME_P021, &StandInScene<GAME_P021>::create,
                                          &StandInScene<GAME_P021>::preload};
    ASSERT_TRUE(run.useEditedDocument(P001::kLayoutDocument, [&](nlohmann::json& document) {
      ASSERT_GE(GameHarness::removeDocumentNode(document, c.node), 1);
    }));
    test_support::LogCapture log;
    SaladPlay salad(run);
    P001* scene = salad.enter();
    ASSERT_NE(scene, nullptr);
    // Every stage is worked as far as it answers.
    run.stepSeconds(2.5f);
    salad.placeLeaves();
    run.stepSeconds(2.5f);
    salad.dropFoods(kFiveFoodsTwice);
    run.stepSeconds(2.5f);
    Vec2 finger;
    const Vec2 offset = salad.takeBottle("bottle00", finger);
    salad.pourOver(salad.bowlCells(), offset, finger, 0.005f);
    run.circleUntil({580.f, 350.f}, 100.f, [] { return false; }, 30.f);
    EXPECT_GE(log.count(std::string("\"") + c.node + "\""), 1);
    if (c.playsToTheEnd) {
      EXPECT_NE(run.waitForScene(GAME_P021, 15.f), nullptr);
      if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
      continue;
    }
    run.clearAsked();
    run.tapAt(GameHarness::worldPoint(scene->backButton));
    EXPECT_NE(run.waitForScene(GAME_P051, 10.f), nullptr);
  }
}

}  // namespace
