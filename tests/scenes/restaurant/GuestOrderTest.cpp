// A seated guest's order and what follows it: the order card, the hand-over to the kitchen, the
// dish served on the return, the way out, and one whole loop through a real dish.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "document/VoLayerJson.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/platform/Random.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoLayer.h"
#include "platform/JavaBridge.h"
#include "RestaurantPlaythrough.h"
#include "RestaurantSupport.h"
#include "scenes/restaurant/Chef.h"
#include "scenes/restaurant/HeartLevel.h"
#include "scenes/restaurant/Model.h"
#include "scenes/restaurant/P051.h"
#include "scenes/restaurant/ReadyLayer.h"
#include "scenes/restaurant/ThinkBubble.h"
#include "scenes/restaurant/UILayer.h"
#include "shell/Food.h"
#include "shell/GameSaveData.h"
#include "shell/Loading.h"
#include "shell/PBase.h"
#include "shell/PopDialog.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using restaurant_test::enterRestaurant;
using restaurant_test::GuestRoadTest;
using restaurant_test::Road;
using restaurant_test::look;
using test_support::GameHarness;
using test_support::ScopedSceneRegistration;
using test_support::StandInScene;

// What a test writes here before enterRestaurant() is what the scene finds on entering, and what
// the scene writes can be read back the same way.
GameSaveData& save() { return *GameSaveData::getInstance(); }

// ----- the order card -----

class OrderCardRoadTest : public GuestRoadTest {
 protected:
  void SetUp() override {
    // The sister wishes for the salad on seat 1; the view opens on the second floor.
    save().setGuestEat({-1, 4, -1, -1});
    // Both lists are indexed by seat, with -1 for nobody or nothing. Guest 4 sits on seat 1 and
    // wishes for dish 0.
    save().setGuestWanted({-1, 0, -1, -1});
    save().setRoomIdxIntoGame(P051::kSecondFloor);
  }
  P051* openCard() {
    P051* scene = enterRestaurant(game);
    if (!scene) return nullptr;
    // Entering is itself a scene change, so it is cleared away and scenesAsked() lists only what
    // the card leads to.
    game.clearAsked();
    guest = road.guestModel(4);
    EXPECT_NE(guest, nullptr);
    road.tapBubble(guest);
    game.stepSeconds(0.6f);
    return scene;
  }
  Model* guest = nullptr;
  ScopedSceneRegistration salad{GAME_P001, &StandInScene<GAME_P001>::create, &StandInScene<GAME_P001>::preload};
};

TEST_F(OrderCardRoadTest, ClosingTheCardBringsTheWishBack) {
  P051* scene = openCard();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(look(scene).orderCard(), nullptr);
  EXPECT_TRUE(look(scene).orderCard()->isVisible());
  EXPECT_EQ(look(scene).orderCard()->getDish(), 0);
  EXPECT_TRUE(look(scene).orderCard()->isOnLeft());
  // The tap on the bubble moves the guest from Wishing to Ordering. Closing the card takes it back
  // to Wishing, and only cooking leads on to HandedOver.
  EXPECT_EQ(guest->getPhase(), GuestPhase::Ordering);
  // The second floor makes room on the right of the card.
  EXPECT_FLOAT_EQ(look(scene).node("floor2Layer")->getPositionX(), ReadyLayer::kFloorXBesideLeftCard);
  road.tapOnCard(scene, "close_btn");
  game.stepSeconds(1.f);
  EXPECT_FALSE(look(scene).orderCard()->isVisible());
  ASSERT_NE(guest->getBubble(), nullptr);
  EXPECT_EQ(guest->getBubble()->getType(), 0);
  // The wish remains stored through opening and closing, which is why the bubble can return with
  // the same dish.
  EXPECT_EQ(save().getGuestWanted()[1], 0);
  EXPECT_TRUE(game.scenesAsked().empty());
  EXPECT_EQ(guest->getPhase(), GuestPhase::Wishing);

  // The same card is refilled for the next order.
  ReadyLayer* card = look(scene).orderCard();
  road.tapBubble(guest);
  game.stepSeconds(0.6f);
  EXPECT_EQ(look(scene).orderCard(), card);
  EXPECT_TRUE(card->isVisible());
}

TEST_F(OrderCardRoadTest, TheLeaveQuestionSendsTheGuestAwayOnYesOnly) {
  P051* scene = openCard();
  ASSERT_NE(scene, nullptr);
  // The order matters: after "no" the card is still open and its leave button can be tapped again,
  // whereas "yes" ends the visit.
  for (const char* answer : {"no", "yes"}) {
    SCOPED_TRACE(answer);
    road.tapOnCard(scene, "leave_btn");
    game.stepSeconds(1.f);
    // The search begins at the question, so a node of the same name elsewhere in the scene is not
    // tapped by mistake.
    engine::Node* button = game.findNode(answer, look(scene).orderCard()->getLeaveQuestion());
    ASSERT_NE(button, nullptr);
    game.tapAt(GameHarness::worldPoint(button));
    game.stepSeconds(1.f);
    if (std::string(answer) == "no") {
      EXPECT_TRUE(look(scene).orderCard()->isVisible());
      EXPECT_FALSE(guest->getIsLeaving());
      EXPECT_EQ(save().getGuestEat()[1], 4);
    }
  }
  EXPECT_TRUE(guest->getIsLeaving());
  // The seat is freed as soon as the guest sets off, while its model is still walking. The model
  // and the card are gone only after the further second below.
  EXPECT_EQ(save().getGuestEat()[1], -1);
  EXPECT_EQ(save().getGuestLeave()[1], 4);
  EXPECT_EQ(look(scene).seatGuest(1), nullptr);
  // The dish goes back into the pool.
  EXPECT_GE(save().getFoodIdxPriority()[0], 0);
  game.stepSeconds(1.f);
  EXPECT_FALSE(look(scene).orderCard()->isVisible());
  EXPECT_EQ(road.guestModel(4), nullptr);
  EXPECT_TRUE(game.scenesAsked().empty());
}

TEST_F(OrderCardRoadTest, CookStoresTheOrderAndAsksForTheFirstStepOnceWithNothingElseTakingIt) {
  // Leftovers of an earlier dish: texts for all seats, a held food, a score and a page. Cooking
  // must clear them, but among the texts only the entry of seat 1.
  save().setAteFoods({"a", "b", "c", "d"});
  VoLayer* dish = VoLayer::create();
  save().setFood(Food::create(dish, FOOD_STEAK));
  save().setScore(250);
  save().setPokedexPageIdx(3);
  P051* scene = openCard();
  ASSERT_NE(scene, nullptr);
  game.clearAsked();
  road.tapOnCard(scene, "cook_btn");
  EXPECT_TRUE(look(scene).handingOver());
  EXPECT_EQ(guest->getPhase(), GuestPhase::HandedOver);
  EXPECT_TRUE(game.wasSoundAsked("Common:button"));
  // The order is stored as seat 1 and dish 0, the two numbers the restaurant needs on return to
  // find the guest and its dish.
  EXPECT_EQ(save().getEatIdxIntoGame(), 1);
  EXPECT_EQ(save().getFoodIdxIntoGame(), 0);
  EXPECT_EQ(save().getAteFoods(), (GameSaveData::StringList{"a", "", "c", "d"}));
  EXPECT_EQ(save().getAteFoodIdxs(), (GameSaveData::IntList{-1, 0, -1, -1}));
  EXPECT_EQ(save().getFood(), nullptr);
  EXPECT_EQ(save().getPokedexPageIdx(), -1);
  EXPECT_EQ(save().getScore(), 0);
  // Storing the order and changing the scene are separate steps. The change is asked for only
  // after kHandOverSeconds, and the calls below fall into that gap.
  EXPECT_TRUE(game.scenesAsked().empty());

  // Until the switch nothing closes the card or starts anything else; the back key does not reach
  // the restaurant's own either (which would ask the platform to end the game).
  JavaBridge::clearRequests();
  game.pressBack();
  game.step();
  EXPECT_EQ(JavaBridge::lastRequest(16), nullptr);
  road.tapOnCard(scene, "close_btn");
  road.tapOnCard(scene, "leave_btn");
  // These calls go past the card and straight to the scene's ways out, so each of them has to
  // respect the hand-over itself.
  scene->gotoFoodScene(guest);
  scene->guestMoveToRoom(guest);
  scene->gotoOtherScene(RestaurantEntry::Staff);
  // The popup menu's home button (tag 3105) would go to the restaurant afresh.
  VoLayer* home = VoLayer::create();
  home->setTag(3105);
  scene->onPopupMenuClick(home, nullptr);
  EXPECT_TRUE(look(scene).orderCard()->isVisible());
  EXPECT_FALSE(game.wasSoundAsked("Dazer:leave"));
  EXPECT_TRUE(game.scenesAsked().empty());

  game.stepSeconds(P051::kHandOverSeconds);
  EXPECT_EQ(road.scenesAskedTo(GAME_P001), 1);
  ASSERT_NE(game.waitForScene(GAME_P001, 10.f), nullptr);
  // One request in total means that none of the ignored calls was merely postponed until after the
  // switch.
  EXPECT_EQ(game.scenesAsked().size(), 1u);
}

// ----- back with the dish -----

struct Return {
  const char* what;
  bool food;
  int seatedAt;  // -1: nobody on the order's seat
};

TEST(GuestRoad, EnteringAgainServesTheHeldDishOrBringsTheWishBackAndAlwaysClearsTheOrder) {
  const Return returns[] = {
      {"with the dish", true, 2},
      {"without the dish", false, 2},
      {"with nobody on the seat", true, -1},
  };
  for (const Return& r : returns) {
    SCOPED_TRACE(r.what);
    // Harness and road are made anew for each round, so a round does not inherit the scene of the
    // one before.
    GameHarness game;
    Road road(game);
    GameSaveData::IntList seated{-1, -1, -1, -1};
    GameSaveData::IntList wanted{-1, -1, -1, -1};
    if (r.seatedAt >= 0) {
      seated[r.seatedAt] = 6;
      wanted[r.seatedAt] = 0;
    }
    save().setGuestEat(seated);
    save().setGuestWanted(wanted);
    // The state that cooking leaves behind: an order of dish 0 for seat 2. The food is set
    // separately, because the player may return without it.
    save().setEatIdxIntoGame(2);
    save().setFoodIdxIntoGame(0);
    if (r.food) {
      VoLayer* dish = VoLayer::create();
      dish->setContentSize(engine::Size(120.f, 80.f));
      save().setFood(Food::create(dish, FOOD_SALAD));
    }
    P051* scene = enterRestaurant(game);
    ASSERT_NE(scene, nullptr);
    // The seat's floor, without the street.
    EXPECT_FALSE(look(scene).streetShown());
    // Seat 2 is on the third floor, and the order alone brings the view there, even when the seat
    // is empty.
    EXPECT_EQ(look(scene).view(), P051::kThirdFloor);
    // The order is cleared in all three cases. If it stayed, the next entry would treat it as a
    // fresh return.
    EXPECT_EQ(save().getEatIdxIntoGame(), -1);
    EXPECT_EQ(save().getFoodIdxIntoGame(), -1);
    if (r.seatedAt < 0) continue;
    Model* guest = road.guestModel(6);
    ASSERT_NE(guest, nullptr);
    if (!r.food) {
      ASSERT_NE(guest->getBubble(), nullptr);
      EXPECT_EQ(guest->getBubble()->getType(), 0);
      // Without a dish nothing counts as finished: both the guest and the save keep -1 and the
      // wish for dish 0 is back.
      EXPECT_EQ(guest->getFinishFood(), -1);
      EXPECT_EQ(save().getGuestFinish()[2], -1);
      continue;
    }
    EXPECT_EQ(guest->getBubble(), nullptr);
    // The finished dish is kept by its number, here 0, both in the guest and at its seat in the
    // save.
    EXPECT_EQ(guest->getFinishFood(), 0);
    EXPECT_EQ(save().getGuestFinish()[2], 0);
    engine::Node* plate = look(scene).node("plate_f3_01Layer");
    ASSERT_NE(plate, nullptr);
    // The plate carries its state as text, and the served food hangs below it under the name
    // showFood.
    EXPECT_EQ(VoBase::convertToVoBase(plate)->getUserString(), "eating");
    EXPECT_NE(game.findNode("showFood", plate), nullptr);
    EXPECT_EQ(guest->getPhase(), GuestPhase::Eating);
    // Eaten bite by bite, all five of the salad.
    ASSERT_TRUE(game.stepUntil([guest] { return guest->getBiteCount() >= 5; }, 30.f));
    // The eat count is the number of bites the dish takes, while the bite count climbs towards it.
    EXPECT_EQ(guest->getEatCount(), 5);
    EXPECT_TRUE(game.wasSoundAsked("Uncle:eat"));
    // Waited for separately, since the guest need not be in the Eaten phase at the moment of the
    // last bite.
    ASSERT_TRUE(game.stepUntil([guest] { return guest->getPhase() == GuestPhase::Eaten; }, 30.f));
  }
}


// ----- the way out -----

TEST_F(GuestRoadTest, ASecondLeaveOfTheSameGuestDoesNothing) {
  save().setGuestEat({-1, -1, 5, -1});
  save().setGuestWanted({-1, -1, 0, -1});
  save().setRoomIdxIntoGame(P051::kThirdFloor);
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  Model* guest = road.guestModel(5);
  ASSERT_NE(guest, nullptr);
  scene->guestLeave(guest);
  // Copied after the first leave, which has put the dish back into the pool. A second leave that
  // did the same would change these numbers.
  const GameSaveData::IntList priorities = save().getFoodIdxPriority();
  scene->guestLeave(guest);
  // This list is not indexed by seat: guest 5 gets up from seat 2 and is found at index 1.
  EXPECT_EQ(save().getGuestLeave(), (GameSaveData::IntList{-1, 5}));
  EXPECT_EQ(save().getFoodIdxPriority(), priorities);
  EXPECT_TRUE(guest->getIsLeaving());
}

TEST_F(GuestRoadTest, ADirtyPlateSendsAwayOnlyAGuestStillSeatedThere) {
  save().setGuestEat({-1, -1, 5, -1});
  save().setGuestWanted({-1, -1, 0, -1});
  save().setRoomIdxIntoGame(P051::kThirdFloor);
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  // Seats -1 and 4 lie outside the four seats and 3 is a valid seat without a guest. In each case
  // the reported seat must come back unchanged and guest 5 stays.
  for (int seat : {-1, 4, 3}) {
    int reported = seat;
    scene->onCheckPlate(reported);
    EXPECT_EQ(reported, seat) << "seat " << seat;
  }
  EXPECT_EQ(save().getGuestEat()[2], 5);
  int reported = 2;
  scene->onCheckPlate(reported);
  // The seat is passed by reference and set to -1 once a guest has been sent away, which tells the
  // caller that the plate's report was used up.
  EXPECT_EQ(reported, -1);
  EXPECT_EQ(save().getGuestEat()[2], -1);
  EXPECT_EQ(look(scene).seatGuest(2), nullptr);
  // The seat is already empty, but the model exists until it has walked out.
  ASSERT_NE(road.guestModel(5), nullptr);
  EXPECT_TRUE(road.guestModel(5)->getIsLeaving());
}

TEST_F(GuestRoadTest, AGuestLeavingWithAHeartHandsItToTheHeadUpDisplay) {
  save().setGuestEat({-1, -1, 5, -1});
  save().setGuestWanted({-1, -1, 0, -1});
  save().setRoomIdxIntoGame(P051::kThirdFloor);
  P051* scene = enterRestaurant(game);
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(look(scene).display(), nullptr);
  Model* guest = road.guestModel(5);
  ASSERT_NE(guest, nullptr);
  VoSkeletonAnimation* heart = VoSkeletonAnimation::createWithFile("game/skeleton/UI/heartdrop/heartdrop", 1.f);
  ASSERT_NE(heart, nullptr);
  // The heart is placed beside the guest, under the same parent, and handed over by hand. This
  // spares the test a whole meal.
  guest->getParent()->addChild(heart);
  guest->setHeart(heart);
  scene->guestLeave(guest);
  game.stepSeconds(1.f);
  // Nobody tapped the heart. Leaving alone has to bring it into the counter, which goes from 0 to
  // 1.
  EXPECT_EQ(game.savedInt("heartCount"), 1);
  EXPECT_TRUE(guest->getIsLeaving());
}

}  // namespace

// ----- the whole loop -----

namespace {

// The salad's first step cut short: it ends the dish at once as the dish's last step does, holding
// the finished salad, and goes on to the result scene.
class QuickSalad : public PBase {
 public:
  static engine::Node* create(void* data) { return PBase::createSceneNode<QuickSalad>(data); }
  static void preload() {}
  GameNumber getGameNumber() override { return GAME_P001; }
  void onEnterTransitionDidFinish() override {
    PBase::onEnterTransitionDidFinish();
    delayExecute(1.f, [] {
      VoLayer* dish = VoLayer::create();
      dish->setContentSize(engine::Size(160.f, 100.f));
      // Score and dish have to be in the save before the switch: the result scene grades the
      // score, and the restaurant later serves the food it finds there.
      GameSaveData::getInstance()->addScore(400);
      GameSaveData::getInstance()->setFood(Food::create(dish, FOOD_SALAD));
      Loading::gotoScene(GAME_P021, nullptr);
    });
  }
};

}  // namespace

TEST(GuestRoadLoop, AGuestFromTheStreetIsServedTheSaladAndItsHeartBringsTheLevelGiftThatDecoratesTheHall) {
  GameHarness game;
  Road road(game);
  // One heart short of the first level.
  engine::UserDefault::getInstance()->setIntegerForKey("heartCount", HeartLevel::target(0) - 1);
  // Cooking will now open QuickSalad in place of the dish's real first step, for as long as this
  // object is in scope.
  ScopedSceneRegistration salad{GAME_P001, &QuickSalad::create, &QuickSalad::preload};
  P051* scene = road.startWith({0, 0, 0, 0, 0, 0, 0});
  ASSERT_NE(scene, nullptr);
  Model* guest = road.guestModel(1);
  ASSERT_NE(guest, nullptr);
  ASSERT_TRUE(game.stepUntil([guest] { return guest->getBubble() != nullptr; }, 10.f));

  // To seat 0 on the second floor, where it wishes for the salad.
  engine::Random::scriptRand({1, 1, 1});
  // The first tap on the bubble leads the guest to its seat, and a second one later opens the
  // card. The scripted random numbers must be in place before this tap.
  road.tapBubble(guest);
  // The guest had a bubble on the street already, so the wait asks for type 0, the salad, and not
  // just for any bubble.
  ASSERT_TRUE(game.stepUntil([guest] { return guest->getBubble() && guest->getBubble()->getType() == 0; }, 5.f));
  EXPECT_EQ(look(scene).view(), P051::kSecondFloor);

  // The order card, and cook.
  road.tapBubble(guest);
  game.stepSeconds(0.6f);
  road.tapOnCard(scene, "cook_btn");
  ASSERT_NE(game.waitForScene(GAME_P001, 10.f), nullptr);

  // The dish ends, is graded, and OK goes back to the restaurant.
  ASSERT_NE(game.waitForScene(GAME_P021, 15.f), nullptr);
  // The OK button has to be visible and almost at full size before it is tapped, so a button still
  // growing in does not count as ready.
  ASSERT_TRUE(game.stepUntil(
      [&game] {
        engine::Node* ok = game.findNode("ok");
        return ok && ok->isVisible() && ok->getScale() > 0.99f;
      },
      20.f));
  ASSERT_TRUE(game.tapNode("ok"));
  // The return creates the restaurant afresh, so the pointers from before the dish are not used
  // again. The guest is found through its seat and recognised by its model number 1.
  P051* back = dynamic_cast<P051*>(game.waitForScene(GAME_P051, 10.f));
  ASSERT_NE(back, nullptr);

  // The same guest, on its seat on the second floor, eats the salad bite by bite.
  EXPECT_EQ(look(back).view(), P051::kSecondFloor);
  Model* eater = look(back).seatGuest(0);
  ASSERT_NE(eater, nullptr);
  EXPECT_EQ(eater->getModelNO(), 1);
  EXPECT_EQ(eater->getFinishFood(), 0);
  EXPECT_EQ(save().getGuestFinish()[0], 0);
  EXPECT_EQ(save().getEatIdxIntoGame(), -1);
  ASSERT_TRUE(game.stepUntil([eater] { return eater->getBiteCount() >= 5; }, 30.f));

  // Its heart fills the counter: the level gift, whose balloon flies into the hall.
  ASSERT_TRUE(game.stepUntil([eater] { return eater->getHeart() != nullptr; }, 30.f));
  game.stepSeconds(1.f);
  // The counter was preset one short of target(0), so with a target of 2 this tap takes it from 1
  // to 2 and sets off the level gift.
  game.tapAt(GameHarness::worldPoint(eater->getHeart()));
  ASSERT_TRUE(restaurant_test::tapTheLevelGift(game, back));
  EXPECT_EQ(game.savedInt("heartLevel"), 1);
  // The key ends in the level's number with two digits, so the gift of level 1 is noted under
  // showLevel01.
  EXPECT_EQ(game.savedInt("showLevel01"), 1);
  ASSERT_TRUE(game.stepUntil([back] { return look(back).balloon() != nullptr; }, 3.f));
  EXPECT_EQ(look(back).view(), P051::kHall);
  engine::Node* place = look(back).node("balloon_pos");
  // Positions are relative to the parent, so the comparison that follows means something only when
  // both nodes share one.
  EXPECT_EQ(look(back).balloon()->getParent(), place->getParent());
  EXPECT_EQ(look(back).balloon()->getPosition(), place->getPosition());
}
