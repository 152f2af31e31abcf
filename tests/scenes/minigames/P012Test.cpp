#include "scenes/minigames/P012.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Random.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/SimpleBox2d.h"
#include "MiniGameSupport.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

using engine::Vec2;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;
using namespace minigame_test;

namespace {

constexpr float kMetre = 32.f;

std::string numbered(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof(text), format, n);
  return text;
}

// ----- the rules -----

TEST(P012Rules, TheSecondFloorKeepsItsOwnKeysAndSeatsAndEveryOtherFloorPlaysAsTheThird) {
  const struct {
    int floor;
    int stored;
    int seat;
  } cases[] = {{2, 2, 0}, {3, 3, 2}, {1, 3, 2}, {-1, 3, 2}, {0, 3, 2}, {9, 3, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(P012::storedFloor(c.floor), c.stored) << c.floor;
    EXPECT_EQ(P012::firstSeat(c.floor), c.seat) << c.floor;
  }
}

TEST(P012Rules, EachCrumbHasTheShapeOfItsTag) {
  const int shapes[] = {1, 2, 3, 4, 5, 6, 7, 8, 2, 6, 4, 7, 1, 2, 2, 6, 5, 5, 3, 6};
  for (int tag = 0; tag < 20; ++tag) EXPECT_EQ(P012::crumbShape(tag), shapes[tag]) << tag;
  EXPECT_EQ(P012::crumbShape(-1), 1);
  EXPECT_EQ(P012::crumbShape(20), 1);
}

TEST(P012Rules, TheClothLooksDirtierWithEveryCrumbGoneAndFullyDirtyWithTheLast) {
  const int opacity[] = {0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255};
  for (int gone = 0; gone <= 10; ++gone) EXPECT_EQ(P012::dirtyOpacity(10 - gone), opacity[gone]) << gone;
}

// ----- the scene -----

class P012Play : public ::testing::Test {
 public:
  P012* enter(int room = 3) {
    save()->setRoomIdxIntoGame(room);
    scene = dynamic_cast<P012*>(game.enterScene(GAME_P012));
    return scene;
  }
  bool waitFor(P012::Stage stage, float timeout = 10.f) {
    return game.stepUntil([&] { return scene->getStage() == stage; }, timeout);
  }
  engine::Node* child(engine::Node* parent, const std::string& name) { return parent->getChildByName(name); }

  // ----- dirty plates -----
  bool platesReady() {
    return game.stepUntil([&] { return !scene->getDirtyPlates().empty() && scene->getDirtyPlates().front()->isEnabled(); }, 5.f);
  }
  void dragPlateTo(VoLayer* plate, const Vec2& to) {
    const Vec2 from = GameHarness::worldPoint(plate);
    dragThrough(game, from, line(from, to, 10));
    game.stepSeconds(0.4f);
  }
  Vec2 boxCentre() { return GameHarness::worldPoint(scene->getWareBox()); }
  void boxBothPlates() {
    ASSERT_TRUE(platesReady());
    while (!scene->getDirtyPlates().empty()) {
      VoLayer* plate = scene->getDirtyPlates().front();
      ASSERT_TRUE(game.stepUntil([&] { return plate->isEnabled(); }, 2.f));
      dragPlateTo(plate, boxCentre());
    }
  }

  // ----- wiping -----
  bool clothReady() {
    return game.stepUntil([&] { return scene->getWipingCloth()->isEnabled(); }, 5.f);
  }
  b2Body* bodyOf(engine::Node* node) { return static_cast<b2Body*>(node->getUserData()); }
  // Puts the crumb's body beyond the left edge; the next frame takes it off the table.
  void throwOff(VoSprite* crumb) {
    b2Body* body = bodyOf(crumb);
    ASSERT_NE(body, nullptr);
    body->SetTransform(b2Vec2(-100.f / kMetre, body->GetPosition().y), 0.f);
  }
  void wipeEveryCrumb() {
    ASSERT_TRUE(clothReady());
    const std::vector<VoSprite*> crumbs = scene->getCrumbs();
    for (VoSprite* crumb : crumbs) throwOff(crumb);
    // The list is walked by index while it closes up: half of what is off goes each frame.
    game.step(5);
    ASSERT_TRUE(scene->getCrumbs().empty());
  }

  // ----- side boards -----
  VoSprite* boardItem(const std::vector<VoSprite*>& items, int number) {
    for (VoSprite* item : items) {
      if (item->getTag() == number - 1) return item;
    }
    return nullptr;
  }
  bool boardReady(VoLayer* board) {
    return game.stepUntil([&] { return board->isEnabled(); }, 5.f);
  }
  // Out of its list to the left, then along to the world point, and let go there.
  void dragOutTo(VoSprite* item, const Vec2& to) {
    const Vec2 from = GameHarness::worldPoint(item);
    const Vec2 out = from - Vec2(40.f, 0.f);
    std::vector<Vec2> path = line(from, out, 4);
    for (const Vec2& p : line(out, to, 10)) path.push_back(p);
    dragThrough(game, from, path);
    game.stepSeconds(0.3f);
  }
  void chooseCloth(int number) {
    game.tapAt(GameHarness::worldPoint(boardItem(scene->getClothItems(), number)));
    game.stepSeconds(0.3f);
  }
  void pressNext() {
    ASSERT_TRUE(game.stepUntil([&] { return scene->nextButton && scene->nextButton->isEnabled(); }, 3.f));
    game.tapAt(GameHarness::worldPoint(scene->nextButton));
    game.step();
  }
  engine::Node* setting(int s) { return game.findNode(numbered("layer_plate%02d", s)); }
  VoSprite* outline(int s, const char* name) { return dynamic_cast<VoSprite*>(child(setting(s), name)); }
  void layPlate(int number, int s) {
    VoSprite* item = boardItem(scene->getPlateItems(), number);
    ASSERT_TRUE(game.stepUntil([&] { return item->isEnabled() && item->isVisible(); }, 3.f));
    dragOutTo(item, anchorInWorld(outline(s, "plate")));
  }
  // The names of a setting's children that are laid plates.
  std::vector<std::string> platesOn(int s) {
    std::vector<std::string> names;
    for (engine::Node* node : setting(s)->getChildren()) {
      if (node->getName().size() == 2) names.push_back(node->getName());
    }
    return names;
  }

  // ----- cutlery -----
  VoSprite* tool(const char* name) { return dynamic_cast<VoSprite*>(child(scene->getIronPlate(), name)); }
  bool ironPlateReady() {
    VoLayer* plate = scene->getIronPlate();
    return game.stepUntil(
        [&] {
          return plate->isEnabled() && plate->getNumberOfRunningActions() == 0 &&
                 plate->getPosition() == plate->getSavedPosition();
        },
        5.f);
  }
  void dragToolTo(VoSprite* piece, const Vec2& to) {
    const Vec2 from = GameHarness::worldPoint(piece);
    dragThrough(game, from, line(from, to, 10));
    game.stepSeconds(0.3f);
  }

  // Everything up to the plates on the table: both boxed, the crumbs gone, cloth `cloth` tapped.
  void playToThePlates(int cloth) {
    boxBothPlates();
    ASSERT_EQ(scene->getStage(), P012::Stage::Wiping);
    wipeEveryCrumb();
    ASSERT_EQ(scene->getStage(), P012::Stage::TableCloth);
    ASSERT_TRUE(boardReady(scene->getClothBoard()));
    chooseCloth(cloth);
    pressNext();
    ASSERT_EQ(scene->getStage(), P012::Stage::Plates);
    ASSERT_TRUE(boardReady(scene->getPlateBoard()));
  }
  void playToTheCutlery(int cloth, int firstPlate, int secondPlate) {
    playToThePlates(cloth);
    layPlate(firstPlate, 1);
    layPlate(secondPlate, 2);
    pressNext();
    ASSERT_EQ(scene->getStage(), P012::Stage::FirstCutlery);
    ASSERT_TRUE(ironPlateReady());
  }
  // Knife, fork and spoon onto the first setting that still has their outline.
  void layThreeTools() {
    for (const char* name : {"knife", "fork", "spoon_32"}) {
      VoSprite* piece = tool(name);
      const char* line = piece->getUserTag() == 1 ? "knife_line" : piece->getUserTag() == 2 ? "fork_line" : "spoon_line";
      VoSprite* target = nullptr;
      for (int s = 1; s <= 2 && !target; ++s) {
        VoSprite* o = outline(s, line);
        if (std::count(scene->getOutlines().begin(), scene->getOutlines().end(), o)) target = o;
      }
      ASSERT_NE(target, nullptr) << name;
      dragToolTo(piece, anchorInWorld(target));
    }
  }

  GameHarness game{restaurant_test::drawing()};
  P012* scene = nullptr;
};

class P012Test : public P012Play {
 public:
  ScopedSceneRegistration restaurant{GAME_P051, &StandInScene<GAME_P051>::create, &StandInScene<GAME_P051>::preload};
};

TEST_F(P012Test, Smoke) {
  test_support::LogCapture log;
  ASSERT_NE(enter(), nullptr);
  EXPECT_EQ(scene->getCrumbs().size(), 10u);
  EXPECT_EQ(scene->getClothItems().size(), 6u);
  EXPECT_EQ(scene->getPlateItems().size(), 6u);
  EXPECT_EQ(scene->getOutlines().size(), 8u);
  EXPECT_EQ(scene->getTools().size(), 3u);
  EXPECT_EQ(log.count("P012"), 0);
  EXPECT_EQ(log.count("CookingStep"), 0);
}

TEST_F(P012Test, Whole) {
  test_support::LogCapture log;
  ASSERT_NE(enter(), nullptr);
  playToTheCutlery(4, 3, 5);
  layThreeTools();
  ASSERT_TRUE(waitFor(P012::Stage::LastCutlery, 2.f));
  ASSERT_TRUE(ironPlateReady());
  layThreeTools();
  ASSERT_TRUE(game.stepUntil([&] { return save()->getIsMiniGameDone(); }, 3.f));
  EXPECT_EQ(game.savedInt("deskCloth03"), 4);
  EXPECT_EQ(save()->getUsedPlateByIdx(2), 3);
  EXPECT_EQ(save()->getUsedPlateByIdx(3), 5);
  ASSERT_NE(game.waitForScene(GAME_P051, 10.f), nullptr);
  EXPECT_EQ(log.count("P012"), 0);
}

}  // namespace
