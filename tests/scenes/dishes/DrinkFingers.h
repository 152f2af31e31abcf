#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "engine/base/Types.h"
#include "framework/VoLayer.h"
#include "scenes/dishes/CookingStep.h"
#include "scenes/dishes/P005_01.h"
#include "scenes/dishes/P005_03.h"
#include "scenes/dishes/P005_04.h"
#include "platform/NumberedText.h"
#include "framework/VoSprite.h"
#include "support/GameHarness.h"
#include "support/HeldFinger.h"

// How a child plays the drink's steps, shared by each step's tests and the whole drink's.
namespace drink_fingers {

using engine::Vec2;
using test_support::GameHarness;

// How often the sound was asked for since the harness last forgot.
inline int soundCount(const GameHarness& game, const std::string& key) {
  int count = 0;
  for (const auto& asked : game.soundsAsked()) count += asked.key == key ? 1 : 0;
  return count;
}

// The water step with its box in place and enabled; null when it never got there.
inline P005_01* enterWaterStep(GameHarness& game) {
  auto* scene = dynamic_cast<P005_01*>(game.enterScene(GAME_P005_01));
  if (!scene || !scene->getWaterBox()) return nullptr;
  VoLayer* box = scene->getWaterBox();
  if (!game.stepUntil([&] { return box->isEnabled() && box->getPosition() == box->getSavedPosition(); }, 6.f)) {
    return nullptr;
  }
  return scene;
}

// The box held by finger 0 (down on it and swollen to its held size).
inline void grabWaterBox(GameHarness& game, P005_01* scene) {
  game.touchBegin(0, GameHarness::worldPoint(scene->getWaterBox()));
  game.stepSeconds(0.15f);
}

// Where the spout stands now, in world space.
inline Vec2 spoutPoint(P005_01* scene) {
  return CookingStep::worldPositionOf(scene->getBoxSkeleton()->getChildByName("touch"));
}

// Moves the held box so that its spout comes to the world point. The box pours where its spout
// stood before each move, so the finger moves there and then a hair on.
inline void moveSpoutTo(GameHarness& game, P005_01* scene, const Vec2& target) {
  const Vec2 finger = scene->getWaterBox()->getPositionWorld() + (target - spoutPoint(scene));
  game.touchMove(0, finger);
  game.step();
  game.touchMove(0, finger + Vec2(0.5f, 0.f));
  game.step();
}

// The centre of compartment i in world space.
inline Vec2 compartmentPoint(P005_01* scene, int i) {
  return GameHarness::worldPoint(scene->getCompartments()[static_cast<size_t>(i)]);
}

// Pours into all six compartments, one after another, and lets go after the last.
inline void pourEveryCompartment(GameHarness& game, P005_01* scene) {
  grabWaterBox(game, scene);
  for (int i = 0; i < P005_01::kCompartmentCount; ++i) {
    moveSpoutTo(game, scene, compartmentPoint(scene, i));
    game.stepSeconds(0.1f);
  }
  const Vec2 finger = scene->getWaterBox()->getPositionWorld();
  game.touchEnd(0, finger);
  game.step();
}

// The blender step with its board in and enabled; null when it never got there.
inline P005_03* enterBlenderStep(GameHarness& game) {
  auto* scene = dynamic_cast<P005_03*>(game.enterScene(GAME_P005_03));
  if (!scene || !scene->getSideBoard()) return nullptr;
  VoLayer* board = scene->getSideBoard();
  if (!game.stepUntil([&] { return board->isEnabled() && board->getNumberOfRunningActions() == 0; }, 6.f)) {
    return nullptr;
  }
  return scene;
}

// Drags the fruit ("garnish01" to "garnish05") out of the board through the points, in world
// space, and lifts the finger at the last one (no move there).
inline void dragFruit(GameHarness& game, const char* fruit, const std::vector<Vec2>& through, const Vec2& liftAt) {
  test_support::HeldFinger finger(game);
  finger.down(game.worldPoint(fruit));
  finger.moveBy(Vec2(-20.f, 0.f), 3);
  for (const Vec2& point : through) finger.moveTo(point, 2);
  finger.upAt(liftAt);
}

// Drops the fruit into the jug and waits until the lid is on and the button takes a press.
inline bool dropFruitAndWaitForTheLid(GameHarness& game, P005_03* scene, const char* fruit) {
  const Vec2 jug = game.worldPoint("food_touch_layer");
  dragFruit(game, fruit, {jug, jug + Vec2(2.f, 0.f)}, jug);
  return game.stepUntil([&] { return scene->getButton()->isEnabled(); }, 6.f);
}

// Holds the button for the seconds (finger 1, so that finger 0 stays free), then lets go unless
// asked to keep holding.
inline void holdButton(GameHarness& game, P005_03* scene, float seconds, bool letGo = true, float dt = 1.f / 60.f) {
  test_support::HeldFinger finger(game, 1);
  finger.down(GameHarness::worldPoint(scene->getButton()), 0);
  game.stepSeconds(seconds, dt);
  if (letGo) {
    finger.up(0);
    game.step(1, dt);
  }
}

// The serving step with its belt taking touches; null when it never got there.
inline P005_04* enterServingStep(GameHarness& game) {
  auto* scene = dynamic_cast<P005_04*>(game.enterScene(GAME_P005_04));
  if (!scene || !game.stepUntil([&] { return scene->getBelt().isBeltTouchAllowed(); }, 5.f)) return nullptr;
  return scene;
}

// Belt cup n (1 to 5) of a belt view.
inline engine::Node* beltCup(P005_04* scene, int view, int n) {
  engine::Node* layer = scene->getBelt().getBeltView(view)->getChildByName("cupLayer");
  return layer ? layer->getChildByName(NumberedText::of("cup_%02d", n)) : nullptr;
}

// Taps belt cup n of the document's own view.
inline void tapBeltCup(GameHarness& game, P005_04* scene, int n) {
  game.tapAt(GameHarness::worldPoint(beltCup(scene, 1, n)));
  game.step();
}

// Lifts belt cup n straight up out of the belt and carries it to the world point, lifting the
// finger there.
inline void liftBeltCupTo(GameHarness& game, P005_04* scene, int n, const Vec2& to) {
  test_support::HeldFinger finger(game);
  finger.down(GameHarness::worldPoint(beltCup(scene, 1, n)));
  finger.moveBy(Vec2(0.f, 30.f), 3);
  finger.moveTo(to, 2);
  finger.moveTo(to + Vec2(0.f, 1.f), 2);
  finger.up();
}

// Presses the Next button once it is up.
inline bool pressNext(GameHarness& game, PBase* scene) {
  if (!game.stepUntil([&] { return scene->nextButton && scene->nextButton->isVisible() && scene->nextButton->isEnabled(); },
                      5.f)) {
    return false;
  }
  game.tapAt(GameHarness::worldPoint(scene->nextButton));
  game.step();
  return true;
}

// From a chosen cup to the ornament board: Next, the pour and the swipe.
inline bool pourAndTopTheDrink(GameHarness& game, P005_04* scene) {
  if (!pressNext(game, scene)) return false;
  VoLayer* jug = scene->getPour().getJug();
  if (!game.stepUntil([&] { return jug->isEnabled(); }, 6.f)) return false;
  const Vec2 area = game.worldPoint("juicer_cup_trigger");
  game.drag({GameHarness::worldPoint(jug), area, area + Vec2(1.f, 0.f)}, 0.2f);
  if (!game.stepUntil([&] { return scene->getPour().isSwipeAllowed(); }, 8.f)) return false;
  const Vec2 top(681.f, 600.f);
  game.drag({top, top + Vec2(0.f, -40.f), top + Vec2(0.f, -80.f), top + Vec2(0.f, -90.f)}, 0.2f);
  return game.stepUntil(
      [&] {
        return scene->getStage() == P005_04::Stage::Ornaments && scene->getOrnaments().getOrnamentBoard()->isEnabled();
      },
      6.f);
}

// Taps item n (1 to 6) of a board's list once the board is in.
inline void tapBoardItem(GameHarness& game, const std::vector<VoSprite*>& items, int n) {
  game.tapAt(GameHarness::worldPoint(items[static_cast<size_t>(n - 1)]));
  game.step();
}

}  // namespace drink_fingers
