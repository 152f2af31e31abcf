/*
 * Checks the display that lies over the restaurant: its three tappable items, the experience ring
 * at the chef's head and the heart counter on the gift. A test adds a fresh display to the
 * fixture's owner node, shows it, moves time on and reads node positions, label texts, saved
 * settings and two recorders, one for item clicks and one for heart upgrades. Levels, experience
 * and heart counts come from the saved settings, so they are written before the display is built,
 * shown or updated. The touch cases also follow the interlock that the items share with the rest
 * of the restaurant.
 */
#include "scenes/restaurant/UILayer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "RestaurantSupport.h"
#include "document/VoLayerJson.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/platform/UserDefault.h"
#include "framework/VoSprite.h"
#include "scenes/restaurant/HeartLevel.h"
#include "shell/Common.h"
#include "support/LogCapture.h"

namespace {

using engine::Node;
using engine::Vec2;
using restaurant_test::RestaurantTest;
using test_support::GameHarness;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

class UILayerTest : public RestaurantTest {
 protected:
  // Builds the display, hands it to the owner node and wires both callbacks to the recorders
  // below. The owner keeps it alive, so tests hold a plain pointer; the callbacks capture the
  // fixture, which therefore has to outlive the display.
  UILayer* addDisplay() {
    UILayer* display = UILayer::create();
    EXPECT_NE(display, nullptr);
    if (!display) return nullptr;
    owner->addChild(display, 100);
    display->setItemClickCallBack([this](RestaurantEntry item) { clicks.push_back(static_cast<int>(item)); });
    display->setHeartUpgradeCallBack([this] { ++upgrades; });
    return display;
  }

  static std::string text(UILayer* display, const char* label) {
    engine::Label* found = display->getLayout()->getSubLabel(label);
    // A missing label gives a marker text instead of a crash, so the failed comparison itself
    // tells what is wrong.
    return found ? found->getString() : "(no label)";
  }

  // A heart dropped by a guest somewhere on the floor.
  VoSkeletonAnimation* dropHeart() {
    VoSkeletonAnimation* heart = VoSkeletonAnimation::createWithFile("game/skeleton/UI/heartdrop/heartdrop");
    EXPECT_NE(heart, nullptr);
    heart->setPosition(300.f, 200.f);
    // The owner's reference keeps the heart alive. A test that looks at a heart after it has left
    // its parent has to hold a reference of its own.
    owner->addChild(heart);
    return heart;
  }

  static float right() { return Common::getVisibleOrigin().x + Common::getVisibleSize().width; }

  // Kept in order of arrival, so a test can compare the whole sequence of clicks and not just
  // their number.
  std::vector<int> clicks;
  int upgrades = 0;
};

TEST_F(UILayerTest, TheItemsWaitOutsideUntilShownAndReportTapsAsOneFiveAndSix) {
  UILayer* display = addDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_FALSE(display->isVisible());
  // Hidden items rest 84 beyond the right edge and shown ones 84 inside it: with the edge at 1000
  // the slide goes from 1084 to 916.
  EXPECT_FLOAT_EQ(display->getHead()->getPositionX(), right() + 84.f);
  EXPECT_FLOAT_EQ(display->getGiftItem()->getPositionX(), right() + 84.f);
  EXPECT_FLOAT_EQ(display->getHiddenX(), right() + 84.f);
  // The book is held back by its visibility; it appears with the aniDrop animation, played at 1.8
  // times its speed.
  EXPECT_FALSE(display->getBook()->isVisible());

  display->showUILayer(true);
  EXPECT_TRUE(display->isVisible());
  game.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(display->getHead()->getPositionX(), right() - 84.f);
  EXPECT_FLOAT_EQ(display->getGiftItem()->getPositionX(), right() - 84.f);
  EXPECT_FLOAT_EQ(display->getBook()->getPositionX(), right() - 223.f);
  EXPECT_TRUE(display->getBook()->isVisible());
  EXPECT_FLOAT_EQ(display->getBook()->getTimeScale(), 1.8f);
  EXPECT_STREQ(display->getBook()->getAnimationName(0), "aniDrop");
  game.stepSeconds(1.f);
  // Shown, every item is wholly on screen.
  const engine::Rect screen(Common::getVisibleOrigin(), Common::getVisibleSize());
  for (VoBase* item : std::vector<VoBase*>{display->getHead(), display->getBook(), display->getGiftItem()}) {
    // Two opposite corners are enough: when both lie inside the screen rectangle, so does
    // everything between them.
    const engine::Rect drawn = item->getContentRectInWorld();
    EXPECT_TRUE(screen.containsPoint(drawn.origin) &&
                screen.containsPoint(Vec2(drawn.getMaxX(), drawn.getMaxY())))
        << item->nodeInstance()->getName() << " reaches x " << drawn.getMaxX();
  }

  // The expected 1, 5, 6 follow from this order of head, book and gift. The interlock must be free
  // again before the next round, because a held one would refuse the next tap.
  for (Node* item : std::vector<Node*>{display->getHead(), display->getBook(), display->getGiftItem()}) {
    game.tapAt(GameHarness::worldPoint(item));
    // The tap keeps the interlock a little longer, so its release reaches nothing beneath.
    EXPECT_TRUE(lockTaken());
    EXPECT_FALSE(floorsMove());
    game.stepSeconds(0.15f);
    EXPECT_FALSE(lockTaken());
    EXPECT_TRUE(floorsMove());
  }
  EXPECT_EQ(clicks, (std::vector<int>{1, 5, 6}));
}

TEST_F(UILayerTest, AHeldItemRefusesEveryOtherTouchAndADriftEndsItWithoutATap) {
  UILayer* display = addDisplay();
  ASSERT_NE(display, nullptr);
  // With false the items stand in place without a slide, so the world points read after one step
  // stay valid for the rest of the test.
  display->showUILayer(false);
  game.step();
  const Vec2 head = GameHarness::worldPoint(display->getHead());
  const Vec2 gift = GameHarness::worldPoint(display->getGiftItem());

  game.touchBegin(0, head);
  game.stepSeconds(0.2f);
  // A held head shrinks to 0.95. The gift staying at 1 under the second finger shows that its
  // touch was refused from the start and not only at its release.
  EXPECT_FLOAT_EQ(display->getHead()->getScale(), 0.95f);
  EXPECT_TRUE(lockTaken());
  game.touchBegin(1, gift);
  game.step();
  game.touchEnd(1, gift);
  game.step();
  EXPECT_FLOAT_EQ(display->getGiftItem()->getScale(), 1.f);
  EXPECT_TRUE(clicks.empty());
  // The click comes when the first finger lifts, so the refused touch in between has not disturbed
  // the held item.
  game.touchEnd(0, head);
  game.stepSeconds(0.2f);
  EXPECT_EQ(clicks, (std::vector<int>{1}));

  // Another restaurant item holding the touch keeps the display out too.
  RestaurantTouchLock::take();
  game.tapAt(gift);
  game.stepSeconds(0.2f);
  EXPECT_EQ(clicks, (std::vector<int>{1}));
  // Given back by hand, because the drift cases below need the book to accept touches again.
  RestaurantTouchLock::release();

  // 19 points is still a tap; 20 ends the touch at once, gives the interlock back at once and
  // raises nothing.
  for (float drift : {19.f, 20.f}) {
    clicks.clear();
    const Vec2 book = GameHarness::worldPoint(display->getBook());
    game.touchBegin(0, book);
    game.stepSeconds(0.2f);
    // A held book sinks by 10 from its saved position, where the head shrinks instead; both ways
    // of ending the touch must bring it back.
    EXPECT_FLOAT_EQ(display->getBook()->getPositionY(), display->getBook()->getSavedPosition().y - 10.f);
    game.touchMove(0, book + Vec2(drift, 0.f));
    game.step(2);
    // Only the drift of 20 has to free the interlock during the move. The drift of 19 is still a
    // live touch here and gives it back after its end.
    if (drift >= 20.f) {
      EXPECT_FALSE(lockTaken());
      EXPECT_TRUE(floorsMove());
    }
    game.touchEnd(0, book + Vec2(drift, 0.f));
    game.stepSeconds(0.2f);
    EXPECT_EQ(clicks.size(), drift < 20.f ? 1u : 0u) << drift;
    EXPECT_FLOAT_EQ(display->getBook()->getPositionY(), display->getBook()->getSavedPosition().y);
    EXPECT_FALSE(lockTaken());
  }
}

TEST_F(UILayerTest, TheRingStartsAtThirtyDegreesAndIsThreeHundredThirtyFullBeforeALevelUp) {
  struct Row {
    int level;
    int experience;
    float percent;
  };
  // Level 1 needs 150, level 2 200, level 14 a row of its own; from 15 the ring is full.
  const Row rows[] = {{1, 0, 30.f / 360.f * 100.f},    {1, 75, 180.f / 360.f * 100.f},
                      {1, 150, 330.f / 360.f * 100.f}, {2, 100, 180.f / 360.f * 100.f},
                      {14, 0, 30.f / 360.f * 100.f},   {15, 0, 100.f},
                      {15, 9999, 100.f},               {23, 3, 100.f},
                      {0, 50, 30.f / 360.f * 100.f},   {-2, 50, 30.f / 360.f * 100.f}};
  // The filled angle is 30 + 300 * experience / need degrees, as a share of 360: 75 of 150 gives
  // 180 degrees, or 50 %. Levels 0 and -2 stay at the starting 30 degrees although they have
  // experience, and from level 15 the experience no longer counts.
  for (const Row& row : rows) {
    EXPECT_NEAR(UILayer::ringPercentage(row.level, row.experience), row.percent, 1e-3f)
        << row.level << " " << row.experience;
  }

  // A fresh game: the boy at level 1, the ring at 8.33 %, drawn over the hidden picture.
  UILayer* display = addDisplay();
  ASSERT_NE(display, nullptr);
  display->showUILayer(false);
  display->updateNpcHead();
  Node* picture = display->getLayout()->getSubSprite("frame_progress_02");
  ASSERT_NE(picture, nullptr);
  int rings = 0;
  // Counted by name among the picture's siblings, because getChildByName gives a single node and
  // would not reveal a second ring.
  for (Node* child : picture->getParent()->getChildren()) rings += child->getName() == "progressNode";
  EXPECT_EQ(rings, 1);
  auto* ring = dynamic_cast<engine::ProgressTimer*>(picture->getParent()->getChildByName("progressNode"));
  ASSERT_NE(ring, nullptr);
  EXPECT_NEAR(ring->getPercentage(), 8.333f, 1e-3f);
  EXPECT_FLOAT_EQ(ring->getRotation(), -180.f);
  EXPECT_EQ(ring->getPosition(), picture->getPosition());
  EXPECT_FALSE(picture->isVisible());
  EXPECT_EQ(text(display, "level"), "1");
  EXPECT_TRUE(display->getLayout()->getSubSprite("boy")->isVisible());
  EXPECT_FALSE(display->getLayout()->getSubSprite("girl")->isVisible());
  EXPECT_FALSE(display->getLayout()->getSubSprite("up")->isVisible());

  // The girl at level 15 with the level-up badge.
  settings()->setIntegerForKey("npcSelected", 2);
  settings()->setIntegerForKey("girlLevel", 15);
  settings()->setIntegerForKey("girlExp", 40);
  settings()->setBoolForKey("isRoleUpdate", true);
  display->updateNpcHead();
  // Looked up again instead of reusing the old pointer, which would dangle if the update had put a
  // new ring in its place.
  ring = dynamic_cast<engine::ProgressTimer*>(picture->getParent()->getChildByName("progressNode"));
  ASSERT_NE(ring, nullptr);
  EXPECT_FLOAT_EQ(ring->getPercentage(), 100.f);
  EXPECT_EQ(text(display, "level"), "15");
  EXPECT_TRUE(display->getLayout()->getSubSprite("girl")->isVisible());
  EXPECT_TRUE(display->getLayout()->getSubSprite("up")->isVisible());
  EXPECT_TRUE(display->getLayout()->getSubLayer("layer_light")->isVisible());
  // The badge moves by itself, so a greater height 0.1 s later shows that its animation is
  // running.
  const float upY = display->getLayout()->getSubSprite("up")->getPositionY();
  game.stepSeconds(0.1f);
  EXPECT_GT(display->getLayout()->getSubSprite("up")->getPositionY(), upY);
}

TEST_F(UILayerTest, TheHeartTargetIsTwoAtFirstThenTheUpgradeTablesAndNoneAtTheTop) {
  struct Row {
    int level;
    int target;
  };
  // In these rows the target climbs from 2 to 5 hearts, and 22 is the last level that has one.
  // Levels below 1 are answered like level 1.
  for (const Row& row : {Row{-1, 2}, Row{0, 2}, Row{1, 2}, Row{4, 3}, Row{9, 4}, Row{15, 5}, Row{22, 5},
                         Row{23, HeartLevel::kNoTarget}, Row{30, HeartLevel::kNoTarget}}) {
    EXPECT_EQ(HeartLevel::target(row.level), row.target) << row.level;
  }
  EXPECT_TRUE(HeartLevel::canGetHeart());
  // canGetHeart takes the level from the saved settings, so writing the key is enough to cross the
  // limit: 22 still collects and 23 does not. Without a target the counter does not count as full
  // either.
  settings()->setIntegerForKey("heartLevel", 22);
  EXPECT_TRUE(HeartLevel::canGetHeart());
  settings()->setIntegerForKey("heartLevel", 23);
  EXPECT_FALSE(HeartLevel::canGetHeart());
  EXPECT_FALSE(HeartLevel::isFull());
}

TEST_F(UILayerTest, HeartsFlyIntoTheGiftAndTheOneThatFillsTheTargetCallsBackOnce) {
  UILayer* display = addDisplay();
  ASSERT_NE(display, nullptr);
  display->showUILayer(false);
  EXPECT_EQ(text(display, "heart_num"), "0/2");

  // The reference keeps the heart readable after its flight, when it has been taken from its
  // parent.
  engine::RefPtr<VoSkeletonAnimation> first(dropHeart());
  display->heartMove(first.get());
  // The count is saved when the flight starts, before any time has been stepped, so setting and
  // label differ until the heart arrives.
  EXPECT_EQ(game.savedInt("heartCount", -1), 1);
  EXPECT_EQ(text(display, "heart_num"), "0/2");  // the counter changes when the heart arrives
  game.stepSeconds(0.6f);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(text(display, "heart_num"), "1/2");
  EXPECT_EQ(upgrades, 0);

  engine::RefPtr<VoSkeletonAnimation> second(dropHeart());
  display->heartMove(second.get());
  game.stepSeconds(0.3f);
  // In flight the heart hangs beside the gift item, so both positions are in the same coordinates.
  EXPECT_EQ(second->getParent(), display->getGiftItem()->getParent());
  // Halfway through the flight nothing is raised yet. The callback comes with the arrival, when
  // the label reaches 2/2, and two further seconds do not repeat it.
  EXPECT_EQ(upgrades, 0);
  game.stepSeconds(0.3f);
  EXPECT_EQ(text(display, "heart_num"), "2/2");
  EXPECT_EQ(upgrades, 1);
  game.stepSeconds(2.f);
  EXPECT_EQ(upgrades, 1);

  // Without a callback a full counter does nothing; hearts the book added wait for the next one.
  display->setHeartUpgradeCallBack(nullptr);
  // The counter still stands at 2/2, so this call reaches the full case with no callback to run.
  display->checkHeartIsFull();
  EXPECT_EQ(upgrades, 1);
}

TEST_F(UILayerTest, AtTheTopLevelTheGiftShowsTheCupAndAHeartStaysWhereItIs) {
  // Level 23 is the first without a target. It is written before the display is built, so the gift
  // comes up with the cup from the start.
  settings()->setIntegerForKey("heartLevel", 23);
  settings()->setIntegerForKey("heartCount", 4);
  UILayer* display = addDisplay();
  ASSERT_NE(display, nullptr);
  display->showUILayer(false);
  VoLayer* gift = display->getGiftItem();
  EXPECT_FALSE(gift->getChildByName("gift_icon")->isVisible());
  EXPECT_FALSE(gift->getChildByName("heartLayer")->isVisible());
  EXPECT_TRUE(gift->getChildByName("cup_icon")->isVisible());
  EXPECT_FALSE(display->canGetHeart());

  VoSkeletonAnimation* heart = dropHeart();
  display->heartMove(heart);
  game.stepSeconds(1.f);
  // Parent, position and saved count are all unchanged, so heartMove turns back before it touches
  // the heart, which stays the floor's to deal with.
  EXPECT_EQ(heart->getParent(), owner);
  EXPECT_EQ(heart->getPosition(), Vec2(300.f, 200.f));
  EXPECT_EQ(game.savedInt("heartCount", -1), 4);
  EXPECT_EQ(upgrades, 0);
}

TEST_F(UILayerTest, TheGiftItemLeavesAndComesBackAroundALevelUp) {
  UILayer* display = addDisplay();
  ASSERT_NE(display, nullptr);
  display->showUILayer(false);
  VoLayer* gift = display->getGiftItem();
  const float y = gift->getPositionY();
  display->hideGiftItem();
  game.stepSeconds(0.4f);
  // The gift still stands at its shown x after 0.4 s and is outside after 1.1 s, so its leaving
  // begins with a wait.
  EXPECT_FLOAT_EQ(gift->getPositionX(), right() - 84.f);
  game.stepSeconds(0.7f);
  EXPECT_FLOAT_EQ(gift->getPositionX(), display->getHiddenX());
  EXPECT_FLOAT_EQ(gift->getPositionY(), y);
  settings()->setIntegerForKey("heartLevel", 1);
  display->showGiftItem();
  // The label is read before any time is stepped, so showGiftItem has to refresh the counter at
  // once and not when the item has arrived.
  EXPECT_EQ(text(display, "heart_num"), "0/2");
  game.stepSeconds(0.6f);
  EXPECT_FLOAT_EQ(gift->getPositionX(), right() - 84.f);
}

TEST_F(UILayerTest, TheBookRestsOrBouncesByTheWaitingRecipe) {
  UILayer* display = addDisplay();
  ASSERT_NE(display, nullptr);
  display->showUILayer(false);
  VoSkeletonAnimation* book = display->getBook();
  EXPECT_TRUE(book->isVisible());
  // At rest aniDrop sits completed on track 1 and track 0 is empty, so nothing is moving.
  EXPECT_STREQ(book->getPlayingAnimationName(1), "aniDrop");
  EXPECT_TRUE(book->isSkeletonAniCompleted(1));
  EXPECT_STREQ(book->getPlayingAnimationName(0), "");

  // Index 0 counts as a waiting recipe, unlike a key that was never written. The animations are
  // stopped next, so whatever plays afterwards comes from the second show.
  settings()->setIntegerForKey("lastPokedexGotFoodIdx", 0);
  book->stopAllAnimation();
  display->showUILayer(false);
  EXPECT_STREQ(book->getPlayingAnimationName(0), "aniNew");
  EXPECT_TRUE(book->isAnimationLoop(0));
}

TEST_F(UILayerTest, AMissingItemIsLoggedAndSkipped) {
  {
    test_support::LogCapture log;
    // The document is edited before the display is created, because the build reads it. A removal
    // count of 1 proves that the node was there to remove.
    ASSERT_TRUE(game.useEditedDocument("game/json/p056_UI.json", [](nlohmann::json& document) {
      EXPECT_EQ(GameHarness::removeDocumentNode(document, "layer_gift"), 1);
    }));
    UILayer* display = addDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_GE(log.count("layer_gift"), 1);
    display->showUILayer(false);
    // The heart counts without a gift item to fly to.
    VoSkeletonAnimation* heart = dropHeart();
    display->heartMove(heart);
    // The second heart reaches the first target of 2. With no flight there is no arrival to wait
    // for, so the upgrade is raised before any time is stepped.
    display->heartMove(dropHeart());
    EXPECT_EQ(game.savedInt("heartCount", -1), 2);
    EXPECT_EQ(upgrades, 1);
    game.tapAt(GameHarness::worldPoint(display->getHead()));
    game.stepSeconds(0.2f);
    EXPECT_EQ(clicks, (std::vector<int>{1}));
  }
}

TEST_F(UILayerTest, ADocumentThatCannotBeBuiltFailsTheBuildWithALogLine) {
  test_support::LogCapture log;
  // A failed build gives null and not a half-built display, and the log line names the document.
  EXPECT_EQ(UILayer::create("game/json/no_such_display.json"), nullptr);
  EXPECT_GE(log.count("no_such_display.json"), 1);
}

}  // namespace
