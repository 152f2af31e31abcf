#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/VoSkeletonAnimation.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "scenes/dishes/CookingStep.h"
#include "framework/VoScrollLayer.h"
#include "platform/NumberedText.h"
#include "scenes/dishes/P009_01.h"
#include "scenes/dishes/P009_02.h"
#include "scenes/dishes/P009_03.h"
#include "scenes/dishes/WokFrying.h"
#include "support/GameHarness.h"
#include "support/HeldFinger.h"

// A finger that plays the onion soup the way a child does: the knife's taps; the burner, the oil,
// the onion, the turner's strokes, the shakers, a pot and the spoon; the bread, the toppings and
// the cheese. For the steps' own tests and for the whole soup.
class SoupFingers {
 public:
  using Vec2 = engine::Vec2;
  using Stage = P009_02::Stage;

  explicit SoupFingers(test_support::GameHarness& harness) : game(harness) {}

  static Vec2 world(engine::Node* node) { return CookingStep::worldPositionOf(node); }

  // ----- the knife -----
  // Taps the knife once it is ready, the taps `pause` seconds apart, until the onion is cut.
  void slice(P009_01* scene, float pause = 0.f) {
    ASSERT_TRUE(game.stepUntil([&] { return scene->getKnife()->isEnabled(); }, 10.f));
    for (int n = 0; n < P009_01::kCuts; ++n) {
      if (n > 0 && pause > 0.f) game.stepSeconds(pause);
      const int before = scene->getCutCount();
      game.tapAt(test_support::GameHarness::worldPoint(scene->getKnife()));
      ASSERT_TRUE(game.stepUntil([&] { return scene->getCutCount() > before; }, 1.f));
    }
  }

  // ----- dragging onto the bowl -----
  // Down on the node, a first move, then to the point twice (a move is judged where the node
  // stood before it) and up there.
  void dragTo(engine::Node* node, const Vec2& to, const Vec2& firstMove = Vec2(-20.f, 0.f)) {
    test_support::HeldFinger finger(game);
    finger.down(test_support::GameHarness::worldPoint(node));
    finger.moveBy(firstMove);
    finger.moveTo(to);
    finger.moveTo(to);
    finger.up();
  }
  // Piece n (1 to 5) of the plate (0 to 9) in the topping list.
  VoLayer* piece(P009_03* scene, int plate, int n) {
    engine::Node* item = game.findNode(NumberedText::of("plate%02d", plate + 1), scene->getList());
    return dynamic_cast<VoLayer*>(game.findNode(NumberedText::of("food%02d", n), item));
  }
  void layBread(P009_03* scene) {
    VoLayer* layer = scene->getBreadLayer();
    ASSERT_TRUE(game.stepUntil(
        [&] { return layer->isEnabled() && layer->getPosition().distance(layer->getSavedPosition()) < 1.f; }, 3.f));
    for (int n = 0; n < P009_03::kBreadSlices; ++n) {
      ASSERT_TRUE(game.stepUntil([&] { return scene->getBread(n)->isEnabled(); }, 3.f));
      dragTo(scene->getBread(n), world(scene->getTarget()));
      game.stepSeconds(0.2f);
    }
    ASSERT_EQ(scene->getStage(), P009_03::Stage::Toppings);
    // The board slides in and its list runs through its range.
    ASSERT_TRUE(game.stepUntil([&] { return scene->getBoard()->isEnabled(); }, 3.f));
    game.stepSeconds(0.8f);
  }
  // One piece of each (plate, piece) onto the bowl.
  void layToppings(P009_03* scene, const std::vector<std::pair<int, int>>& picks) {
    for (const auto& [plate, n] : picks) {
      dragTo(piece(scene, plate, n), world(scene->getTarget()));
      game.stepSeconds(0.3f);
    }
  }
  void layCheese(P009_03* scene) {
    ASSERT_TRUE(game.stepUntil([&] { return scene->getCheese()->isEnabled(); }, 3.f));
    dragTo(scene->getCheese(), world(scene->getTarget()));
    ASSERT_EQ(scene->getStage(), P009_03::Stage::Finished);
  }

  // Waits on the entered step until its burner can be switched on; null when it cannot.
  P009_02* waitForBurner(P009_02* scene) {
    VoSprite* off = scene ? scene->getWok().getButtonOff() : nullptr;
    if (!off || !game.stepUntil([&] { return off->isEnabled(); }, 3.f)) return nullptr;
    return scene;
  }

  void burnerAndOil(P009_02* scene) {
    WokFrying& wok = scene->getWok();
    game.tapAt(test_support::GameHarness::worldPoint(wok.getButtonOff()));
    ASSERT_TRUE(game.stepUntil([&] { return wok.getBottleLayer()->isEnabled(); }, 3.f));
    game.drag({test_support::GameHarness::worldPoint(wok.getBottleLayer()), world(wok.getGlow()) + Vec2(120.f, 0.f)},
              0.3f);
    ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == Stage::Onion; }, 3.f));
  }

  // Waits for the onion board and drops the onion with the finger at the point.
  void dropOnion(P009_02* scene, const Vec2& at) {
    VoLayer* board = scene->getOnionBoard();
    ASSERT_TRUE(game.stepUntil(
        [&] { return board->isEnabled() && board->getPosition().distance(board->getSavedPosition()) < 1.f; }, 4.f));
    test_support::HeldFinger finger(game);
    finger.down(test_support::GameHarness::worldPoint(scene->getOnion()));
    finger.moveBy(Vec2(10.f, 10.f));
    finger.moveTo(at);
    finger.up();
  }

  // Fries until the turner's eleventh stroke has been let go, `framesPerMove` frames a move.
  // Whether the seasoning came.
  bool fry(P009_02* scene, int framesPerMove = 1) {
    WokFrying& wok = scene->getWok();
    VoSprite* turner = wok.getSpatula();
    if (!game.stepUntil([&] { return turner->isEnabled() && !turner->isTouching(); }, 4.f)) return false;
    const Vec2 glow = world(wok.getGlow());
    const Vec2 reach = wok.getBladePoint()->getPositionWorld() - turner->getPositionWorld();
    test_support::HeldFinger finger(game);
    finger.down(turner->getPositionWorld());
    // Back and forth through the middle, where the pieces lie, 300 points a move.
    for (int move = 0; move < 400 && turner->isTouching(); ++move) {
      finger.moveTo(glow + Vec2(move % 2 == 0 ? -150.f : 150.f, 0.f) - reach, framesPerMove);
    }
    // The eleventh stroke ended the touch; the finger comes up as well.
    finger.up(2);
    return game.stepUntil([&] { return scene->getStage() == Stage::Seasoning; }, 1.f);
  }

  // Shakes the salt over the wok until the next button comes, lets go and presses it.
  void seasonAndGoOn(P009_02* scene) {
    ASSERT_TRUE(game.stepUntil([&] { return scene->getSeasoningBoard()->isEnabled(); }, 3.f));
    auto* salt = dynamic_cast<VoLayer*>(game.findNode("layer_salt", scene->getSeasoningBoard()));
    test_support::HeldFinger finger(game);
    finger.lift(world(salt) + Vec2(40.f, 70.f), Vec2(-30.f, 0.f));
    engine::Node* point = game.findNode("collision_pos", salt);
    const Vec2 glow = world(scene->getGlow());
    for (int k = 0; k < 8 && scene->getSeasoning().getProgress() < 100.f; ++k) {
      finger.moveBy(glow + Vec2(-90.f + 30.f * static_cast<float>(k), 0.f) - world(point));
      finger.moveBy(Vec2(20.f, 0.f), 0);
      game.stepSeconds(0.8f);
    }
    finger.up();
    ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton->isEnabled(); }, 3.f));
    game.tapAt(test_support::GameHarness::worldPoint(scene->nextButton));
    game.step();
    ASSERT_EQ(scene->getStage(), Stage::Pot);
  }

  // Takes the pot, holds its test point over the soup until the pour has ended.
  void pourPot(P009_02* scene, int pot) {
    ASSERT_TRUE(game.stepUntil([&] { return scene->getPotBoard()->isEnabled(); }, 4.f));
    auto* skeleton = dynamic_cast<VoSkeletonAnimation*>(scene->getPot(pot)->getChildByName("ani_ware"));
    test_support::HeldFinger finger(game);
    finger.lift(test_support::GameHarness::worldPoint(skeleton), Vec2(-20.f, 0.f), 0.2f);
    const Vec2 test = skeleton->convertToWorldSpace(skeleton->getChildByName("touch")->getPosition());
    finger.moveBy(world(scene->getSoupFace()) - test);
    finger.moveBy(Vec2());
    finger.up();
    ASSERT_TRUE(game.stepUntil([&] { return scene->getStage() == Stage::Stirring; }, 5.f));
  }

  // Stirs back and forth, `framesPerMove` frames a move, until the step is done.
  void stir(P009_02* scene, int framesPerMove = 1) {
    VoSprite* spoon = scene->getSpoon();
    ASSERT_TRUE(game.stepUntil([&] { return spoon->isEnabled(); }, 2.f));
    auto around = [&](float degrees) {
      const float r = degrees * 3.14159265f / 180.f;
      return world(scene->getSoupFace()) + Vec2(150.f * std::cos(r), 150.f * std::sin(r));
    };
    test_support::HeldFinger finger(game);
    finger.down(test_support::GameHarness::worldPoint(spoon));
    for (int k = 0; k < 200 && scene->getStage() == Stage::Stirring; ++k) {
      finger.moveTo(around(k % 2 == 0 ? 20.f : 340.f), framesPerMove);
    }
    // The last turn ended the touch; the finger comes up as well.
    finger.up();
    ASSERT_EQ(scene->getStage(), Stage::Done);
  }

  test_support::GameHarness& game;
};
