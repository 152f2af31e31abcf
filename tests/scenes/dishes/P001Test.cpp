#include "scenes/dishes/P001.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/ProgressDefault.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "support/GameHarness.h"

using engine::Node;
using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

namespace {

std::string numbered(const char* format, int number) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, number);
  return buffer;
}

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
      Node* leaf = node(numbered("leaf%02d", n), node("layer_ware"));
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
  Vec2 slotPoint(int leaf) const { return game_.worldPoint(numbered("pos%02d", leaf)); }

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
        Node* piece = content->getChildByName(numbered("food%02d", i));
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

  ProgressDefault* bar() const {
    for (Node* child : scene_->sceneJson->getChildren()) {
      if (auto* bar = dynamic_cast<ProgressDefault*>(child)) return bar;
    }
    return nullptr;
  }

  // The bowl's grid cell centres in world space, row by row, alternating direction.
  std::vector<Vec2> bowlCells() const {
    Node* bowl = node("bolw_salad");
    const engine::Size size = bowl->getContentSize();
    std::vector<Vec2> cells;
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

class P001Test : public ::testing::Test {
 public:
  void TearDown() override {
    if (auto* food = dynamic_cast<Food*>(GameSaveData::getInstance()->getFood())) food->releaseFood();
  }

  GameHarness game;
  ScopedSceneRegistration result{GAME_P021, &StandInScene<GAME_P021>::create, &StandInScene<GAME_P021>::preload};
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
  Node* firstLeaf = play.node(numbered("leaf%02d", first));
  const Vec2 leafHome = firstLeaf->getPosition();
  play.dropLeaf({700.f, 700.f});
  EXPECT_EQ(save->getScore(), startScore);
  EXPECT_TRUE(firstLeaf->isVisible());
  EXPECT_FLOAT_EQ(firstLeaf->getPositionX(), leafHome.x);
  EXPECT_FLOAT_EQ(firstLeaf->getPositionY(), leafHome.y);
  EXPECT_FALSE(play.node(numbered("pos%02d", first))->isVisible());
  EXPECT_EQ(play.nextLeaf(), first);

  for (int placed = 0; placed < 6; ++placed) {
    const int leaf = play.nextLeaf();
    ASSERT_GT(leaf, 0) << "leaf " << placed;
    play.dropLeaf(play.slotPoint(leaf));
    Node* slot = play.node(numbered("pos%02d", leaf));
    EXPECT_TRUE(slot->isVisible());
    EXPECT_EQ(slot->getOpacity(), 255);
    EXPECT_FALSE(play.node(numbered("leaf%02d", leaf))->isVisible());
  }
  EXPECT_EQ(save->getScore(), startScore + 100);
  EXPECT_TRUE(game.wasSoundAsked("Common:put_item"));
  EXPECT_TRUE(game.wasSoundAsked("P001:003"));
  game.stepSeconds(2.5f);

  // ----- foods: a short pull first that takes nothing, then ten pieces into the circle -----
  const Vec2 bowlCentre = game.worldPoint("bolw_salad");
  Node* piece = play.pieceOf(3);
  ASSERT_NE(piece, nullptr);
  game.drag({GameHarness::worldPoint(piece), GameHarness::worldPoint(piece) + Vec2(-6.f, 0.f)}, 0.2f);
  game.stepSeconds(0.3f);
  EXPECT_TRUE(piece->isVisible());
  EXPECT_FLOAT_EQ(play.bar()->getPercentage(), 0.f);

  const std::vector<int> foods{3, 4, 3, 4, 0, 1, 2, 0, 1, 2};
  for (size_t i = 0; i < foods.size(); ++i) {
    Node* next = play.pieceOf(foods[i]);
    ASSERT_NE(next, nullptr) << "food " << foods[i];
    play.dragOut(next, bowlCentre);
    EXPECT_FALSE(next->isVisible()) << "drop " << i;
  }
  // Five different foods: great.
  EXPECT_EQ(save->getScore(), startScore + 100 + 80);
  EXPECT_TRUE(game.wasSoundAsked("Common:004"));
  game.stepSeconds(2.5f);

  // ----- sauce: the first sauce poured over the bowl, cell by cell, in short frames -----
  Node* bottle = play.node("bottle00");
  ASSERT_NE(bottle, nullptr);
  const Vec2 start = GameHarness::worldPoint(bottle);
  game.touchBegin(0, start);
  game.step();
  for (int i = 1; i <= 20; ++i) {
    game.touchMove(0, start + Vec2(-2.f * i, 0.f));
    game.step();
  }
  Vec2 finger = start + Vec2(-40.f, 0.f);
  game.stepSeconds(0.2f);
  const Vec2 offset = play.pouringPoint() - finger;
  const float frame = 0.005f;
  for (const Vec2& cell : play.bowlCells()) {
    finger = cell - offset;
    game.touchMove(0, finger);
    game.step(1, frame);
  }
  game.touchEnd(0, finger);
  game.stepSeconds(1.f);
  EXPECT_TRUE(game.wasSoundAsked("Common:grab_item"));
  EXPECT_TRUE(game.wasSoundAsked("Common:spot"));
  EXPECT_EQ(save->getScore(), startScore + 100 + 80 + 100);
  // The first sauce and foods 3 and 4 twice each make the first recipe, recorded before the tossing.
  ASSERT_GE(save->getPokedexByFoodIdx(FOOD_SALAD).size(), 1u);
  EXPECT_EQ(save->getPokedexByFoodIdx(FOOD_SALAD)[0], 1);
  EXPECT_EQ(save->getFood(), nullptr);

  // ----- tossing: round and round until the last picture is in -----
  ASSERT_NE(scene->backButton, nullptr);
  EXPECT_TRUE(scene->backButton->isEnabled());
  game.clearAsked();
  int64_t tossed = 0;
  // Three pictures take 3240 degrees of bowl turn, three times as much finger sweep.
  ASSERT_TRUE(game.circleUntil(bowlCentre, 100.f, [&] {
    if (save->getScore() == startScore + 100 + 80 + 100) return false;
    tossed = game.now();
    return true;
  }, 40.f));
  EXPECT_TRUE(game.wasSoundAsked("P001:002"));
  EXPECT_EQ(save->getScore(), startScore + 100 + 80 + 100 + 60);
  EXPECT_FALSE(scene->backButton->isEnabled());
  // The sauce spots faded out with the bare bowl under the first picture.
  EXPECT_EQ(play.node("spotLayer")->getOpacity(), 0);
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

}  // namespace
