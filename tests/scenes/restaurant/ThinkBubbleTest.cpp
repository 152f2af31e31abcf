/*
 * Places think bubbles on the fixture's owner node and checks how they take, refuse or cancel a
 * touch, and how they are shown, hidden and changed to another kind. A test usually calls
 * addBubble, then waitUntilClickable, because a bubble refuses taps while it is still appearing,
 * and only then touches its centre. Reported clicks gather in one list, while the fixture's
 * lockTaken and floorsMove show whether the restaurant is held. Many checks depend on their
 * moment: after a reported tap the lock is kept briefly, but after a cancelled one it is free at
 * once.
 */
#include "scenes/restaurant/ThinkBubble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "RestaurantSupport.h"

namespace {

using engine::Vec2;
using restaurant_test::RestaurantTest;
using test_support::GameHarness;

// GoogleTest builds a new fixture for each test, so the click list starts empty. Tests that loop
// over cases clear it themselves.
class ThinkBubbleTest : public RestaurantTest {
 protected:
  // A bubble of the kind on the owner at a fixed spot, noting its clicks.
  ThinkBubble* addBubble(int kind, float direction = 1.f, bool withCallback = true) {
    // The failure is recorded here, and null is returned so that the caller can stop before using
    // the bubble.
    ThinkBubble* bubble = ThinkBubble::create(kind, direction);
    EXPECT_NE(bubble, nullptr);
    if (!bubble) return nullptr;
    bubble->setPosition(600.f, 400.f);
    owner->addChild(bubble);
    // Left out when a test wants a bubble that nobody listens to, or installs a callback of its
    // own.
    if (withCallback) {
      bubble->setOnThinkBubbleClickCallBack([this](engine::Node* node, VoTouchEvent* event) {
        clicked.push_back(node);
        EXPECT_NE(event, nullptr);
      });
    }
    return bubble;
  }

  void waitUntilClickable(ThinkBubble* bubble) {
    // Both flags are needed: a reported tap clears getCanBubbleCall, so getCanClick alone does not
    // show that a click would be reported.
    ASSERT_TRUE(game.stepUntil([bubble] { return bubble->getCanClick() && bubble->getCanBubbleCall(); }, 5.f));
  }

  // Aims at the skeleton rather than at the bubble node, as the skeleton is the part that is
  // drawn.
  static Vec2 centre(ThinkBubble* bubble) { return GameHarness::worldPoint(bubble->getSkeleton()); }

  // Holds plain pointers in the order of the clicks and keeps no node alive. Where the callback
  // removes its bubble, only the size is read afterwards.
  std::vector<engine::Node*> clicked;
};

TEST_F(ThinkBubbleTest, TapDuringTheAppearanceIsRefusedAndTheFloorsStayFree) {
  ThinkBubble* bubble = addBubble(3);
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_EQ(std::string(bubble->getSkeleton()->getPlayingAnimationName(1)), "aniApp");

  // The bubble is already visible but still appearing. The touch must be refused at its beginning,
  // before it takes the lock or stops the floors.
  game.touchBegin(0, centre(bubble));
  game.step();
  EXPECT_FALSE(lockTaken());
  EXPECT_TRUE(floorsMove());
  game.touchEnd(0, centre(bubble));
  game.step();
  EXPECT_TRUE(clicked.empty());

  waitUntilClickable(bubble);
  EXPECT_EQ(std::string(bubble->getSkeleton()->getPlayingAnimationName(0)), "aniIdle");
  // The same tap succeeds once the idle animation runs, so the earlier refusal came from the
  // moment and not from the place.
  game.tapAt(centre(bubble));
  EXPECT_EQ(clicked.size(), 1u);
}

// The scale is compared only when a picture is expected, so its value means nothing beside an
// empty name.
struct KindCase {
  int kind;
  const char* picture;  // "" for none
  float pictureScale;
};

TEST_F(ThinkBubbleTest, TapReportsTheBubbleOfItsKindAndHidesItAfterTheInterlockIsGivenBack) {
  // Food pictures are numbered from one while their kinds start at zero: kind 0 shows p001.png and
  // kind 9 shows p010.png, both at 0.7. The named kinds keep full size.
  const std::vector<KindCase> cases = {
      {ThinkBubble::kSeat, "game/common/think/seat.png", 1.f},
      {ThinkBubble::kHappyFace, "game/common/think/face.png", 1.f},
      {ThinkBubble::kChefFace, "game/common/think/face.png", 1.f},
      {0, "game/p051_scene/food/p001.png", 0.7f},
      {9, "game/p051_scene/food/p010.png", 0.7f},
      {ThinkBubble::kNoPicture, "", 1.f},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    clicked.clear();
    ThinkBubble* bubble = addBubble(c.kind);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getSkeleton()->getTag(), c.kind);
    if (*c.picture) {
      ASSERT_NE(bubble->getPicture(), nullptr);
      EXPECT_EQ(std::string(bubble->getPicture()->getSpriteFileName()), c.picture);
      EXPECT_FLOAT_EQ(bubble->getPicture()->getScaleY(), c.pictureScale);
      EXPECT_EQ(bubble->getPicture()->getTag(), c.kind);
    } else {
      EXPECT_EQ(bubble->getPicture(), nullptr);
    }
    waitUntilClickable(bubble);

    // The touch is split into its beginning and its end so that the lock can be seen while the
    // finger is down.
    game.touchBegin(0, centre(bubble));
    game.step();
    EXPECT_TRUE(lockTaken());
    EXPECT_FALSE(floorsMove());
    game.touchEnd(0, centre(bubble));
    game.step();
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked.front(), bubble);
    // The check above has shown that the reported node is this very bubble, which is what makes
    // the cast valid.
    EXPECT_EQ(static_cast<ThinkBubble*>(clicked.front())->getType(), c.kind);
    // Cleared by the click itself, so the same bubble cannot report a second time while it is
    // closing.
    EXPECT_FALSE(bubble->getCanBubbleCall());
    EXPECT_EQ(std::string(bubble->getSkeleton()->getAnimationName(0)), "aniTap");
    if (bubble->getPicture()) {
      EXPECT_FALSE(bubble->getPicture()->isVisible());
    }
    // Held a moment longer, so the same finger reaches nothing beneath.
    EXPECT_TRUE(lockTaken());
    EXPECT_TRUE(bubble->isVisible());

    game.stepSeconds(0.2f);
    EXPECT_FALSE(lockTaken());
    EXPECT_TRUE(floorsMove());
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_FALSE(bubble->getCanBubbleCall());
    // Every case puts its bubble at the same spot, so the used one is taken away before the next
    // is added.
    bubble->removeFromParent();
  }
}

TEST_F(ThinkBubbleTest, AFingerThatDriftsTwentyPointsCancelsAndTheBubbleStaysReady) {
  struct DriftCase {
    float drift;
    bool click;
  };
  // The limit lies between the two: a drift of 19 points still clicks, and one of 20 cancels.
  for (const DriftCase& c : {DriftCase{19.f, true}, DriftCase{20.f, false}}) {
    SCOPED_TRACE(c.drift);
    clicked.clear();
    ThinkBubble* bubble = addBubble(2);
    waitUntilClickable(bubble);
    const Vec2 start = centre(bubble);
    game.touchBegin(0, start);
    game.stepSeconds(0.3f);
    // A pressed bubble is enlarged to 1.05. A cancelled touch has to bring it back to 1, which is
    // checked after the release.
    EXPECT_FLOAT_EQ(bubble->getSkeleton()->getScale(), 1.05f);
    game.touchMove(0, start + Vec2(c.drift, 0.f));
    game.step(2);
    if (!c.click) {
      // Given back at once, before the finger is lifted.
      EXPECT_FALSE(lockTaken());
      EXPECT_TRUE(floorsMove());
    }
    game.touchEnd(0, start + Vec2(c.drift, 0.f));
    game.stepSeconds(0.3f);
    EXPECT_EQ(clicked.size(), c.click ? 1u : 0u);
    EXPECT_FALSE(lockTaken());
    if (!c.click) {
      EXPECT_FLOAT_EQ(bubble->getSkeleton()->getScale(), 1.f);
      EXPECT_TRUE(bubble->isVisible());
      EXPECT_TRUE(bubble->getCanBubbleCall());
      game.tapAt(centre(bubble));
      // The cancelled touch added nothing to the list, so the single entry comes from this tap.
      EXPECT_EQ(clicked.size(), 1u) << "a cancelled bubble takes the next tap";
    }
    bubble->removeFromParent();
  }
}

TEST_F(ThinkBubbleTest, AReleaseThatReportsNoClickLeavesTheBubbleVisibleAndAbleToReport) {
  // Released off the bubble without a move in between, and released on a bubble nobody listens to.
  ThinkBubble* offBubble = addBubble(4);
  ThinkBubble* unheard = addBubble(5, 1.f, false);
  // Moved 300 points aside, since addBubble puts both at the same place and a tap could otherwise
  // reach the wrong one.
  unheard->setPosition(900.f, 400.f);
  waitUntilClickable(offBubble);
  waitUntilClickable(unheard);

  game.touchBegin(0, centre(offBubble));
  game.step();
  // No move event comes first, so the bubble can notice only from the place of the release that
  // the finger has left it.
  game.touchEnd(0, Vec2(100.f, 100.f));
  game.step();
  EXPECT_FALSE(lockTaken());
  game.tapAt(centre(unheard));
  // Without a report there is no closing animation to wait for, so the lock must be free directly
  // after the tap.
  EXPECT_FALSE(lockTaken());
  game.stepSeconds(1.f);

  for (ThinkBubble* bubble : {offBubble, unheard}) {
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_TRUE(bubble->getCanBubbleCall());
    EXPECT_TRUE(bubble->isEnabled());
    EXPECT_FLOAT_EQ(bubble->getSkeleton()->getScale(), 1.f);
  }
  EXPECT_TRUE(clicked.empty());
  game.tapAt(centre(offBubble));
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(ThinkBubbleTest, ABubbleItsOwnerRemovesAtTheTapStillGivesTheInterlockBack) {
  ThinkBubble* bubble = addBubble(8, 1.f, false);
  // Removes the bubble from inside its own callback. The release that normally follows a moment
  // later cannot be left to a node that has gone, so the lock must be free right after the tap.
  bubble->setOnThinkBubbleClickCallBack([this](engine::Node* node, VoTouchEvent*) {
    clicked.push_back(node);
    node->removeFromParentAndCleanup(true);
  });
  waitUntilClickable(bubble);
  game.tapAt(centre(bubble));
  EXPECT_EQ(clicked.size(), 1u);
  EXPECT_FALSE(lockTaken());
  EXPECT_TRUE(floorsMove());
  game.stepSeconds(0.2f);
  EXPECT_FALSE(lockTaken());
}

TEST_F(ThinkBubbleTest, EveryTouchIsRefusedWhileAnotherItemHoldsOne) {
  ThinkBubble* bubble = addBubble(1);
  waitUntilClickable(bubble);
  RestaurantTouchLock::take();
  game.tapAt(centre(bubble));
  game.stepSeconds(0.3f);
  EXPECT_TRUE(clicked.empty());
  EXPECT_TRUE(lockTaken()) << "the holder's lock is not given back by a refused bubble";
  EXPECT_TRUE(bubble->isVisible());
}

TEST_F(ThinkBubbleTest, AMirroredBubbleStandsWhereItWasPutAndShowsItsPictureUnmirrored) {
  for (float direction : {1.f, -1.f}) {
    SCOPED_TRACE(direction);
    ThinkBubble* bubble = addBubble(0, direction);
    game.step();
    EXPECT_FLOAT_EQ(bubble->getScaleX(), direction);
    // Mirrored or not, the bubble is drawn at its place over the character, on screen.
    const Vec2 drawn = centre(bubble);
    // Half a point of tolerance is enough for rounding, but would reveal a mirrored skeleton drawn
    // to the side of its place.
    EXPECT_NEAR(drawn.x, 600.f, 0.5f);
    EXPECT_NEAR(drawn.y, 400.f, 0.5f);
    ASSERT_NE(bubble->getPicture(), nullptr);
    // Measured in the world, so the bubble's own -1 is included. The picture keeps a positive 0.7
    // only if it is turned back beneath the mirrored bubble.
    const Vec2 pictureScale = VoUtils::getNodeToWorldScale(bubble->getPicture());
    EXPECT_FLOAT_EQ(pictureScale.x, 0.7f);
    EXPECT_FLOAT_EQ(pictureScale.y, 0.7f);
  }
  ThinkBubble* empty = addBubble(ThinkBubble::kNoPicture, -1.f);
  EXPECT_FLOAT_EQ(empty->getScaleX(), -1.f);
}

TEST_F(ThinkBubbleTest, ShownAgainItAppearsOnceMoreAndKeepsItsClickableState) {
  ThinkBubble* bubble = addBubble(6);
  waitUntilClickable(bubble);
  game.tapAt(centre(bubble));
  game.stepSeconds(0.2f);
  ASSERT_FALSE(bubble->isVisible());

  bubble->showBubble();
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_TRUE(bubble->isEnabled());
  // True already while the appearance plays again. The wait below therefore matters for
  // getCanBubbleCall, which the first tap had cleared.
  EXPECT_TRUE(bubble->getCanClick());
  EXPECT_TRUE(bubble->getPicture()->isVisible());
  EXPECT_EQ(std::string(bubble->getSkeleton()->getPlayingAnimationName(1)), "aniApp");
  waitUntilClickable(bubble);
  game.tapAt(centre(bubble));
  // One click from before the bubble was hidden and one from after it was shown again.
  EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(ThinkBubbleTest, HiddenItFadesOutDisabledAndStaysInItsParent) {
  ThinkBubble* bubble = addBubble(7);
  waitUntilClickable(bubble);
  bubble->hideBubble();
  // Disabled at once, while the fade still runs, so a bubble on its way out takes no touch.
  EXPECT_FALSE(bubble->isEnabled());
  game.stepSeconds(0.6f);
  EXPECT_FALSE(bubble->isVisible());
  // Hiding does not remove the bubble from its owner, so the same object remains there to be shown
  // again.
  EXPECT_EQ(bubble->getParent(), owner);
  game.tapAt(centre(bubble));
  EXPECT_TRUE(clicked.empty());
}

TEST_F(ThinkBubbleTest, ChangingTheKindRebuildsItOnTheGeneralSkeletonsWithTheGuestIcons) {
  struct ChangeCase {
    int kind;
    const char* picture;  // "" for none
  };
  ThinkBubble* bubble = addBubble(0);
  // Kept to compare identity: an unchanged pointer shows that asking for the same kind rebuilt
  // nothing.
  VoSkeletonAnimation* first = bubble->getSkeleton();
  bubble->changeBubble(0);
  EXPECT_EQ(bubble->getSkeleton(), first) << "the same kind changes nothing";
  // The cases run in order on one bubble, from kind 0 to the seat, then 3, then no picture, so the
  // last also proves that the old picture is dropped. Here kind 3 gives foodicon_03.png, without
  // the shift by one that the food pictures have.
  for (const ChangeCase& c : {ChangeCase{ThinkBubble::kSeat, "game/k01_ui/guestIcon/tip.png"},
                              ChangeCase{3, "game/k01_ui/guestIcon/foodicon_03.png"},
                              ChangeCase{ThinkBubble::kNoPicture, ""}}) {
    SCOPED_TRACE(c.kind);
    bubble->changeBubble(c.kind);
    EXPECT_EQ(bubble->getType(), c.kind);
    ASSERT_NE(bubble->getSkeleton(), nullptr);
    EXPECT_EQ(bubble->getSkeleton()->getParent(), bubble);
    EXPECT_EQ(bubble->getSkeleton()->getTag(), c.kind);
    // A single child means that the previous skeleton was removed and not merely covered. The
    // picture does not count here, as it hangs from the skeleton.
    EXPECT_EQ(bubble->getChildrenCount(), 1u);
    if (*c.picture) {
      ASSERT_NE(bubble->getPicture(), nullptr);
      EXPECT_EQ(std::string(bubble->getPicture()->getSpriteFileName()), c.picture);
      EXPECT_EQ(bubble->getPicture()->getParent(), bubble->getSkeleton());
    } else {
      EXPECT_EQ(bubble->getPicture(), nullptr);
    }
  }
  game.step();
}

}  // namespace
