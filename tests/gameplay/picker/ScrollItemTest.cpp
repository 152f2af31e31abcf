/*
 * Drives the items of a shown ten-item panel with simulated fingers and checks what they do and
 * which callbacks they raise. A vertical drag scrolls the list, while a pull to the left makes an
 * object that follows the finger. On release that object is either accepted (select, then end) or
 * flies back (failed, then end). The tests read the order of events from the fixture's journal,
 * which they clear after preparing a gesture, and they hold objects in RefPtrs to see who still
 * keeps them afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Integer.h"
#include "engine/core/NotificationCenter.h"
#include "framework/VoSprite.h"
#include "framework/VoVScrollLayer.h"
#include "gameplay/picker/PickerFixture.h"
#include "support/LogCapture.h"

namespace {

using picker_test::kFrame;
using picker_test::PickerTest;
using Strings = std::vector<std::string>;

class ScrollItemTest : public PickerTest {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use the panel without a
  // null check.
  void SetUp() override { ASSERT_NE(makeShownPanel(), nullptr); }

  ScrollItem* item(int index) { return panel->getItemFromIndex(index); }
  VoVScrollLayer* list() { return panel->getScrollList(); }

  // The background sprite of an item: its one child that is not the icon.
  static VoSprite* background(ScrollItem* item) {
    // Takes the first sprite whose tag is not the icon's, and gives nullptr if there is none; the
    // callers use the result unchecked.
    for (engine::Node* child : item->getChildren()) {
      auto* sprite = dynamic_cast<VoSprite*>(child);
      if (sprite && sprite->getTag() != ScrollItem::kIconTag) return sprite;
    }
    return nullptr;
  }

  // Whether the node is still somewhere under the running scene.
  bool inScene(engine::Node* node) const {
    for (engine::Node* n = node; n; n = n->getParent()) {
      if (n == game.runningScene()) return true;
    }
    return false;
  }
};

TEST_F(ScrollItemTest, ItemsAreKeyedFromTheirPrefixAndTakeTheirRowOfTheItemTable) {
  ASSERT_EQ(panel->getItemChildCount(), 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    ScrollItem* it = item(i);
    EXPECT_EQ(it->getItemIndex(), i);
    EXPECT_EQ(it->getPrimievalKey(), "burntbulb_");
    // Index 0 is the cancel item, the only one that cannot be moved.
    EXPECT_EQ(it->getCalcelItem(), i == 0);
    EXPECT_EQ(it->getItemMoveAble(), i != 0);
    EXPECT_EQ(it->getPScrollLayer(), panel);
    EXPECT_EQ(it->getParent(), list());
    EXPECT_EQ(it->getItemIconSprite()->getTag(), ScrollItem::kIconTag);
  }
  // Keys count from 1 in two digits, so index 0 ends in 01 and index 9 in 10. The pictures count
  // from the first movable item instead: index 1 shows bulb_01.
  EXPECT_EQ(item(0)->getScrollItemKey(), "burntbulb_01");
  EXPECT_EQ(item(9)->getScrollItemKey(), "burntbulb_10");
  EXPECT_STREQ(item(0)->getItemIconSprite()->getSpriteFileName(), "game/scroll/cancel.png");
  EXPECT_STREQ(item(1)->getItemIconSprite()->getSpriteFileName(),
               "game/p011_repair/p011_repair/icon/bulb_01.png");
  EXPECT_EQ(item(1)->getItemFilePath(), "game/p011_repair/p011_repair/bulb_01.png");
  EXPECT_EQ(item(1)->getContentSize(), background(item(1))->getContentSize());
}

TEST_F(ScrollItemTest, AVerticalDragScrollsTheListUnderAStillIconAndReportsEveryStep) {
  ScrollItem* it = item(2);
  const engine::Vec2 start = iconPoint(it);
  const engine::Vec2 iconAt = it->getItemIconSprite()->getPosition();
  const float listY = list()->getPositionY();
  std::vector<engine::Vec2> steps;
  // Twelve steps of 8 make 96 points, and the list has to follow the finger by the same distance.
  for (int i = 1; i <= 12; ++i) steps.push_back(start + engine::Vec2(0.f, 8.f * i));
  press(start, steps);

  EXPECT_NEAR(list()->getPositionY(), listY + 96.f, 0.5f);
  EXPECT_EQ(it->getItemIconSprite()->getPosition(), iconAt);
  // The item keeps reporting moves while the list scrolls, one for each finger step.
  EXPECT_EQ(count("move"), 12);
  EXPECT_EQ(count("dragout"), 0);
  EXPECT_EQ(it->getDragObject(), nullptr);
  release(steps.back());
  // A scroll ends without select, click or even end; only the begin was raised.
  EXPECT_EQ(eventsButMoves(), (Strings{"begin"}));
  EXPECT_EQ(it->getMovingSprite(), nullptr);
}

TEST_F(ScrollItemTest, OnlyASidewaysPullWithLittleDriftDragsOut) {
  struct Case {
    const char* name;
    // Each step is an offset from the start, not from the step before.
    std::vector<engine::Vec2> steps;  // from the touch start
    bool dragsOut;
  };
  // The pull must go beyond 10 points: 11 passes and 10 does not. Drift is judged by the largest
  // seen so far, not the present one. The third case ends 40 to the left at its starting height,
  // yet is refused because the finger had been 20 up on the way.
  const std::vector<Case> cases = {
      {"11 left, 5 up", {{-11, 5}}, true},
      {"11 left, 15 up: steeper than the ratio", {{-11, 15}}, false},
      {"20 up seen before a long pull left", {{0, 20}, {-40, 0}}, false},
      {"11 right: the other side", {{11, 0}}, false},
      {"10 left: not beyond the distance", {{-10, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one item, so the journal has to hold the events of the current case alone
    // for the count of 1 to mean anything.
    journal.clear();
    ScrollItem* it = item(3);
    const engine::Vec2 start = iconPoint(it);
    std::vector<engine::Vec2> steps;
    for (const engine::Vec2& d : c.steps) steps.push_back(start + d);
    press(start, steps);
    EXPECT_EQ(count("dragout") == 1, c.dragsOut);
    EXPECT_EQ(it->getDragObject() != nullptr, c.dragsOut);
    release(steps.back());
    // Nothing accepts the drop in the first case, so its object flies back; the wait lets that
    // finish before the next case presses the same item.
    game.stepSeconds(0.6f, kFrame);
  }
}

TEST_F(ScrollItemTest, ADragOutLeavesAFreshIconAndGrowsTheObjectBesideTheFinger) {
  ScrollItem* it = item(1);
  // This offset adds to the lead of 30 to the left that the panel's direction gives.
  it->setOffsetWhenDragOut(engine::Vec2(0.f, 20.f));
  // Kept now because after the drag-out the item answers with a new icon sprite.
  VoSprite* original = it->getItemIconSprite();
  const engine::Vec2 home = original->getPosition();
  const engine::Vec2 start = iconPoint(it);
  // The first step, 6 to the left, is still within the pull distance; the second, at 12, drags the
  // item out.
  press(start, {start + engine::Vec2(-6, 0), start + engine::Vec2(-12, 0)});

  ASSERT_EQ(count("dragout"), 1);
  EXPECT_EQ(journal.back().node, it);
  EXPECT_EQ(it->getSelectIndex(), 1);
  engine::Node* object = it->getDragObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->getParent(), game.runningScene());
  EXPECT_EQ(object->getLocalZOrder(), ScrollItem::kDragObjectZOrder);
  // The object starts small and is still growing one frame after the drag-out; 0.3 seconds later
  // it has its full size.
  EXPECT_LT(object->getScale(), 0.2f);
  EXPECT_STREQ(dynamic_cast<VoSprite*>(object)->getSpriteFileName(),
               "game/p011_repair/p011_repair/bulb_01.png");
  // The carrier is hidden; a fresh icon stands in its place at once.
  EXPECT_EQ(it->getMovingSprite(), original);
  EXPECT_FALSE(original->isVisible());
  VoSprite* fresh = it->getItemIconSprite();
  EXPECT_NE(fresh, original);
  EXPECT_TRUE(fresh->isVisible());
  EXPECT_EQ(fresh->getPosition(), home);
  EXPECT_EQ(fresh->getTag(), ScrollItem::kIconTag);
  // The list is paused so that the finger moves the object and does not scroll the list as well.
  EXPECT_TRUE(list()->isScrollPaused());

  game.stepSeconds(0.3f, kFrame);
  EXPECT_FLOAT_EQ(object->getScale(), 1.f);
  const engine::Vec2 finger = start + engine::Vec2(-120, -40);
  moveTo(start + engine::Vec2(-12, 0), finger);
  // Two more frames with the finger still let the object catch up with its place.
  game.step(2, kFrame);
  // The lead of (-30, 0) plus the offset of (0, 20): a finger at start + (-120, -40) puts the
  // object at start + (-150, -20).
  const engine::Vec2 expected = finger + engine::Vec2(-30, 20);
  EXPECT_NEAR(test_support::GameHarness::worldPoint(object).x, expected.x, 1.f);
  EXPECT_NEAR(test_support::GameHarness::worldPoint(object).y, expected.y, 1.f);
  release(finger);
}

TEST_F(ScrollItemTest, WhileOneItemIsDraggedOutOtherTouchesAreRefusedAndTheListStays) {
  const engine::Vec2 finger = dragOut(item(1));
  const float listY = list()->getPositionY();
  // Drops the first finger's begin, so that a begin counted below could only come from the second
  // finger.
  journal.clear();
  const engine::Vec2 other = iconPoint(item(2));
  game.touchBegin(1, other);
  game.step(1, kFrame);
  // Moves the second finger 60 points up, a drag that would scroll the list if the touch were
  // taken.
  for (int i = 1; i <= 6; ++i) {
    game.touchMove(1, other + engine::Vec2(0.f, 10.f * i));
    game.step(1, kFrame);
  }
  game.touchEnd(1, other + engine::Vec2(0.f, 60.f));
  game.step(1, kFrame);
  EXPECT_EQ(count("begin"), 0);
  EXPECT_FLOAT_EQ(list()->getPositionY(), listY);
  // The dragging finger still drags.
  moveTo(finger, finger + engine::Vec2(-50, 0), 5);
  EXPECT_GT(count("move"), 0);
  release(finger + engine::Vec2(-50, 0));
}

TEST_F(ScrollItemTest, AFailedDropFliesTheObjectBackAndRemovesIt) {
  ScrollItem* it = item(1);
  const engine::Vec2 finger = dragOut(it);
  // Nothing in this test marks the item as lying on a target, so a release anywhere counts as a
  // failed drop.
  const engine::Vec2 away = finger + engine::Vec2(-300, 0);
  moveTo(finger, away);
  // The item forgets both sprites on release, so they are held here to be followed through the
  // flight back.
  engine::RefPtr<engine::Node> object(it->getDragObject());
  engine::RefPtr<VoSprite> carrier(it->getMovingSprite());
  ASSERT_NE(object, nullptr);
  // Any non-null pointer serves here; the point is that the drop clears it.
  it->setItemUserData(this);
  journal.clear();
  release(away);

  // The failed event comes before end, and no select is raised.
  EXPECT_EQ(events(), (Strings{"failed", "end"}));
  EXPECT_EQ(it->getMovingSprite(), nullptr);
  EXPECT_EQ(it->getDragObject(), nullptr);
  EXPECT_EQ(it->getItemUserData(), nullptr);
  EXPECT_FALSE(it->getMovingCollide());
  // On its way back: still in the scene, heading for the list.
  EXPECT_EQ(object->getParent(), game.runningScene());
  const float startX = test_support::GameHarness::worldPoint(object).x;
  game.stepSeconds(0.15f, kFrame);
  // The panel lies to the right, so the way back raises x.
  EXPECT_GT(test_support::GameHarness::worldPoint(object).x, startX + 50.f);
  EXPECT_FALSE(list()->isScrollPaused());

  // Together with the 0.15 seconds above this outlasts the flight, at whose end both sprites leave
  // their parents.
  game.stepSeconds(0.4f, kFrame);
  EXPECT_EQ(object->getParent(), nullptr);
  EXPECT_EQ(carrier->getParent(), nullptr);
  // Neither keeps the other any more, so both go once the test lets go.
  EXPECT_EQ(carrier->getUserRef(), nullptr);
  EXPECT_EQ(dynamic_cast<VoSprite*>(object.get())->getFollowingNode(), nullptr);
  // A count of 1 is the test's own RefPtr, so the scene, the item and any running action have let
  // go.
  EXPECT_EQ(object->getReferenceCount(), 1u);
  EXPECT_EQ(carrier->getReferenceCount(), 1u);
  // The list takes touches again: a vertical drag scrolls it.
  const float listY = list()->getPositionY();
  const engine::Vec2 start = iconPoint(item(3));
  press(start, {start + engine::Vec2(0, 10), start + engine::Vec2(0, 30)});
  EXPECT_GT(list()->getPositionY(), listY + 10.f);
  release(start + engine::Vec2(0, 30));
}

TEST_F(ScrollItemTest, ADropOnATargetHandsTheObjectToTheSceneAndClearsTheItem) {
  ScrollItem* it = item(3);
  // The scene's rule: the object lies on the target left of x 600.
  onMove = [](ScrollItem* moving) {
    engine::Node* object = moving->getDragObject();
    moving->setMovingCollide(object && test_support::GameHarness::worldPoint(object).x < 600.f);
  };
  engine::Node* seenAtEnd = nullptr;
  engine::Node* parentAtEnd = nullptr;
  // The object has to be read inside the end callback, because the item has dropped it by the time
  // release() returns.
  onEnd = [&](ScrollItem* ended) {
    seenAtEnd = ended->getDragObject();
    parentAtEnd = seenAtEnd ? seenAtEnd->getParent() : nullptr;
  };
  const engine::Vec2 finger = dragOut(it);
  engine::RefPtr<engine::Node> object(it->getDragObject());
  // The object leads the finger to the left, so a finger at x 450 brings it well under 600.
  moveTo(finger, engine::Vec2(450, 400));
  ASSERT_TRUE(it->getMovingCollide());
  journal.clear();
  release(engine::Vec2(450, 400));

  // With the flag set, select takes the place of failed; end follows in both cases.
  EXPECT_EQ(events(), (Strings{"select", "end"}));
  EXPECT_EQ(journal[0].node, it);
  EXPECT_EQ(seenAtEnd, object.get());
  // During end the object is still in the scene and right after it is gone, so a scene that needs
  // it must act within that callback.
  EXPECT_EQ(parentAtEnd, game.runningScene());
  EXPECT_EQ(object->getParent(), nullptr);
  EXPECT_EQ(it->getMovingSprite(), nullptr);
  EXPECT_FALSE(it->getMovingCollide());
  EXPECT_EQ(object->getReferenceCount(), 1u);
  // The selected index outlives the clearing of the drag.
  EXPECT_EQ(it->getSelectIndex(), 3);
}

TEST_F(ScrollItemTest, ASceneCanSupplyItsOwnObjectForTheDragOut) {
  // Held by the test because the flight back ends by removing the object from the scene.
  engine::RefPtr<VoSprite> own(VoSprite::create("game/scroll/testFile/005.png", true));
  // The node returned here is dragged in place of one made from the item's file path, and it goes
  // through the same failed drop.
  panel->setScrollDragOutInitNodeCallBack([&](engine::Node*, VoTouchEvent*) -> engine::Node* { return own; });
  const engine::Vec2 finger = dragOut(item(2));
  EXPECT_EQ(item(2)->getDragObject(), own.get());
  EXPECT_EQ(own->getParent(), game.runningScene());
  release(finger);
  game.stepSeconds(0.5f, kFrame);
  EXPECT_EQ(own->getParent(), nullptr);
}

TEST_F(ScrollItemTest, APullThatCannotMakeAnObjectLogsAndLeavesTheListScrolling) {
  struct Case {
    const char* name;
    DragoutType type;
    const char* file;
  };
  // The first two cases fail on the file; the last fails on its type, 7, whatever the file.
  const std::vector<Case> cases = {
      {"a picture the pack lacks", DRAGOUT_SPRITE, "game/scroll/no_such_bulb.png"},
      {"a skeleton the pack lacks", DRAGOUT_SKELETON, "game/scroll/no_such_skeleton"},
      {"a kind that makes nothing", static_cast<DragoutType>(7), "game/scroll/testFile/001.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    ScrollItem* it = item(2);
    it->setType(c.type);
    it->setItemFilePath(c.file);
    // Made anew for each case so that its count starts from zero.
    test_support::LogCapture log;
    const engine::Vec2 start = iconPoint(it);
    // All three steps lie beyond the pull distance of 10, yet the message must come once: a pull
    // that failed is not tried again on later moves of the same touch.
    press(start, {start + engine::Vec2(-12, 0), start + engine::Vec2(-20, 0), start + engine::Vec2(-30, 0)});
    EXPECT_EQ(log.count("nothing to drag out"), 1);
    EXPECT_EQ(count("dragout"), 0);
    EXPECT_EQ(it->getDragObject(), nullptr);
    // The list must not stay paused when no object was made, or nothing would set it scrolling
    // again for this drag.
    EXPECT_FALSE(list()->isScrollPaused());
    EXPECT_TRUE(it->getItemIconSprite()->isVisible());
    release(start + engine::Vec2(-30, 0));
    // Without an object there is no drop, so neither failed nor end follows.
    EXPECT_EQ(eventsButMoves(), (Strings{"begin"}));
    EXPECT_EQ(it->getMovingSprite(), nullptr);
  }
}

TEST_F(ScrollItemTest, ATapBouncesTheIconAndRaisesSelectThenClick) {
  ScrollItem* it = item(2);
  VoSprite* icon = it->getItemIconSprite();
  // The bounce swings around the icon's saved scale, which need not be 1.
  const float saved = icon->getSavedScale();
  game.touchBegin(0, iconPoint(it));
  game.step(1, kFrame);
  game.touchEnd(0, iconPoint(it));
  // Samples the scale on each of 60 frames, one second, to catch the peaks of the bounce; the
  // starting values lie outside the expected range so that the first sample replaces them.
  float highest = 0.f;
  float lowest = 10.f;
  for (int i = 0; i < 60; ++i) {
    game.step(1, kFrame);
    highest = std::max(highest, icon->getScale());
    lowest = std::min(lowest, icon->getScale());
  }
  // A tap raises select before click, and no end.
  EXPECT_EQ(events(), (Strings{"begin", "select", "click"}));
  EXPECT_EQ(journal[1].node, it);
  EXPECT_NEAR(highest, 1.2f * saved, 0.01f);
  EXPECT_NEAR(lowest, 0.8f * saved, 0.01f);
  EXPECT_FLOAT_EQ(icon->getScale(), saved);
  // A tap keeps its icon as the moving sprite.
  EXPECT_EQ(it->getMovingSprite(), icon);
  // The call returns the length of the effect even without a sprite or a callback: 4 * 0.15 + 0.15
  // * 0.667 is about 0.7 seconds.
  EXPECT_FLOAT_EQ(it->playItemBounceEffect(nullptr, 0.15f, nullptr), 4.f * 0.15f + 0.15f * 0.667f);
}

TEST_F(ScrollItemTest, TheCancelItemTakesBackThePlacedSpritesAsItsSettingsSay) {
  struct Case {
    const char* name;
    bool itemDeals;
    bool panelDeals;
    bool spriteTakenBack;
    int cancelEvents;
  };
  // A cancel passes from the item to the panel to the scene's callback, and stops at the first
  // that deals with it. The item has a stack of its own, so in the first case it deals with an
  // empty one and the sprite on the panel's stack stays.
  const std::vector<Case> cases = {
      {"the item deals with its own empty stack", true, true, false, 0},
      {"the item hands on and the panel takes back its top", false, true, true, 0},
      {"both hand on: the scene's callback runs", false, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    game.clearAsked();
    const engine::RefPtr<VoSprite> placed(VoSprite::create("game/scroll/testFile/002.png", true));
    game.runningScene()->addChild(placed);
    ASSERT_TRUE(panel->addNodeIntoStack(placed));
    item(0)->setAutoDealCancel(c.itemDeals);
    panel->setAutoDealCancel(c.panelDeals);
    game.tap(0, iconPoint(item(0)));
    game.step(1, kFrame);
    // The button sound is asked for whoever deals with the cancel.
    EXPECT_TRUE(game.wasSoundAsked("Common:button"));
    EXPECT_EQ(placed->getParent() == nullptr, c.spriteTakenBack);
    EXPECT_EQ(count("cancel"), c.cancelEvents);
    EXPECT_EQ(count("click"), 0);
    // In the first and third cases the sprite is still on the panel's stack and in the scene; both
    // have to be cleared or the next round would start with a leftover.
    panel->cleanWholeNodeFromStack();
    placed->removeFromParent();
    game.stepSeconds(0.8f, kFrame);
  }
  // Never pulled out.
  const engine::Vec2 start = iconPoint(item(0));
  // The cancel item is not movable, so even 40 points to the left make no object.
  press(start, {start + engine::Vec2(-20, 0), start + engine::Vec2(-40, 0)});
  EXPECT_EQ(count("dragout"), 0);
  release(start + engine::Vec2(-40, 0));
}

TEST_F(ScrollItemTest, TheSelectNotificationMarksOneItemOnlyWhileThePanelIsShown) {
  // The notification carries the index as an Integer; each item compares it with its own and
  // changes its background to match.
  engine::NotificationCenter::getInstance()->postNotification(ScrollItem::kSelectItemNotification,
                                                              engine::Integer::create(3));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(item(i)->getItemIsSelected(), i == 3);
    EXPECT_STREQ(background(item(i))->getSpriteFileName(),
                 i == 3 ? "game/scroll/itemBg_l.png" : "game/scroll/itemBg.png");
  }
  // Someone else's post with another object changes nothing.
  engine::NotificationCenter::getInstance()->postNotification(ScrollItem::kSelectItemNotification, panel);
  // A post without an object must be ignored too, so item 3 stays marked.
  engine::NotificationCenter::getInstance()->postNotification(ScrollItem::kSelectItemNotification);
  EXPECT_TRUE(item(3)->getItemIsSelected());

  // Once the panel has slid away its items no longer react: the post of 5 neither marks item 5 nor
  // unmarks item 3.
  panel->hide(0.f, true);
  game.stepSeconds(0.6f, kFrame);
  engine::NotificationCenter::getInstance()->postNotification(ScrollItem::kSelectItemNotification,
                                                              engine::Integer::create(5));
  EXPECT_TRUE(item(3)->getItemIsSelected());
  EXPECT_FALSE(item(5)->getItemIsSelected());
}

TEST_F(ScrollItemTest, ThePanelLeavingMidDragTakesTheObjectWithIt) {
  const engine::Vec2 finger = dragOut(item(1));
  engine::RefPtr<engine::Node> object(item(1)->getDragObject());
  ASSERT_NE(object, nullptr);
  // The object is a child of the running scene, not of the panel, so it does not leave along with
  // the panel's children; the item has to remove it. The panel pointer is not used after this.
  panel->removeFromParent();
  EXPECT_EQ(object->getParent(), nullptr);
  EXPECT_EQ(object->getReferenceCount(), 1u);
  // Lifting the finger once the panel is gone must not reach the removed item.
  release(finger);
}

TEST_F(ScrollItemTest, APanelTakenAwayByTheFailedDropCallbackLeavesNothingBehind) {
  const engine::Vec2 finger = dragOut(item(1));
  engine::RefPtr<engine::Node> object(item(1)->getDragObject());
  engine::RefPtr<VoSprite> carrier(item(1)->getMovingSprite());
  // Replaces the journal's callback and removes the panel while the item is still in the middle of
  // its release, so the item has to finish without relying on its parent.
  panel->setFailedSelectItemCallBack([this](engine::Node*, VoTouchEvent*) { panel->removeFromParent(); });
  release(finger + engine::Vec2(-100, 0));
  game.stepSeconds(0.5f, kFrame);
  EXPECT_EQ(object->getParent(), nullptr);
  // Nothing may keep the object or the carrier once the panel is gone, although the flight back
  // could not end in the usual way.
  EXPECT_EQ(object->getReferenceCount(), 1u);
  EXPECT_EQ(carrier->getReferenceCount(), 1u);
}

TEST_F(ScrollItemTest, AWarningParticleStaysUntilItsLastRequestIsDone) {
  ScrollItem* it = item(2);
  // Counts two requests for one particle: the first removal only lowers the number, the second
  // takes the particle away.
  it->addParticleIntoItem(2);
  ASSERT_NE(it->getChildByTag(ScrollItem::kParticleTag), nullptr);
  EXPECT_EQ(it->getChildByTag(ScrollItem::kParticleTag)->getLocalZOrder(), ScrollItem::kParticleZOrder);
  it->removeParticle();
  EXPECT_NE(it->getChildByTag(ScrollItem::kParticleTag), nullptr);
  it->removeParticle();
  EXPECT_EQ(it->getChildByTag(ScrollItem::kParticleTag), nullptr);
  EXPECT_EQ(it->getParticleNum(), 0);
}

TEST_F(ScrollItemTest, TheIconCanShowAnotherPictureAndComeBack) {
  ScrollItem* it = item(2);
  it->changeItemIcon("game/scroll/testIcon/004.png");
  EXPECT_STREQ(it->getItemIconSprite()->getSpriteFileName(), "game/scroll/testIcon/004.png");
  // Restoring brings back the item's own icon, so the change must not overwrite the stored path.
  it->restoreItemIcon();
  EXPECT_STREQ(it->getItemIconSprite()->getSpriteFileName(), "game/p011_repair/p011_repair/icon/bulb_02.png");
}

TEST_F(ScrollItemTest, DirectionsGiveTheirPullTestAndLead) {
  ScrollItem* it = item(1);
  struct Case {
    ScrollDragDir dir;
    engine::Vec2 lead;
  };
  // Each known direction leads by 30 points its own way; the unknown value 9 gives no lead and
  // must never count as a pull.
  const std::vector<Case> cases = {{SCROLL_DRAG_LEFT, {-30, 0}},
                                   {SCROLL_DRAG_RIGHT, {30, 0}},
                                   {SCROLL_DRAG_UP, {0, 30}},
                                   {SCROLL_DRAG_DOWN, {0, -30}},
                                   {static_cast<ScrollDragDir>(9), {0, 0}}};
  VoTouchEvent event;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.dir));
    EXPECT_EQ(it->movePointWhenDragOut(c.dir), c.lead);
    // Scales the lead of 30 down to a pull of 12, so left becomes (-12, 0) and the unknown
    // direction stays at zero.
    event.deltaInWorld = c.lead * (12.f / 30.f);
    // The largest offsets are given as absolute values on each axis; here they equal the pull
    // itself, so there is no sideways drift to refuse it.
    event.maxDeltaInWorld = engine::Vec2(std::fabs(event.deltaInWorld.x), std::fabs(event.deltaInWorld.y));
    EXPECT_EQ(it->isScrollDragOut(&event, c.dir, 20, 20), c.lead != engine::Vec2::ZERO);
  }
}

}  // namespace
