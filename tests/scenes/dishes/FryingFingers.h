#pragma once

#include <gtest/gtest.h>

#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/P004_01.h"
#include "support/GameHarness.h"
#include "support/HeldFinger.h"

// A finger that plays the chicken's frying step from its entrance to its last turn, for the
// step's own tests and for the dish played from its first step to the result.
class FryingFingers {
 public:
  explicit FryingFingers(test_support::GameHarness& harness) : game(harness), finger(harness) {}

  // Enters the step and waits until its switch can be used; null when it cannot.
  P004_01* enterStep() {
    auto* scene = dynamic_cast<P004_01*>(game.enterScene(GAME_P004_01));
    if (!scene || !scene->getSwitch()) return nullptr;
    if (!game.stepUntil([&] { return scene->getSwitch()->isEnabled(); }, 3.f)) return nullptr;
    return scene;
  }

  engine::Vec2 glowPoint(P004_01* scene) { return CookingStep::worldPositionOf(scene->getGlow()); }

  void fireOn(P004_01* scene) {
    game.tapAt(test_support::GameHarness::worldPoint(scene->getSwitch()));
    ASSERT_TRUE(game.stepUntil([&] { return scene->getBottleLayer()->isEnabled(); }, 3.f));
  }

  void pour(P004_01* scene) {
    game.drag({test_support::GameHarness::worldPoint(scene->getBottleLayer()), glowPoint(scene) + engine::Vec2(60.f, 60.f)}, 0.3f);
    ASSERT_TRUE(game.stepUntil([&] { return scene->getLegLayer()->isEnabled(); }, 6.f));
    game.stepSeconds(0.5f);
  }

  void dropEveryPiece(P004_01* scene) {
    while (!scene->getWaitingPieces().empty()) {
      VoSprite* piece = scene->getWaitingPieces().front();
      game.drag({piece->getPositionWorld(), glowPoint(scene)}, 0.2f);
      game.step();
    }
    ASSERT_TRUE(game.stepUntil([&] { return scene->getSpatula()->isEnabled(); }, 3.f));
  }

  // Where the finger must be for the blade point to lie on the world point.
  engine::Vec2 fingerForBladeAt(P004_01* scene, const engine::Vec2& point) {
    return point - (scene->getBladePoint()->getPositionWorld() - scene->getSpatula()->getPositionWorld());
  }

  // Holds the spatula and rubs the blade over the pieces not yet done until every piece is.
  bool fryEveryPiece(P004_01* scene, int maxMoves = 4000) {
    finger.down(scene->getSpatula()->getPositionWorld());
    float side = 1.f;
    for (int move = 0; move < maxMoves; ++move) {
      if (scene->getDoneCount() == static_cast<int>(scene->getWokPieces().size())) return true;
      VoSprite* target = nullptr;
      for (VoSprite* piece : scene->getWokPieces()) {
        if (piece->getUserTag() < 4.f) {
          target = piece;
          break;
        }
      }
      if (!target) return false;
      side = -side;
      finger.moveTo(fingerForBladeAt(scene, target->getPositionWorld()) + engine::Vec2(30.f * side, 0.f));
    }
    return scene->getDoneCount() == static_cast<int>(scene->getWokPieces().size());
  }

  test_support::GameHarness& game;
  // Finger 0, which keeps the spatula after fryEveryPiece.
  test_support::HeldFinger finger;
};
