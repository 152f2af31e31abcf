/*
 * Runs the GAME_TEST room in the game harness and checks what it builds, which body a touched
 * picker item makes, and when a dropped item changes the target's picture. The fixture's helpers
 * enter the room, hold its target in place and look up picker items and bodies, so the tests act
 * on the live scene. Where a touch draws random numbers, the draws are scripted just before it.
 * TearDown then hands over an empty script, so that unused draws do not carry into the next test.
 */
#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_shape.h>

#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/platform/Random.h"
#include "framework/VoScrollItem.h"
#include "framework/VoScrollLayer.h"
#include "framework/VoSprite.h"
#include "framework/VoVScrollLayer.h"
#include "gameplay/ScrollItem.h"
#include "gameplay/ScrollLayer.h"
#include "gameplay/SimpleBox2d.h"
#include "scenes/records/P100.h"
#include "scenes/restaurant/Chef.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using test_support::GameHarness;
using test_support::LogCapture;

namespace {

class P100Test : public ::testing::Test {
 protected:
  void TearDown() override { engine::Random::scriptRand({}); }

  // Gives null when the running scene is not a P100, and then skips the wait. Callers assert on
  // the result before they use it.
  P100* enter() {
    auto* scene = dynamic_cast<P100*>(game.enterScene(GAME_TEST));
    // The picker slides in.
    if (scene) game.stepSeconds(1.5f);
    return scene;
  }
  // The world has no ground, so the target falls away at once; a world without gravity keeps it
  // in the middle for a drop.
  static void holdTargetStill(P100* scene) {
    scene->getWorld()->setBox2dGravity(b2Vec2(0.f, 0.f));
    auto* body = static_cast<b2Body*>(scene->getTarget()->getUserData());
    // Body positions are in world units of 32 points each, so 681.5 / 32 is about 21.3 and 384 /
    // 32 is 12.
    body->SetTransform(b2Vec2(681.5f / 32.f, 384.f / 32.f), 0.f);
    // The target has been falling since the room was entered. Turning gravity off does not take
    // away the speed it gained, so without this it would keep drifting out of the drop's path.
    body->SetLinearVelocity(b2Vec2(0.f, 0.f));
  }
  // The picker item at a place of its list.
  ScrollItem* pickerItem(P100* scene, int index) const {
    // A picker that is not there, an index past the end and an item without content all give null,
    // which the tests check for.
    VoScrollLayer* list = scene->getPicker() ? scene->getPicker()->getScrollList() : nullptr;
    if (!list || index >= list->getItemCount()) return nullptr;
    VoBase* content = list->getItem(index)->getContentBase();
    return dynamic_cast<ScrollItem*>(content ? content->nodeInstance() : nullptr);
  }
  // The sprites with bodies that the room holds, in the order they came.
  static std::vector<VoSprite*> bodies(P100* scene) {
    std::vector<VoSprite*> found;
    for (engine::Node* child : scene->getChildren()) {
      auto* sprite = dynamic_cast<VoSprite*>(child);
      // The target carries a body too, so it is left out by pointer. Sprites without user data
      // have no body and are skipped.
      if (sprite && sprite != scene->getTarget() && sprite->getUserData()) found.push_back(sprite);
    }
    return found;
  }

  // gtest builds a new fixture for each test, so every test gets its own harness.
  GameHarness game;
};

TEST_F(P100Test, TheRoomShowsItsPickerTargetLabelsAndBothChefsWithNoDocumentOfItsOwn) {
  LogCapture log;
  // Enters without the helper, because the target's x is checked before the 1.5 second wait.
  auto* scene = dynamic_cast<P100*>(game.enterScene(GAME_TEST));
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->getTarget(), nullptr);
  EXPECT_NEAR(scene->getTarget()->getPositionX(), 681.5f, 0.01f);
  game.stepSeconds(1.5f);
  EXPECT_EQ(scene->sceneJson, nullptr);
  ASSERT_NE(scene->getPicker(), nullptr);
  EXPECT_TRUE(scene->getPicker()->getScrollIsShowed());
  EXPECT_EQ(scene->getPicker()->getScrollList()->getItemCount(), P100::kPickerItems);
  ASSERT_NE(scene->getWorld(), nullptr);
  EXPECT_EQ(scene->getWorld()->getBodyGround(), nullptr);
  EXPECT_NE(scene->getTarget()->getUserData(), nullptr);
  int chefs = 0;
  for (engine::Node* child : scene->getChildren()) {
    if (auto* chef = dynamic_cast<Chef*>(child)) {
      ++chefs;
      EXPECT_FLOAT_EQ(chef->getScale(), 0.4f);
    }
  }
  EXPECT_EQ(chefs, 2);
  EXPECT_NE(game.findNode("perfect"), nullptr);
  EXPECT_GE(log.count("test"), 1);
}

TEST_F(P100Test, TwoSeparateDrawsMakeABoxACircleOrAStaticShapeBody) {
  struct Case {
    std::vector<int> draws;
    b2BodyType type;
    b2Shape::Type shape;
  };
  // A first draw of 2 or 5 gives a dynamic polygon. After a 0 or 1 the second draw decides: 1 or 4
  // gives a dynamic circle, 0 or 2 a static polygon.
  const Case cases[] = {{{2}, b2_dynamicBody, b2Shape::e_polygon},
                        {{5}, b2_dynamicBody, b2Shape::e_polygon},
                        {{0, 1}, b2_dynamicBody, b2Shape::e_circle},
                        {{1, 4}, b2_dynamicBody, b2Shape::e_circle},
                        {{0, 0}, b2_staticBody, b2Shape::e_polygon},
                        {{1, 2}, b2_staticBody, b2Shape::e_polygon}};
  P100* scene = enter();
  ASSERT_NE(scene, nullptr);
  ScrollItem* item = pickerItem(scene, 1);
  ASSERT_NE(item, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first draw " << c.draws[0]);
    // All cases share one room and their bodies pile up, so each case compares with the count from
    // just before its touch.
    const size_t before = bodies(scene).size();
    engine::Random::scriptRand(c.draws);
    EXPECT_TRUE(scene->onItemTouchBegin(item, nullptr));
    const std::vector<VoSprite*> made = bodies(scene);
    ASSERT_EQ(made.size(), before + 1);
    // The list keeps the order of the room's children, so the new sprite is the last one.
    VoSprite* sprite = made.back();
    EXPECT_STREQ(sprite->getSpriteFileName(), item->getItemIconSprite()->getSpriteFileName());
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(681.5f, 384.f));
    auto* body = static_cast<b2Body*>(sprite->getUserData());
    EXPECT_EQ(body->GetType(), c.type);
    ASSERT_NE(body->GetFixtureList(), nullptr);
    EXPECT_EQ(body->GetFixtureList()->GetType(), c.shape);
    EXPECT_FALSE(scene->isHit());
  }
}

TEST_F(P100Test, AnItemDroppedOnTheTargetGivesItItsPictureAndOneDroppedElsewhereLeavesIt) {
  for (bool onTarget : {false, true}) {
    SCOPED_TRACE(onTarget);
    P100* scene = enter();
    ASSERT_NE(scene, nullptr);
    holdTargetStill(scene);
    // Gives the room a frame with the moved body before the target's world point is read for the
    // path.
    game.step();
    ScrollItem* item = pickerItem(scene, 2);
    ASSERT_NE(item, nullptr);
    // Both names are copied before the drag, since a hit replaces the target's picture.
    const std::string icon = item->getItemIconSprite()->getSpriteFileName();
    const std::string before = scene->getTarget()->getSpriteFileName();
    const engine::Vec2 from = GameHarness::worldPoint(item->getItemIconSprite());
    const engine::Vec2 out = from + engine::Vec2(-60.f, 0.f);
    // Elsewhere goes round the target: a touch on the way counts as a hit.
    const std::vector<engine::Vec2> path =
        onTarget ? std::vector<engine::Vec2>{from, from + engine::Vec2(-20.f, 0.f), out, (out + GameHarness::worldPoint(scene->getTarget())) * 0.5f,
                                             GameHarness::worldPoint(scene->getTarget())}
                 : std::vector<engine::Vec2>{from, from + engine::Vec2(-20.f, 0.f), out, engine::Vec2(out.x, 650.f),
                                             engine::Vec2(700.f, 650.f), engine::Vec2(200.f, 650.f)};
    // Both paths first pull the icon 60 points left, out of the list. The miss then travels at y
    // 650, which is 266 above the height where the target is held.
    game.drag(path, 0.5f);
    game.stepSeconds(0.5f);
    // The hit flag must be down again after either drop, including the one that landed.
    EXPECT_FALSE(scene->isHit());
    EXPECT_EQ(scene->getTarget()->getSpriteFileName(), onTarget ? icon : before);
  }
}

TEST_F(P100Test, TheRoomBuildsAndPlaysWithItsResourcesDamaged) {
  // The files are replaced before the room is entered, so that building it meets the damaged text.
  for (const char* file : {P100::kTargetPicture, P100::kShapeFile, ScrollLayer::kBackgroundFile, "game/skeleton/MC/MC.json"}) {
    ASSERT_TRUE(game.useFileText(file, "not what it should be"));
  }
  LogCapture log;
  P100* scene = enter();
  ASSERT_NE(scene, nullptr);
  // Two chefs share the damaged skeleton file, hence at least two lines.
  EXPECT_GE(log.count("cannot build its skeleton"), 2);
  // A body from a shape file that cannot be read has no fixtures, and the room goes on.
  if (ScrollItem* item = pickerItem(scene, 1)) {
    // Draws 0 and 0 choose the static polygon, as in the table of draws above.
    engine::Random::scriptRand({0, 0});
    EXPECT_TRUE(scene->onItemTouchBegin(item, nullptr));
  }
  // Handlers on nothing do nothing.
  EXPECT_TRUE(scene->onItemTouchBegin(nullptr, nullptr));
  EXPECT_TRUE(scene->onItemTouchMove(nullptr, nullptr));
  scene->onItemTouchEnd(nullptr, nullptr);
  game.stepSeconds(0.5f);
  EXPECT_EQ(game.runningGameNumber(), GAME_TEST);
}

}  // namespace
