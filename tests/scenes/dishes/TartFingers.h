#pragma once

#include <cstdio>
#include <string>

#include "engine/base/Types.h"
#include "engine/nodes/Node.h"
#include "framework/VoBase.h"
#include "framework/VoSprite.h"
#include "gameplay/TipArrowSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "framework/VoLayer.h"
#include "scenes/dishes/P010_01.h"
#include "scenes/dishes/P010_02.h"
#include "PastryFingers.h"
#include "SeasoningFingers.h"
#include "scenes/dishes/TartRules.h"
#include "support/GameHarness.h"
#include "support/HeldFinger.h"

// What the tart's tests share: the fingers of the mixing (sacks, egg, butter), a finger holding a
// sauce bottle and a finger taking a garnish off its plate; the dough is turned by the dial's finger.
namespace tart_fingers {

using engine::Vec2;
using test_support::GameHarness;

// Whether the named framework node is on and still.
inline bool isOn(GameHarness& game, const std::string& name) {
  auto* node = dynamic_cast<VoBase*>(game.findNode(name));
  return node && node->isEnabled() && node->nodeInstance()->getNumberOfRunningActions() == 0;
}

// Down on the named node where it stands and six moves to the point; the finger, not lifted.
inline test_support::HeldFinger carry(GameHarness& game, const std::string& name, const Vec2& to) {
  test_support::HeldFinger finger(game);
  finger.down(CookingStep::worldPositionOf(game.findNode(name)));
  finger.carryTo(to, 6);
  return finger;
}

// The mixing: both sacks poured one after the other, until the egg has come on its plate.
inline bool pourSacks(GameHarness& game, P010_01* scene) {
  for (const char* sack : {"flour_sack", "sugar_sack"}) {
    if (!game.stepUntil([&] { return scene->isPowderTouchable() && isOn(game, sack); }, 10.f)) return false;
    carry(game, sack, game.worldPoint("areaIn")).upAt(game.worldPoint("areaIn"));
  }
  return game.stepUntil([&] { return isOn(game, "egg_sk"); }, 10.f);
}

// The egg dragged onto the drop area over the bowl, which takes it; until the butter is on.
inline bool crackTheEgg(GameHarness& game) {
  carry(game, "egg_sk", game.worldPoint("touchLayer")).upAt(game.worldPoint("touchLayer"), 0);
  return game.stepUntil([&] { return isOn(game, "butter"); }, 15.f);
}

// A finger on the butter that rubs it sideways, one wobble after another.
class ButterFinger {
 public:
  explicit ButterFinger(GameHarness& game) : game_(game), finger_(game) {}
  VoSprite* butter() const { return dynamic_cast<VoSprite*>(game_.findNode("butter")); }
  void grab() { finger_.down(CookingStep::worldPositionOf(butter())); }
  void rub(const Vec2& by) { finger_.moveBy(by); }
  // Wobble after wobble until the butter is thin.
  void rubToTheEnd() {
    for (int i = 0; i < 20 && butter()->getScaleY() > TartRules::kButterDoneScale; ++i) {
      rub({i % 2 == 0 ? 30.f : -30.f, 0.f});
      game_.stepSeconds(0.55f);
    }
  }
  void letGo() { finger_.up(); }

 private:
  GameHarness& game_;
  test_support::HeldFinger finger_;
};

// A finger on a sauce bottle ("sauece01" to "sauece04").
class BottleFinger : public seasoning_fingers::BottleFinger {
 public:
  explicit BottleFinger(GameHarness& game) : seasoning_fingers::BottleFinger(game, "sauece") {}
};

// A garnish taken off its plate with a leftward drag (which takes it out of the list) and carried
// in six moves to the point, then let go; the copy's flight or landing is let run out.
inline void layGarnish(GameHarness& game, engine::Node* garnish, const Vec2& to) {
  test_support::HeldFinger finger(game);
  finger.down(CookingStep::worldPositionOf(garnish));
  finger.moveBy(Vec2(-30.f, 0.f));
  finger.carryTo(to, 6);
  finger.up(0);
  game.stepSeconds(0.3f);
}

inline std::string garnishName(int plate, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "garnish%02d_%02d", plate, n);
  return name;
}

// The dough step played stage by stage: kneading, carrying, rolling, the mould, the sauces and the
// garnishes. It reads the step through the pointer the test keeps.
class DoughFingers {
 public:
  DoughFingers(GameHarness& game, P010_02*& scene) : game_(game), scene_(scene), finger_(game) {}

  Vec2 world(const std::string& name) const { return CookingStep::worldPositionOf(game_.findNode(name)); }
  int arrowsShown() const {
    int n = 0;
    engine::Node* parent = game_.findNode("hint_circle")->getParent();
    for (engine::Node* child : parent->getChildren()) n += dynamic_cast<TipArrowSprite*>(child) && child->isVisible();
    return n;
  }
  // Kneads to the end in 10-degree moves, then lets go; until the dough can be carried.
  bool knead() {
    pastry_fingers::DialFinger finger(game_, game_.findNode("daughlayer"), 80.f);
    finger.grab();
    for (int i = 0; i < 1000 && scene_->getKneading().getPhase() == TartKneading::Phase::Turning; ++i) {
      finger.turn(10.f, 1);
    }
    finger.letGo();
    return game_.stepUntil([&] { return isOn(game_, "daugh3") && isOn(game_, "chopping_board"); }, 10.f);
  }
  bool carry() {
    game_.dragNode("daugh3", world("pos_dough"), 0.4f);
    return game_.stepUntil(
        [&] { return isOn(game_, "daugh3") && isOn(game_, "chopping_board") && arrowsShown() == 4; }, 5.f);
  }
  // Down on the dough `from` the board's dough place, and the pin's settling let run out.
  void grabForRolling(const Vec2& from) {
    finger_.down(world("pos_dough") + from, 0);
    game_.stepSeconds(0.15f);
  }
  void move(const Vec2& by) { finger_.moveBy(by); }
  // Rolls by moves of 10 points along `direction`, back and forth, until `rolls` rolls are done.
  void roll(int rolls, const Vec2& direction = {1.f, 0.f}) {
    for (int i = 0; i < rolls * 6; ++i) move(direction * (i % 2 == 0 ? 10.f : -10.f));
  }
  void letGo(float thenWait = 0.1f) {
    finger_.up(0);
    game_.stepSeconds(thenWait);
  }
  // 31 rolls, just past 0.9: perfect.
  bool rollPerfectly() {
    grabForRolling({60.f, 0.f});
    roll(31);
    letGo();
    return game_.stepUntil([&] { return isOn(game_, "daugh_good") && isOn(game_, "cake_mould"); }, 10.f);
  }
  bool intoTheMould() {
    game_.dragNode("daugh_good", world("cakeO"), 0.4f);
    return game_.stepUntil([&] { return sauceBoardIn(); }, 10.f);
  }
  bool sauceBoardIn() const {
    auto* board = dynamic_cast<VoLayer*>(game_.findNode("souceLayer"));
    return board->getNumberOfRunningActions() == 0 && board->getPosition() == board->getSavedPosition() &&
           scene_->getNumberOfRunningActions() == 0;
  }
  // The middle of a cell of the mould's outline, in world points.
  Vec2 cellPoint(int column, int row) const {
    engine::Node* outline = game_.findNode("max_edge");
    const engine::Size size = outline->getContentSize();
    return outline->convertToWorldSpace(Vec2((static_cast<float>(column) + 0.5f) * size.width / 40.f,
                                             (static_cast<float>(row) + 0.5f) * size.height / 40.f));
  }
  // `count` free cells of the block of 10 x 10 round the outline's middle, from the `first`.
  void pourCells(BottleFinger& bottles, int first, int count) {
    for (int i = first; i < first + count; ++i) bottles.pourAt(cellPoint(15 + i % 10, 15 + i / 10));
  }
  bool nextShown() const {
    return scene_->nextButton && scene_->nextButton->isVisible() && scene_->nextButton->isEnabled();
  }
  // `firstSpots` spots from the first bottle, the rest of the hundred from the second; then next.
  bool sauceAndGoOn(BottleFinger& bottles, int first, int firstSpots, int second) {
    bottles.take(first);
    pourCells(bottles, 0, firstSpots);
    bottles.release();
    bottles.take(second);
    pourCells(bottles, firstSpots, 100 - firstSpots);
    bottles.release();
    if (!game_.stepUntil([&] { return nextShown(); }, 5.f)) return false;
    game_.tapAt(GameHarness::worldPoint(scene_->nextButton));
    return game_.stepUntil([&] { return !scene_->isFixingBusy() && scene_->getNumberOfRunningActions() == 0; }, 10.f);
  }
  void lay(int plate, int n) { layGarnish(game_, game_.findNode(garnishName(plate, n)), world("cakeO")); }

 private:
  GameHarness& game_;
  P010_02*& scene_;
  test_support::HeldFinger finger_;
};

}  // namespace tart_fingers
