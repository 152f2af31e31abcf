/*
 * Follows the chef of the restaurant from the saved choice to the figure at the counter. Each test
 * first writes the settings and save data, and enters the scene afterwards, because the scene
 * decides from them while it is built whether a chef stands there, which one, or whether the
 * player has to choose. The state is then read through look(scene). The last test goes the long
 * way: it enters the hall, taps a head and its confirmation, and waits for the first guest, who is
 * held back until the choice is made.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "RestaurantSupport.h"
#include "document/VoLayerJson.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoSprite.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/P059.h"
#include "scenes/restaurant/UILayer.h"
#include "shell/GameSaveData.h"
#include "support/GLRequirement.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using restaurant_test::drawing;
using restaurant_test::look;
using restaurant_test::enterRestaurant;
using restaurant_test::kIntoHallSeconds;
using restaurant_test::kStreetShownSeconds;
using test_support::GameHarness;

// The choice's delay and its two entrance animations in the placeholder pack.
constexpr float kChoiceOpenSeconds = 1.5f;

engine::UserDefault& settings() { return *engine::UserDefault::getInstance(); }

// The first guest of the visit, wherever it stands: a model that is not a chef.
Model* findGuest(engine::Node* node) {
  // Models numbered below kGirlChef are taken for guests. A chef does not end the search: its
  // children and then its siblings are still looked at, depth first, and null means that no guest
  // is there yet.
  if (auto* model = dynamic_cast<Model*>(node); model && model->getModelNO() < Model::kGirlChef) return model;
  for (engine::Node* child : node->getChildren()) {
    if (Model* found = findGuest(child)) return found;
  }
  return nullptr;
}

// The chef stands where the layout's "role_pos" stands, in the same parent.
void expectChefAtCounter(P051* scene, int modelNO) {
  ASSERT_NE(look(scene).chef(), nullptr);
  EXPECT_EQ(look(scene).chef()->getModelNO(), modelNO);
  engine::Node* place = look(scene).node("role_pos");
  ASSERT_NE(place, nullptr);
  // Positions are relative to the parent, so comparing them below says something only once both
  // nodes are known to share one.
  EXPECT_EQ(look(scene).chef()->getParent(), place->getParent());
  EXPECT_EQ(look(scene).chef()->getPosition(), place->getPosition());
  EXPECT_EQ(look(scene).chef()->getLocalZOrder(), place->getLocalZOrder());
  EXPECT_TRUE(look(scene).node("role_shadow")->isVisible());
  ASSERT_NE(look(scene).portrait(), nullptr);
  EXPECT_TRUE(look(scene).portrait()->isVisible());
  // The portrait must match the figure. Only the end of the picture's path is checked, so its
  // folder does not matter here.
  const char* picture = modelNO == Model::kBoyChef ? "boy.png" : "girl.png";
  EXPECT_NE(std::string(look(scene).portrait()->getSpriteFileName()).find(picture), std::string::npos);
}

int chefsIn(engine::Node* node) {
  // The node itself counts as well, so the whole tree below and including the scene is covered.
  int n = dynamic_cast<Chef*>(node) ? 1 : 0;
  for (engine::Node* child : node->getChildren()) n += chefsIn(child);
  return n;
}

// In npcSelected 1 is the boy and 2 the girl; a last visit of -1 means that nothing was switched.
// With 1 chosen and 2 from the last visit, the girl stands there on entering and the boy has taken
// her place half a second later.
TEST(RestaurantChef, AChosenChefStandsAtTheCounterAtOnceAndASwitchedOneIsReplacedAfterTheEntrance) {
  struct Case {
    const char* what;
    int chosen;
    int lastVisit;  // PreNpcSelectedIdx
    int first;
    int after;
  };
  const Case cases[] = {
      {"the boy", 1, -1, Model::kBoyChef, Model::kBoyChef},
      {"the girl", 2, -1, Model::kGirlChef, Model::kGirlChef},
      {"switched to the boy", 1, 2, Model::kGirlChef, Model::kBoyChef},
      {"switched to the girl", 2, 1, Model::kBoyChef, Model::kGirlChef},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness game;
    // Both values must be in place before the scene is entered, since the first chef is already
    // standing when enterRestaurant() returns.
    settings().setIntegerForKey("npcSelected", c.chosen);
    GameSaveData::getInstance()->setPreNpcSelectedIdx(c.lastVisit);
    P051* scene = enterRestaurant(game);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(look(scene).chefChoice(), nullptr);
    expectChefAtCounter(scene, c.first);
    // The remembered chef is used up on entering, so the replacement is not repeated on the next
    // visit.
    EXPECT_EQ(GameSaveData::getInstance()->getPreNpcSelectedIdx(), -1);
    ASSERT_NE(look(scene).display(), nullptr);
    EXPECT_EQ(look(scene).display()->getParent(), scene);
    game.stepSeconds(0.5f);
    expectChefAtCounter(scene, c.after);
    // The replaced chef must be gone from the scene, not just hidden behind the new one.
    EXPECT_EQ(chefsIn(scene), 1);
  }
}

TEST(RestaurantChef, WithNewsOfTheChefItShowsItsFaceBubble) {
  GameHarness game;
  settings().setIntegerForKey("npcSelected", 1);
  settings().setBoolForKey("isRoleUpdate", true);
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(look(scene).chef(), nullptr);
  EXPECT_NE(look(scene).chef()->getBubble(), nullptr);
}

// Without role_pos there is no place for the figure. The missing node is named in the log, and the
// way from the street into the hall still has to work.
TEST(RestaurantChef, ALayoutWithoutTheCounterIsLoggedAndTheVisitRunsWithoutAChef) {
  GameHarness game;
  restaurant_test::presetChefAndNobodyToCome();
  ASSERT_TRUE(game.useEditedDocument(P051::kLayoutDocument, [](nlohmann::json& document) {
    ASSERT_GE(GameHarness::removeDocumentNode(document, "role_pos"), 1);
  }));
  test_support::LogCapture log;
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(look(scene).chef(), nullptr);
  EXPECT_GE(log.count("\"role_pos\""), 1);
  restaurant_test::pressStartIntoHall(game);
  EXPECT_EQ(look(scene).view(), P051::kHall);
}

// The heads of the choice take a touch only on their drawn pixels, so this visit is drawn.
TEST(RestaurantChefChoice, TheFirstVisitAsksForAChefWhoseChoicePlacesItAndLetsTheFirstGuestCome) {
  GameHarness game(drawing());
  POMEL_REQUIRE_GL(game.hasGraphics());
  engine::Random::scriptRand({});
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(look(scene).chef(), nullptr);
  ASSERT_NE(look(scene).chefChoice(), nullptr);
  // On the street the choice already exists but stays hidden, and so does the portrait, as there
  // is no chef to show yet.
  EXPECT_FALSE(look(scene).chefChoice()->isVisible());
  ASSERT_NE(look(scene).portrait(), nullptr);
  EXPECT_FALSE(look(scene).portrait()->isVisible());

  game.stepSeconds(kStreetShownSeconds);
  game.tapNode("startButton");
  game.stepSeconds(kIntoHallSeconds);
  EXPECT_EQ(look(scene).view(), P051::kHall);
  EXPECT_TRUE(look(scene).chefChoice()->isVisible());
  // With the choice still open no guest may be present or on the way.
  EXPECT_EQ(findGuest(scene), nullptr);
  EXPECT_FALSE(look(scene).guestOnTheWay());

  game.stepSeconds(kChoiceOpenSeconds);
  P059* choice = look(scene).chefChoice();
  // A head is first selected by its frame and then confirmed by its own button, with half a second
  // between for the selection to show.
  game.tapAt(GameHarness::worldPoint(choice->getFrameBack("girl")));
  game.stepSeconds(0.5f);
  // Cleared just before the confirmation, so a greeting found below was asked for after it.
  game.clearAsked();
  game.tapAt(GameHarness::worldPoint(choice->getOk("girl")));
  // Waits for the chef instead of a fixed time, and gives up after three seconds.
  ASSERT_TRUE(game.stepUntil([scene] { return look(scene).chef() != nullptr; }, 3.f));
  EXPECT_EQ(game.savedInt("npcSelected", -1), 2);
  EXPECT_FALSE(choice->isVisible());
  expectChefAtCounter(scene, Model::kGirlChef);
  EXPECT_FALSE(look(scene).chefNotChosen());
  EXPECT_TRUE(game.wasSoundAsked("Dazer:hello"));
  ASSERT_NE(look(scene).display(), nullptr);
  EXPECT_TRUE(look(scene).display()->isVisible());
  // The first guest is on its way now.
  EXPECT_TRUE(game.stepUntil([scene] { return findGuest(scene) != nullptr; }, 10.f));
}

}  // namespace
