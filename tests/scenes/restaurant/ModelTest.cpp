/*
 * Exercises the restaurant's characters in a stepped game: how they are built, seated, served,
 * greeted, tapped and sent away. Each test hangs a Model on the fixture's owner node, lets game
 * time pass, and then reads back animation names, sounds asked for, the touch interlock and the
 * calls the owner recorded. Guests come with a layout document and a seat overlay while chefs have
 * neither, so several checks set one against the other. A dish travels through the GameSaveData
 * singleton: a test puts it there before serving and releases it again, so that no later case
 * finds it.
 */
#include "scenes/restaurant/Model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RestaurantSupport.h"
#include "document/VoLayerJson.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/ThinkBubble.h"
#include "shell/Food.h"
#include "support/LogCapture.h"

namespace {

using engine::Node;
using engine::Vec2;
using restaurant_test::RestaurantTest;
using restaurant_test::StartRecorder;
using test_support::GameHarness;

// The build supplies the directory; the trailing slash lets a bare file name be appended.
const std::string kFixtures = std::string(POMEL_FIXTURES_DIR) + "/restaurant/";

// The nodes made by these helpers hang in the owner's tree, and the helpers return plain pointers.
// A test that looks at a node after it may have left the tree keeps a RefPtr to it, as the meal
// test does with its guest.
class ModelTest : public RestaurantTest {
 protected:
  // A character on the owner, owned by it.
  Model* addModel(int modelNO, const Vec2& at = Vec2(400.f, 300.f)) {
    // EXPECT rather than ASSERT here, because a fatal assertion can only be used in a function
    // returning void. The null is therefore handed on, and the tests about building check it
    // themselves.
    Model* model = Model::create(modelNO);
    EXPECT_NE(model, nullptr);
    if (!model) return nullptr;
    model->setPosition(at);
    // The z-order of 5 is what the overlay check builds on: a seat overlay is a sibling of its
    // guest, expected at 5 + 600 = 605.
    owner->addChild(model, 5);
    // Parent and owner are separate settings. The owner is the node asked to act, for instance by
    // "guestMoveToRoom"; pointing it elsewhere silences those calls although the model stays where
    // it is in the tree.
    model->setOwned(owner);
    return model;
  }

  // A seated guest with its wish.
  Model* seatedGuest(int modelNO, int wish) {
    // The wish counts from zero while the dish types used here count from one, so a guest wanting
    // dish type 4 gets the wish 3, and -1 stands for no wish. The model is already on the owner
    // when it sits down, which the seat overlay needs as it becomes the owner's child too.
    Model* guest = addModel(modelNO);
    guest->setEatIndex(0);
    guest->setWantedFood(wish);
    guest->playAniSeat();
    return guest;
  }

  // The plate layer of a seat: an anchor per dish, "p001" to "p010", and the plate.
  Node* plateLayer() {
    // Each anchor has its own place and z-order, so a dish put on the wrong one is noticed: type 4
    // gives "p004" at (40, 20) with z-order 4.
    Node* layer = Node::create();
    for (int type = 1; type <= 10; ++type) {
      Node* anchor = Node::create();
      anchor->setName(VoUtils::stringAddInt("p", type, 3));
      anchor->setPosition(10.f * static_cast<float>(type), 20.f);
      layer->addChild(anchor, type);
    }
    Node* plate = Node::create();
    plate->setName("plate");
    layer->addChild(plate);
    owner->addChild(layer);
    return layer;
  }

  // A finished dish held by the save data, as the cooking steps leave it.
  static Food* holdDish(FoodType type) {
    // The dish goes into the save data singleton and outlives the call, so the caller has to end
    // with releaseFood().
    VoLayer* dish = VoLayer::create();
    dish->setContentSize(engine::Size(200.f, 100.f));
    Food* food = Food::create(dish, type);
    GameSaveData::getInstance()->setFood(food);
    return food;
  }

  // Aims at the skeleton rather than the model, since the figure is what takes the touch.
  void tapFigure(Model* model) { game.tapAt(GameHarness::worldPoint(model->getSkeleton())); }

  // A bubble does not answer a tap until getCanBubbleCall() turns true, so tests wait here before
  // tapping. A failed ASSERT leaves only this helper; the calling test runs on.
  static void waitForBubble(ThinkBubble* bubble, GameHarness& game) {
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(game.stepUntil([bubble] { return bubble->getCanBubbleCall(); }, 5.f));
  }
};

// Guests 0 to 6 each have a layout document that holds their skeleton, their shadow and the marks
// for sitting. The chefs share one skeleton file and differ by skin alone, which is why they are
// checked by skin name and have no document and no shadow.
TEST_F(ModelTest, GuestsAreBuiltFromTheirDocumentsAndChefsFromTheSharedSkeletonBySkin) {
  for (int guest = 0; guest <= 6; ++guest) {
    SCOPED_TRACE(guest);
    Model* model = addModel(guest);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->getLayoutDoc(), nullptr);
    EXPECT_EQ(model->getSkeleton(), model->getLayoutDoc()->getSubSkeleton("model_sk"));
    EXPECT_EQ(model->getModelName(), "");
    EXPECT_EQ(std::string(model->getSkeleton()->getPlayingAnimationName(0)), "aniIdle");
    ASSERT_NE(model->getShadow(), nullptr);
    EXPECT_FALSE(model->getShadow()->isVisible());
    model->showShadow();
    EXPECT_TRUE(model->getShadow()->isVisible());
    // Seat, wish and served dish all start at -1, because 0 is already a valid value for them.
    EXPECT_EQ(model->getWaitIndex(), -1);
    EXPECT_EQ(model->getEatIndex(), -1);
    EXPECT_EQ(model->getWantedFood(), -1);
    EXPECT_EQ(model->getFinishFood(), -1);
    // The seated overlay comes from the guest's own folder (the grandpa's is "gradpa").
    model->playAniSeat();
    ASSERT_NE(model->getSeatSkeleton(), nullptr);
    EXPECT_EQ(model->getSeatSkeleton()->getParent(), owner);
    EXPECT_EQ(model->getSeatSkeleton()->getLocalZOrder(), 5 + 600);
    EXPECT_EQ(model->getSkeleton()->getPosition(), model->getLayoutDoc()->getSubNode("sit_pos")->getPosition());
    EXPECT_EQ(std::string(model->getSkeleton()->getPlayingAnimationName(0)), "aniSeatidle");
    // The pointer is compared, not just the presence of an overlay: a replacement would leave two
    // overlays on the owner or lose the animation in progress.
    VoSkeletonAnimation* overlay = model->getSeatSkeleton();
    model->addSeatSkeleton();
    EXPECT_EQ(model->getSeatSkeleton(), overlay) << "a second call keeps the first overlay";
  }
  struct ChefCase {
    int modelNO;
    const char* skin;
  };
  for (const ChefCase& c : {ChefCase{Model::kGirlChef, "girl"}, ChefCase{Model::kBoyChef, "boy"}}) {
    SCOPED_TRACE(c.skin);
    Model* chef = addModel(c.modelNO);
    ASSERT_NE(chef, nullptr);
    EXPECT_EQ(chef->getLayoutDoc(), nullptr);
    EXPECT_EQ(chef->getModelName(), "game/skeleton/MC/MC");
    EXPECT_EQ(chef->getSkeleton()->getParent(), chef);
    ASSERT_NE(chef->getSkeleton()->getSkeleton()->getSkin(), nullptr);
    EXPECT_EQ(chef->getSkeleton()->getSkeleton()->getSkin()->getName(), c.skin);
    EXPECT_EQ(std::string(chef->getSkeleton()->getPlayingAnimationName(0)), "") << "a chef starts still";
    EXPECT_EQ(chef->getShadow(), nullptr);
  }
}

// Six refusals are made before the log is counted: four plain numbers, then 11 as a back layer and
// 8 as a front layer. Number 10 is refused only without the second argument; with it, false gives
// the figure "xiaochouyu01" and true gives "xiaochouyu02", which starts hidden.
TEST_F(ModelTest, NumbersWithoutACharacterAndFiguresThatCannotBeBuiltAreRefusedWithALogLine) {
  test_support::LogCapture log;
  for (int number : {-1, 7, 10, 11}) EXPECT_EQ(Model::create(number), nullptr) << number;
  EXPECT_EQ(Model::create(11, false), nullptr);
  EXPECT_EQ(Model::create(8, true), nullptr) << "the chefs have no front layer";
  EXPECT_GE(log.count("Model"), 6);
  Model* pair = Model::create(10, false);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->getModelName(), "game/skeleton/npc/xiaochouyu/xiaochouyu01");
  Model* front = Model::create(10, true);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->getModelName(), "game/skeleton/npc/xiaochouyu/xiaochouyu02");
  EXPECT_FALSE(front->isVisible());
}

// What one dish should lead to. The way of eating picks the numbered animations, so 2 means
// "aniSeathappy02" and "aniEat02". The leave animation is listed separately because it does not
// follow that number: the soup is eaten in way 3 but left with "aniSeathappy04".
struct DishCase {
  FoodType type;
  int eatKind;
  int bites;
  const char* biteSound;  // the alien's, or the drinking and slurping one
  const char* leave;
};

// The whole meal of each dish: served on the plate, the happy start, one bite animation and one
// bite of the dish per bite, the owner told once after the last, the full animation after it
// (the soup sits on instead), and the leave animation of its way of eating.
TEST_F(ModelTest, EachDishIsEatenBiteByBiteAndTheOwnerIsToldOnceAfterTheLastBite) {
  const std::vector<DishCase> cases = {
      {FOOD_SALAD, 1, 5, "Alien:eat", "aniSeathappy04"},   {FOOD_STEAK, 1, 4, "Alien:eat", "aniSeathappy04"},
      {FOOD_COD, 1, 5, "Alien:eat", "aniSeathappy04"},     {FOOD_CHICKEN, 1, 5, "Alien:eat", "aniSeathappy04"},
      {FOOD_DRINK, 2, 1, "P051:016", "aniSeathappy02"},    {FOOD_PASTRY, 1, 5, "Alien:eat", "aniSeathappy04"},
      {FOOD_GOOSE_LIVER, 1, 5, "Alien:eat", "aniSeathappy04"}, {FOOD_SNAILS, 1, 4, "Alien:eat", "aniSeathappy04"},
      {FOOD_ONION_SOUP, 3, 4, "P051:016", "aniSeathappy04"}, {FOOD_TART, 1, 5, "Alien:eat", "aniSeathappy04"},
  };
  for (const DishCase& c : cases) {
    SCOPED_TRACE(c.type);
    // The owner's calls and the sounds pile up over time, so both are emptied for each dish;
    // otherwise the counts below would include the previous meal.
    owner->forget();
    game.clearAsked();
    Model* guest = seatedGuest(0, c.type - 1);
    Node* plates = plateLayer();
    Food* food = holdDish(c.type);
    // Both recorders are attached before the dish is served, so that no animation start of the
    // meal is missed.
    StartRecorder figure(guest->getSkeleton());
    StartRecorder overlay(guest->getSeatSkeleton());

    guest->addFood(plates);
    EXPECT_EQ(guest->getEatKind(), c.eatKind);
    EXPECT_EQ(guest->getEatCount(), c.bites);
    EXPECT_EQ(guest->getBiteCount(), 0);
    Node* shown = plates->getChildByName("showFood");
    ASSERT_NE(shown, nullptr);
    // The dish must take over place and z-order from the anchor of its own type; a steak, for
    // instance, from "p002".
    const Node* anchor = plates->getChildByName(VoUtils::stringAddInt("p", c.type, 3));
    EXPECT_EQ(shown->getPosition(), anchor->getPosition());
    EXPECT_EQ(shown->getLocalZOrder(), anchor->getLocalZOrder());
    // Only the drink is served without the plate.
    EXPECT_EQ(plates->getChildByName("plate")->isVisible(), c.type != FOOD_DRINK);

    guest->playAniEat();
    const std::string happy = VoUtils::stringAddInt("aniSeathappy", c.eatKind, 2);
    const std::string eat = VoUtils::stringAddInt("aniEat", c.eatKind, 2);
    // Stops at the first step in which the owner has been told. The bite count read right after it
    // therefore shows whether the message came too early.
    ASSERT_TRUE(game.stepUntil([this] { return owner->count("guestEatDone") > 0; }, 20.f));
    EXPECT_EQ(guest->getBiteCount(), c.bites) << "told after the last bite, not before";
    EXPECT_EQ(figure.count("1:" + happy), 1);
    EXPECT_EQ(overlay.count("0:" + happy), 1);
    EXPECT_EQ(figure.count("2:" + eat), c.bites);
    EXPECT_EQ(overlay.count("0:" + eat), c.bites);
    EXPECT_EQ(soundCount(c.biteSound), c.bites);

    // Three more seconds give a second message or a surplus bite time to appear; both counts must
    // stay as they were.
    game.stepSeconds(3.f);
    EXPECT_EQ(owner->count("guestEatDone"), 1);
    ASSERT_EQ(owner->models.size(), 1u);
    EXPECT_EQ(owner->models.front(), guest);
    EXPECT_EQ(guest->getBiteCount(), c.bites);
    if (c.type == FOOD_ONION_SOUP) {
      EXPECT_FALSE(figure.saw("3:aniFull"));
      EXPECT_TRUE(figure.saw("3:aniSeatidle") || figure.saw("3:aniSeatspecial"));
    } else {
      EXPECT_GE(figure.count("3:aniFull"), 2) << "the full animation plays on";
    }

    VoSkeletonAnimation* seat = guest->getSeatSkeleton();
    // The guest takes itself out of the tree at the end of its leaving, which could destroy it.
    // This reference keeps it alive for the wait on its parent and the checks after it.
    engine::RefPtr<Model> held(guest);
    guest->playAniLeave(0.5f);
    game.stepSeconds(0.1f);
    EXPECT_EQ(std::string(guest->getSkeleton()->getPlayingAnimationName(10)), c.leave);
    ASSERT_TRUE(game.stepUntil([guest] { return guest->getParent() == nullptr; }, 5.f));
    // For the soup this is the first full animation: none was seen before the guest got up, so it
    // must have come with the leaving.
    EXPECT_TRUE(figure.saw("3:aniFull"));
    EXPECT_EQ(seat->getParent(), nullptr) << "the overlay leaves with the guest";
    // Either farewell is accepted, since the test does not fix which one is spoken.
    EXPECT_TRUE(game.wasSoundAsked("Alien:thank") || game.wasSoundAsked("Alien:happy"));

    // Empties the save data before the next dish is put there.
    food->releaseFood();
    plates->removeFromParent();
  }
}

// Takes away one condition of serving at a time: first the wish, then the held dish, then the
// anchors, and last the plate layer itself. The way of eating shows how far addFood() got in each
// case.
TEST_F(ModelTest, ServingWithoutAWishOrAHeldDishOrAnAnchorShowsNothing) {
  Model* guest = seatedGuest(1, -1);
  Node* plates = plateLayer();
  Food* food = holdDish(FOOD_STEAK);
  guest->addFood(plates);
  EXPECT_EQ(plates->getChildByName("showFood"), nullptr) << "no wish: nothing changes";
  // A steak is held, yet nothing is taken from it: without a wish the call ends before the dish is
  // looked at, and the way of eating remains 1.
  EXPECT_EQ(guest->getEatKind(), 1);
  food->releaseFood();

  guest->setWantedFood(1);
  guest->addFood(plates);
  EXPECT_EQ(plates->getChildByName("showFood"), nullptr) << "no held dish";
  EXPECT_EQ(guest->getBiteCount(), 0);
  // With a wish but no dish, the guest falls back on three bites in way 1, which differs from the
  // steak's four bites and so cannot come from the dish released before.
  EXPECT_EQ(guest->getEatCount(), 3);
  EXPECT_EQ(guest->getEatKind(), 1);

  Node* bare = Node::create();
  owner->addChild(bare);
  // The drink is chosen because its way 2 and its single bite differ from the fallback of 1 and 3,
  // so the values can only have come from the dish.
  Food* drink = holdDish(FOOD_DRINK);
  guest->addFood(bare);
  EXPECT_EQ(guest->getEatKind(), 2) << "the way of eating still comes from the dish";
  EXPECT_EQ(guest->getEatCount(), 1);
  EXPECT_EQ(bare->getChildrenCount(), 0u);
  guest->addFood(nullptr);
  EXPECT_EQ(guest->getEatKind(), 2);
  drink->releaseFood();
}

struct HelloCase {
  bool mute;  // a figure without "aniStop" and "aniHello"
  bool stopFirst;
  bool sayHi;
};

// A caller waits for the callback to go on, so it has to come exactly once even if the figure
// lacks the animations it would normally wait for. The greeting sound depends on sayHi alone and
// is expected from the mute figure too.
TEST_F(ModelTest, HelloRunsItsDoneCallbackOnceWithOrWithoutItsAnimations) {
  const std::vector<HelloCase> cases = {
      {false, true, true}, {false, false, false}, {true, true, false}, {true, false, true}};
  for (const HelloCase& c : cases) {
    SCOPED_TRACE(std::string(c.mute ? "mute" : "full") + (c.stopFirst ? " stopFirst" : "") + (c.sayHi ? " sayHi" : ""));
    game.clearAsked();
    Model* guest = addModel(2);
    if (c.mute) {
      // Swaps in a fixture skeleton in place of the guest's own, so that the rest of the model
      // stays unchanged.
      VoSkeletonAnimation* mute =
          VoSkeletonAnimation::createWithFile(kFixtures + "mute.json", kFixtures + "mute.atlas");
      ASSERT_NE(mute, nullptr);
      guest->addChild(mute);
      guest->setSkeleton(mute);
    }
    StartRecorder figure(guest->getSkeleton());
    int done = 0;
    guest->playAniHello(c.sayHi, [&done] { ++done; }, c.stopFirst);
    game.stepSeconds(2.f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(std::string(guest->getSkeleton()->getPlayingAnimationName(0)), "aniIdle");
    EXPECT_EQ(game.wasSoundAsked("Mermaid:hi"), c.sayHi);
    if (!c.mute) {
      EXPECT_EQ(figure.saw("1:aniStop"), c.stopFirst);
      EXPECT_TRUE(figure.saw("2:aniHello"));
    }
    // Without a callback it still ends in the idle loop.
    guest->getSkeleton()->stopAllAnimation();
    // The counter is still 1 from the first greeting. If the model had kept the old callback, this
    // second greeting would raise it to 2.
    guest->playAniHello(false, nullptr, c.stopFirst);
    game.stepSeconds(2.f);
    EXPECT_EQ(std::string(guest->getSkeleton()->getPlayingAnimationName(0)), "aniIdle");
    EXPECT_EQ(done, 1);
  }
}

// Checks both sides of the limit: 19 points of drift still count as a tap, 20 already make a drag.
// The interlock is followed through the whole touch, since the floors stand still for as long as
// it is taken.
TEST_F(ModelTest, ATapOnTheFigureActsForItsBubbleAndADriftOfTwentyPointsIsNoTap) {
  struct DriftCase {
    float drift;
    bool tap;
  };
  for (const DriftCase& c : {DriftCase{19.f, true}, DriftCase{20.f, false}}) {
    SCOPED_TRACE(c.drift);
    owner->forget();
    Model* guest = addModel(3);
    guest->showStandBubble();
    // The bubble has to be ready first, or the tap on the figure would have nothing to act for.
    waitForBubble(guest->getBubble(), game);
    const Vec2 start = GameHarness::worldPoint(guest->getSkeleton());
    game.touchBegin(0, start);
    game.step();
    EXPECT_TRUE(lockTaken());
    EXPECT_FALSE(floorsMove());
    game.touchMove(0, start + Vec2(0.f, c.drift));
    game.step(2);
    // Read before the finger is lifted: a drag must free the floors during the move, not only at
    // its end.
    EXPECT_EQ(lockTaken(), c.tap) << "a drag gives the floors back at once";
    game.touchEnd(0, start + Vec2(0.f, c.drift));
    game.step();
    if (c.tap) {
      EXPECT_EQ(owner->calls, std::vector<std::string>{"guestMoveToRoom"});
      // The tapped bubble is disabled while it plays "aniTap", so it cannot be tapped a second
      // time.
      EXPECT_FALSE(guest->getBubble()->isEnabled());
      EXPECT_EQ(std::string(guest->getBubble()->getSkeleton()->getAnimationName(0)), "aniTap");
      EXPECT_TRUE(lockTaken()) << "held a moment after the tap";
    } else {
      EXPECT_TRUE(owner->calls.empty());
    }
    game.stepSeconds(0.2f);
    EXPECT_FALSE(lockTaken());
    EXPECT_TRUE(floorsMove());
    // Both cases put their guest in the same place, so the first must go or it would lie under the
    // second one's touch.
    guest->removeFromParent();
  }
}

// The interlock is shared by all items. It is taken by hand here, as if another item were being
// touched, and the refused tap must neither reach the callback nor release a lock that is not the
// chef's.
TEST_F(ModelTest, TheFigureRefusesATouchWhileAnotherItemHoldsOne) {
  Model* chef = addModel(Model::kBoyChef);
  int clicks = 0;
  // Adds up the entry's value instead of counting calls, so the final 1 also shows that the boy
  // chef reports the entry worth 1.
  chef->setChefClickCallBack([&clicks](RestaurantEntry value) { clicks += static_cast<int>(value); });
  RestaurantTouchLock::take();
  tapFigure(chef);
  game.stepSeconds(0.2f);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(lockTaken());

  RestaurantTouchLock::release();
  tapFigure(chef);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(chef->getSkeleton()->isEnabled()) << "the chef is disabled until the caller is done";
  game.stepSeconds(0.2f);
  EXPECT_FALSE(lockTaken());
}

// After an ordinary tap the interlock is held a moment longer. A chef removed inside its own
// callback cannot wait for that, so the lock must be free straight after the tap; left taken, it
// would block all further touches.
TEST_F(ModelTest, AChefRemovedAtItsTapStillGivesTheInterlockBack) {
  Model* chef = addModel(Model::kGirlChef);
  bool removed = false;
  chef->setChefClickCallBack([chef, &removed](RestaurantEntry) {
    chef->removeFromParentAndCleanup(true);
    removed = true;
  });
  tapFigure(chef);
  EXPECT_TRUE(removed);
  EXPECT_FALSE(lockTaken());
  game.stepSeconds(0.2f);
  EXPECT_FALSE(lockTaken());
  EXPECT_TRUE(floorsMove());
}

// The four characters stand well apart, so that a tap on one bubble cannot hit another. Afterwards
// the same actions are asked for with an owner that does not listen and with none at all.
TEST_F(ModelTest, TappedBubblesAskTheOwnerForTheirActionAndOnlyAnOwnerThatListens) {
  Model* waiting = addModel(4, Vec2(300.f, 300.f));
  waiting->showStandBubble();
  Model* seated = seatedGuest(5, 6);
  seated->setPosition(700.f, 300.f);
  seated->showSitBubble();
  Model* happy = addModel(6, Vec2(1000.f, 300.f));
  happy->showHappyBubble(true);
  Model* chef = addModel(Model::kGirlChef, Vec2(1200.f, 650.f));
  Node* anchor = Node::create();
  anchor->setPosition(900.f, 650.f);
  owner->addChild(anchor);
  chef->showFaceBubble(anchor, 2.f);
  ASSERT_NE(chef->getBubble(), nullptr);
  EXPECT_EQ(chef->getBubble()->getParent(), chef->getSkeleton());
  EXPECT_FLOAT_EQ(chef->getBubble()->getScale(), 0.5f);
  // The bubble is a child of the chef's skeleton but must appear at the anchor, a node elsewhere
  // in the tree. Comparing world positions shows that the anchor's place was converted into the
  // skeleton's space.
  EXPECT_TRUE(chef->getBubble()->getPositionWorld().fuzzyEquals(Vec2(900.f, 650.f), 0.01f));

  struct BubbleCase {
    Model* model;
    int kind;
    const char* call;
  };
  // The seated guest's kind is its wish, 6, which leads to the food scene; the other three kinds
  // are constants of the bubble.
  const std::vector<BubbleCase> cases = {{waiting, ThinkBubble::kSeat, "guestMoveToRoom"},
                                         {seated, 6, "gotoFoodScene"},
                                         {happy, ThinkBubble::kHappyFace, "guestLeave"},
                                         {chef, ThinkBubble::kChefFace, "gotoOtherScene 1"}};
  for (const BubbleCase& c : cases) {
    SCOPED_TRACE(c.call);
    owner->forget();
    ThinkBubble* bubble = c.model->getBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getType(), c.kind);
    waitForBubble(bubble, game);
    game.tapAt(GameHarness::worldPoint(bubble->getSkeleton()));
    // Compares the whole list, so an additional call fails as well as a wrong one.
    EXPECT_EQ(owner->calls, std::vector<std::string>{c.call});
    // Gives the interlock time to be released; the next bubble's tap would be refused otherwise.
    game.stepSeconds(0.2f);
  }

  owner->forget();
  VoLayer* bystander = VoLayer::create();
  owner->addChild(bystander);
  // The casts give both entries one type, which the braced list needs. The action is called
  // directly because the bubbles have been used up by the taps above.
  for (Node* notListening : {static_cast<Node*>(bystander), static_cast<Node*>(nullptr)}) {
    for (const BubbleCase& c : cases) {
      c.model->setOwned(notListening);
      c.model->pSceneDoAction(c.kind);
    }
  }
  EXPECT_TRUE(owner->calls.empty());
}

// The wish bubble needs a wish, no dish served yet and a guest that is not on its way out. Each
// refused case breaks exactly one of these.
TEST_F(ModelTest, TheWishBubbleIsShownOnlyWhileTheGuestStillWaitsForItsDish) {
  struct SitCase {
    const char* name;
    int wish;
    int served;
    bool leftWithoutHeart;
    bool shown;
  };
  const std::vector<SitCase> cases = {{"waiting", 3, -1, false, true},
                                      {"served", 3, 2, false, false},
                                      {"no wish", -1, -1, false, false},
                                      {"left without a heart", 3, -1, true, false}};
  for (const SitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Model* guest = seatedGuest(0, c.wish);
    guest->setFinishFood(c.served);
    guest->showStandBubble();
    // Held by reference, because showSitBubble() drops the old bubble and its parent is read
    // afterwards.
    engine::RefPtr<ThinkBubble> old(guest->getBubble());
    if (c.leftWithoutHeart) guest->playAniLevelNoHeart(0.8f);
    guest->showSitBubble();
    EXPECT_EQ(old->getParent(), nullptr) << "the old bubble goes in every case";
    if (c.shown) {
      ASSERT_NE(guest->getBubble(), nullptr);
      EXPECT_EQ(guest->getBubble()->getType(), c.wish);
      // The seated bubble is mirrored. Its position equals the mark's only because both have the
      // same parent, which is checked as well.
      EXPECT_FLOAT_EQ(guest->getBubble()->getScaleX(), -1.f);
      const Node* mark = guest->getLayoutDoc()->getSubNode("bubble_sit_pos");
      EXPECT_EQ(guest->getBubble()->getPosition(), mark->getPosition());
      EXPECT_EQ(guest->getBubble()->getParent(), mark->getParent());
    } else {
      EXPECT_EQ(guest->getBubble(), nullptr);
    }
  }
  game.stepSeconds(1.f);
}

// A chef has no layout document and so none of the marks that bubbles and sitting need. Each
// request must leave the pointer null and log the name of the mark it looked for.
TEST_F(ModelTest, ACharacterWithoutItsMarksGetsNoBubbleAndALogLine) {
  test_support::LogCapture log;
  Model* chef = addModel(Model::kBoyChef);
  chef->showStandBubble();
  EXPECT_EQ(chef->getBubble(), nullptr);
  // Gives the chef a wish, so that it is the absent mark and not an absent wish that stops the
  // bubble.
  chef->setWantedFood(2);
  chef->showSitBubble();
  EXPECT_EQ(chef->getBubble(), nullptr);
  chef->showFaceBubble(nullptr, 1.f);
  EXPECT_EQ(chef->getBubble(), nullptr);
  chef->playAniSeat();
  EXPECT_EQ(chef->getSeatSkeleton(), nullptr);
  EXPECT_GE(log.count("bubble_stand_pos"), 1);
  EXPECT_GE(log.count("bubble_sit_pos"), 1);
  EXPECT_GE(log.count("sit_pos"), 1);
  game.step();
}

// Turning flips the sign of the figure's horizontal scale and does the same to the overlay, so
// that the two halves stay together. The model keeps its own 0.8 on both axes; flipping it instead
// would mirror everything attached to it.
TEST_F(ModelTest, TurningMirrorsTheFigureAndItsOverlayButNotTheModel) {
  Model* guest = seatedGuest(1, 0);
  guest->setScale(0.8f);
  ASSERT_NE(guest->getSeatSkeleton(), nullptr);
  guest->setToLeft();
  EXPECT_TRUE(guest->getIsLeft());
  EXPECT_FLOAT_EQ(guest->getSkeleton()->getScaleX(), -1.f);
  EXPECT_FLOAT_EQ(guest->getSeatSkeleton()->getScaleX(), -1.f);
  guest->turnSide();
  EXPECT_FALSE(guest->getIsLeft());
  EXPECT_FLOAT_EQ(guest->getSkeleton()->getScaleX(), 1.f);
  EXPECT_FLOAT_EQ(guest->getSeatSkeleton()->getScaleX(), 1.f);
  guest->turnSide();
  EXPECT_TRUE(guest->getIsLeft());
  EXPECT_FLOAT_EQ(guest->getSkeleton()->getScaleX(), -1.f);
  EXPECT_FLOAT_EQ(guest->getScaleX(), 0.8f);
  EXPECT_FLOAT_EQ(guest->getScaleY(), 0.8f);

  // A chef that never sat has no overlay, so turning must also work with the figure alone.
  Model* chef = addModel(Model::kBoyChef);
  chef->turnSide();
  EXPECT_FLOAT_EQ(chef->getSkeleton()->getScaleX(), -1.f);
  chef->turnSide();
  EXPECT_FLOAT_EQ(chef->getSkeleton()->getScaleX(), 1.f);
}

}  // namespace
