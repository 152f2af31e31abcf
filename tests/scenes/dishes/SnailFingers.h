#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/P008_01.h"
#include "scenes/dishes/P008_02.h"
#include "scenes/dishes/WokFrying.h"
#include "support/GameHarness.h"
#include "support/HeldFinger.h"

// A finger that plays the snail's first steps: the burner, the oil, a garnish from each board and
// the spatula's strokes of the wok, and the eggs cracked into the bowl, for the steps' own tests and
// for the dish played on from them.
class SnailFingers {
 public:
  explicit SnailFingers(test_support::GameHarness& harness) : game(harness), finger(harness) {}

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

  // The whole wok at once: the burner, the oil, a garnish of each board and eleven strokes of the
  // spatula, which is then let go.
  void fryAtOnce(P008_01* scene, int firstKind, int secondKind) {
    burnerOn(scene);
    pour(scene);
    dropBothGarnishes(scene, firstKind, secondKind);
    game.stepSeconds(1.f);
    holdSpatula(scene);
    ASSERT_TRUE(strokeUntil(scene, 11));
    finger.upAt(scene->getWok().getSpatula()->getPositionWorld());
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
  void holdSpatula(P008_01* scene) { finger.down(scene->getWok().getSpatula()->getPositionWorld()); }

  // Moves the held spatula so that its blade lies on the world point.
  void bladeTo(P008_01* scene, const engine::Vec2& point) { finger.moveTo(fingerForBladeAt(scene, point)); }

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
    finger.down(egg(scene, index)->getPositionWorld());
    finger.carryTo(to, 2);
  }

  // Cracks the eggs in the order given, each once the one before has landed.
  void crackEggs(P008_02* scene, std::initializer_list<size_t> order) {
    for (size_t index : order) {
      takeEggTo(scene, index, dropPoint(scene));
      finger.upAt(dropPoint(scene), 0);
      ASSERT_TRUE(game.stepUntil([&] { return scene->getEggs().isEggDone(index); }, 5.f)) << index;
      game.step();
    }
  }

  test_support::GameHarness& game;
  // Finger 0, which holds the spatula or an egg between the calls.
  test_support::HeldFinger finger;
};
