#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/base/Types.h"
#include "engine/nodes/Node.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/P008_01.h"
#include "scenes/dishes/P008_02.h"
#include "scenes/dishes/WokFrying.h"
#include "support/GameHarness.h"

// What the snails' tests share: a finger holding a seasoning bottle, a finger stirring the bowl and
// the spoon's moves.
namespace snail_fingers {

using engine::Vec2;
using test_support::GameHarness;

// A finger on a seasoning bottle ("seasoning01_bottle" to "seasoning04_bottle"). The bottle stands
// at the finger, so a move puts its spout ("spot_pos") where the finger goes plus the spout's reach.
class BottleFinger {
 public:
  explicit BottleFinger(GameHarness& game) : game_(game) {}
  engine::Node* bottle() const { return game_.findNode("seasoning0" + std::to_string(held_) + "_bottle"); }
  engine::Node* spout() const { return game_.findNode("spot_pos", bottle()); }
  // Down on the bottle and a first move, which lifts it; its tilt and scale are let run out.
  void take(int n) {
    held_ = n;
    const Vec2 start = CookingStep::worldPositionOf(bottle());
    game_.touchBegin(0, start);
    game_.step();
    finger_ = start + Vec2(4.f, 4.f);
    game_.touchMove(0, finger_);
    game_.stepSeconds(0.3f);
  }
  // One move that brings the spout over the world point.
  void pourAt(const Vec2& point) {
    finger_ = point - (CookingStep::worldPositionOf(spout()) - CookingStep::worldPositionOf(bottle()));
    game_.touchMove(0, finger_);
    game_.step();
  }
  // `moves` moves around the point, two points apart, a frame each.
  void pourAround(const Vec2& point, int moves) {
    for (int i = 0; i < moves; ++i) pourAt(point + Vec2(i % 2 == 0 ? -1.f : 1.f, 0.f));
  }
  void release(float thenWait = 0.5f) {
    game_.touchEnd(0, finger_);
    game_.stepSeconds(thenWait);
  }

 private:
  GameHarness& game_;
  int held_ = 1;
  Vec2 finger_;
};

// A finger on the bowl, 100 points out from its middle, turning in 10-degree moves (a frame each).
class StirFinger {
 public:
  StirFinger(GameHarness& game, engine::Node* bowl) : game_(game), bowl_(bowl) {}
  void grab() {
    game_.touchBegin(0, at(angle_));
    game_.step();
  }
  // Clockwise when positive, as a node's rotation counts.
  void turn(float degrees) {
    const int moves = static_cast<int>(std::lround(std::fabs(degrees) / 10.f));
    for (int i = 0; i < moves; ++i) {
      angle_ -= degrees > 0.f ? 10.f : -10.f;
      game_.touchMove(0, at(angle_));
      game_.step();
    }
  }
  void letGo() {
    game_.touchEnd(0, at(angle_));
    game_.step();
  }

 private:
  Vec2 at(float degrees) const {
    const float r = degrees * 3.14159265f / 180.f;
    return CookingStep::worldPositionOf(bowl_) + Vec2(100.f * std::cos(r), 100.f * std::sin(r));
  }
  GameHarness& game_;
  engine::Node* bowl_;
  float angle_ = 0.f;
};

}  // namespace snail_fingers

// A finger that plays the snail's first steps: the burner, the oil, a garnish from each board and
// the spatula's strokes of the wok, and the eggs cracked into the bowl, for the steps' own tests and
// for the dish played on from them.
class SnailFingers {
 public:
  explicit SnailFingers(test_support::GameHarness& harness) : game(harness) {}

  // Enters the step and waits until the burner can be switched on; null when it cannot.
  P008_01* enterStep() {
    auto* scene = dynamic_cast<P008_01*>(game.enterScene(GAME_P008_01));
    if (!scene || !scene->getWok().getButtonOff()) return nullptr;
    if (!game.stepUntil([&] { return scene->getWok().getButtonOff()->isEnabled(); }, 3.f)) return nullptr;
    return scene;
  }

  static engine::Vec2 glowPoint(P008_01* scene) { return CookingStep::worldPositionOf(scene->getWok().getGlow()); }

  void burnerOn(P008_01* scene) {
    game.tapAt(test_support::GameHarness::worldPoint(scene->getWok().getButtonOff()));
    ASSERT_TRUE(game.stepUntil([&] { return scene->getWok().getBottleLayer()->isEnabled(); }, 3.f));
  }

  // Pours and waits until the first board is in.
  void pour(P008_01* scene) {
    VoLayer* bottle = scene->getWok().getBottleLayer();
    game.drag({test_support::GameHarness::worldPoint(bottle), glowPoint(scene) + engine::Vec2(100.f, 0.f)}, 0.3f);
    ASSERT_TRUE(game.stepUntil([&] { return scene->getBoard(0)->isEnabled(); }, 6.f));
  }

  // Drags the garnish of the kind from its board to the point and lets go there.
  void dragGarnish(P008_01* scene, int kind, const engine::Vec2& to) {
    VoLayer* garnish = scene->getGarnish(kind);
    ASSERT_NE(garnish, nullptr);
    const engine::Vec2 from = test_support::GameHarness::worldPoint(garnish);
    game.drag({from, to}, 0.3f);
  }

  // Drops a garnish of each board into the wok and waits for the spatula.
  void dropBothGarnishes(P008_01* scene, int firstKind, int secondKind) {
    dragGarnish(scene, firstKind, glowPoint(scene));
    ASSERT_TRUE(game.stepUntil([&] { return scene->getBoard(1)->isEnabled(); }, 3.f));
    dragGarnish(scene, secondKind, glowPoint(scene));
    ASSERT_TRUE(game.stepUntil([&] { return SnailFingers::isSpatulaReady(scene); }, 3.f));
  }

  // The spatula has slid in and can be taken.
  static bool isSpatulaReady(P008_01* scene) {
    VoSprite* spatula = scene->getWok().getSpatula();
    return scene->getWok().getPhase() == WokFrying::Phase::Frying && spatula->isEnabled() && !spatula->isTouching() &&
           spatula->getPosition().distance(spatula->getSavedPosition()) < 1.f;
  }

  // The pieces frying in the wok.
  static std::vector<engine::Node*> wokPieces(P008_01* scene) {
    std::vector<engine::Node*> pieces;
    for (engine::Node* child : scene->getWok().getPieceContainer()->getChildren()) {
      if (child->getTag() == WokFrying::kPieceTag) pieces.push_back(child);
    }
    return pieces;
  }

  // Where the finger must be for the blade point to lie on the world point.
  static engine::Vec2 fingerForBladeAt(P008_01* scene, const engine::Vec2& point) {
    const WokFrying& wok = scene->getWok();
    return point - (wok.getBladePoint()->getPositionWorld() - wok.getSpatula()->getPositionWorld());
  }

  // Takes the spatula where it stands.
  void holdSpatula(P008_01* scene) {
    game.touchBegin(0, scene->getWok().getSpatula()->getPositionWorld());
    game.step();
  }

  // Moves the held spatula so that its blade lies on the world point.
  void bladeTo(P008_01* scene, const engine::Vec2& point) {
    game.touchMove(0, fingerForBladeAt(scene, point));
    game.step();
  }

  // Rubs the blade over the pieces, from one piece to the far side of the wok and back, until the
  // count reaches `strokes`; whether it did within the moves.
  bool strokeUntil(P008_01* scene, int strokes, int maxMoves = 400) {
    const engine::Vec2 glow = glowPoint(scene);
    for (int move = 0; move < maxMoves && scene->getWok().getStrokeCount() < strokes; ++move) {
      if (move % 2 == 0) {
        const std::vector<engine::Node*> pieces = wokPieces(scene);
        if (pieces.empty()) return false;
        bladeTo(scene, CookingStep::worldPositionOf(pieces[static_cast<size_t>(move / 2) % pieces.size()]));
      } else {
        const engine::Vec2 blade = scene->getWok().getBladePoint()->getPositionWorld();
        bladeTo(scene, glow + engine::Vec2(blade.x > glow.x ? -170.f : 170.f, 0.f));
      }
      if (!scene->getWok().getSpatula()->isTouching()) break;
    }
    return scene->getWok().getStrokeCount() >= strokes;
  }

  // ----- the eggs -----
  // Waits until the egg tray is in and its eggs can be taken; false when it never is.
  bool waitForEggTray(P008_02* scene) {
    VoLayer* tray = scene ? scene->getEggLayer() : nullptr;
    if (!tray) return false;
    return game.stepUntil(
        [&] {
          return tray->isEnabled() && tray->getPosition().distance(tray->getSavedPosition()) < 1.f &&
                 !tray->getNumberOfRunningActions();
        },
        4.f);
  }

  static VoSkeletonAnimation* egg(P008_02* scene, size_t index) { return scene->getEggs().getEggs().at(index); }

  // A point inside the drop area.
  static engine::Vec2 dropPoint(P008_02* scene) {
    engine::Node* area = scene->getEggs().getDropArea();
    const engine::Size size = area->getContentSize();
    return test_support::GameHarness::worldPoint(area) + engine::Vec2(size.width / 2.f, size.height / 2.f);
  }

  // Takes the egg and moves the finger to the point in two moves; the finger stays down.
  void takeEggTo(P008_02* scene, size_t index, const engine::Vec2& to) {
    const engine::Vec2 from = egg(scene, index)->getPositionWorld();
    game.touchBegin(0, from);
    game.step();
    game.touchMove(0, from + (to - from) * 0.5f);
    game.step();
    game.touchMove(0, to);
    game.step();
  }

  // Cracks the eggs in the order given, each once the one before has landed.
  void crackEggs(P008_02* scene, std::initializer_list<size_t> order) {
    for (size_t index : order) {
      takeEggTo(scene, index, dropPoint(scene));
      game.touchEnd(0, dropPoint(scene));
      ASSERT_TRUE(game.stepUntil([&] { return scene->getEggs().isEggDone(index); }, 5.f)) << index;
      game.step();
    }
  }

  test_support::GameHarness& game;
};
