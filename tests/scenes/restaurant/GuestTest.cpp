/*
 * Plays a guest's animations in the game harness, steps the clock and checks what follows: the
 * animation now playing, the recorded starts, the sounds asked for and the bubbles. A guest and
 * its front layer are two Guest objects under one owner, linked by setSKFront, so many tests look
 * at both to see that they stay in step. Sound requests pile up until clearAsked, which is called
 * where an earlier request could pass for a later one.
 */
#include "scenes/restaurant/Guest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RestaurantSupport.h"
#include "document/VoSkeletonAnimation.h"
#include "engine/skeleton/Skeleton.h"
#include "framework/VoSprite.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/ThinkBubble.h"

namespace {

using engine::Vec2;
using restaurant_test::RestaurantTest;
using restaurant_test::StartRecorder;

class GuestTest : public RestaurantTest {
 protected:
  // A guest with its front layer on the owner.
  Guest* addGuest(int modelNO) {
    Guest* guest = Guest::create(modelNO, false);
    EXPECT_NE(guest, nullptr);
    // EXPECT_NE only records the failure and goes on, and gtest's ASSERT macros need a void
    // function, so the null is handed back by hand.
    if (!guest) return nullptr;
    guest->setPosition(500.f, 300.f);
    owner->addChild(guest);
    Guest* front = Guest::create(modelNO, true);
    EXPECT_NE(front, nullptr);
    if (front) {
      // The higher order draws the front layer over the guest, which was added with the default
      // order.
      owner->addChild(front, 10);
      guest->setSKFront(front);
    }
    return guest;
  }
};

TEST(GuestSoundKeys, NumberTheModelInTwoDigitsAndTheSoundInThree) {
  struct KeyCase {
    int modelNO;
    int sound;
    const char* key;
  };
  // Model 10 borrows the voice of model 4: sound 11 gives "Npc04:011", not "Npc10:011".
  const std::vector<KeyCase> cases = {{3, 12, "Npc03:012"}, {0, 11, "Npc00:011"}, {7, 13, "Npc07:013"},
                                      {4, 11, "Npc04:011"}, {10, 11, "Npc04:011"}, {10, 13, "Npc04:013"}};
  for (const KeyCase& c : cases) EXPECT_EQ(Guest::soundKey(c.modelNO, c.sound), c.key) << c.modelNO << " " << c.sound;
}

TEST_F(GuestTest, TheBiteIsHeardOnceAMealThoughBothRoundsCarryItsEvent) {
  for (bool second : {false, true}) {
    SCOPED_TRACE(second);
    game.clearAsked();
    Guest* guest = addGuest(10);
    // Both recorders must be attached before the meal starts, or the first of the two "aniEating"
    // starts counted below would be missed.
    StartRecorder figure(guest->getSkeleton());
    StartRecorder front(guest->getSKFront()->getSkeleton());
    const float rounds = guest->playAnimationEat(second);
    // The returned time covers the two rounds but not the ending that follows them, so the test
    // steps a second more to let the ending run out into the seated idle.
    EXPECT_FLOAT_EQ(rounds, 2.f * guest->getAnimationDuration("aniEating"));
    EXPECT_GT(rounds, 0.f);
    EXPECT_TRUE(guest->getSKFront()->isVisible());
    game.stepSeconds(rounds + 1.f);

    const std::string end = second ? "aniEating_end_02" : "aniEating_end_01";
    EXPECT_EQ(figure.count("0:aniEating"), 2);
    EXPECT_TRUE(figure.saw("0:" + end));
    EXPECT_TRUE(front.saw("0:" + end));
    EXPECT_EQ(std::string(guest->getSkeleton()->getPlayingAnimationName(0)), "aniIdle_sit");
    EXPECT_EQ(soundCount("Npc04:011"), 1) << "model 10 speaks as 04, and the bite once";
    EXPECT_EQ(soundCount("Npc04:013"), 1);

    // The next meal is heard again.
    guest->playAnimationEat(second);
    game.stepSeconds(rounds + 1.f);
    // Sounds were not cleared between the meals, so 2 means one bite in each. A once-a-meal mark
    // that was not reset would leave the count at 1.
    EXPECT_EQ(soundCount("Npc04:011"), 2);
  }
}

TEST_F(GuestTest, AFrontLayerStartsHiddenOnTheSecondSkeletonAndMakesNoBubbles) {
  Guest* front = Guest::create(3, true);
  ASSERT_NE(front, nullptr);
  owner->addChild(front);
  EXPECT_TRUE(front->isFrontLayer());
  EXPECT_FALSE(front->isVisible());
  EXPECT_EQ(front->getModelName(), "game/skeleton/npc/pangdun/pangdun02");
  // Both kinds of bubble are asked for on the front layer itself, and both requests must leave it
  // without one.
  front->creatThinkBubble(Vec2(300.f, 300.f), 2);
  front->createTipBubble();
  EXPECT_EQ(front->getBubble(), nullptr);
  EXPECT_EQ(front->getTipBubble(), nullptr);
  EXPECT_EQ(Guest::create(9, true), nullptr) << "the chefs have no front layer";
}

TEST_F(GuestTest, OnlyModelThreeWalksAwayAndTheOthersLeaveTheirFrontLayerAsItWas) {
  for (int modelNO : {3, 5}) {
    SCOPED_TRACE(modelNO);
    Guest* guest = addGuest(modelNO);
    // Sitting shows the front layer first, so that a walk back has something to hide. Model 5
    // stands for the models without that walk: the call leaves "aniSit" playing and the front
    // layer shown.
    guest->playAnimationSit();
    ASSERT_TRUE(guest->getSKFront()->isVisible());
    guest->playAnimationWalkBack();
    const bool walks = modelNO == 3;
    EXPECT_EQ(std::string(guest->getSkeleton()->getPlayingAnimationName(0)), walks ? "aniWalk_back" : "aniSit");
    EXPECT_EQ(guest->getSKFront()->isVisible(), !walks);
  }
}

TEST_F(GuestTest, SittingShowsTheFrontLayerWithTheSameAnimationsAndWalkingHidesIt) {
  Guest* guest = addGuest(1);
  Guest* front = guest->getSKFront();
  EXPECT_FLOAT_EQ(guest->playAnimationSit(), guest->getAnimationDuration("aniSit"));
  EXPECT_TRUE(front->isVisible());
  EXPECT_EQ(std::string(front->getSkeleton()->getPlayingAnimationName(0)), "aniSit");
  EXPECT_TRUE(game.wasSoundAsked("P000:014"));
  // Long enough for "aniSit" to end and hand over to the seated idle on both skeletons, with no
  // further call.
  game.stepSeconds(1.f);
  EXPECT_EQ(std::string(guest->getSkeleton()->getPlayingAnimationName(0)), "aniIdle_sit");
  EXPECT_EQ(std::string(front->getSkeleton()->getPlayingAnimationName(0)), "aniIdle_sit");

  guest->playAnimationIdle();
  // Standing idle is checked on the front layer's skeleton, while walking is checked on the front
  // layer itself; these are separate visibility flags, and one does not stand in for the other.
  EXPECT_FALSE(front->getSkeleton()->isVisible());
  guest->playAnimationIdleSit();
  EXPECT_TRUE(front->getSkeleton()->isVisible());
  EXPECT_GT(guest->playAnimationWalk(), 0.f);
  EXPECT_FALSE(front->isVisible());
  game.clearAsked();
  guest->playAnimationHello(true);
  EXPECT_TRUE(game.wasSoundAsked("Npc01:012"));
  EXPECT_FALSE(front->isVisible());
  guest->setSoundOn(false);
  // The first hello already asked for "Npc01:012", so without this the muted one would seem to be
  // heard.
  game.clearAsked();
  guest->playAnimationHello(true);
  EXPECT_FALSE(game.wasSoundAsked("Npc01:012")) << "a guest with its sounds off says nothing";
}

TEST_F(GuestTest, DrinkingPutsTheCupIntoTheFrontLayerAndGulpsAfterAMoment) {
  Guest* guest = addGuest(6);
  VoSprite* cup = VoSprite::create("game/common/think/face.png", true);
  ASSERT_NE(cup, nullptr);
  // The cup goes into a slot of the front layer's skeleton, not of the guest's own.
  engine::skel::Slot* slot = guest->getSKFront()->getSkeleton()->findSlot("p070_001");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->getAttachment(), nullptr) << "the drink slot starts empty";

  EXPECT_FLOAT_EQ(guest->playAnimationDrink(false, cup), guest->getAnimationDuration("aniDrink"));
  EXPECT_NE(slot->getAttachment(), nullptr);
  EXPECT_TRUE(guest->getSKFront()->isVisible());
  // Two half-second steps bracket the gulp: silent at 0.5 s, heard by 1 s. The guest's own voice
  // is checked only at 2 s.
  game.stepSeconds(0.5f);
  EXPECT_FALSE(game.wasSoundAsked("P103:010"));
  game.stepSeconds(0.5f);
  EXPECT_TRUE(game.wasSoundAsked("P103:010"));
  game.stepSeconds(1.f);
  EXPECT_TRUE(game.wasSoundAsked("Npc06:013"));

  guest->clearDrink();
  EXPECT_EQ(slot->getAttachment(), nullptr);
  guest->stopAllAnimationSound();
}

TEST_F(GuestTest, AGuestGoneBeforeItsGulpPlaysNoGulp) {
  Guest* guest = addGuest(4);
  guest->playAnimationDrink(true, nullptr);
  // Removes the guest while its gulp is still pending, since the drinking test hears none by 0.5
  // s. The next step reaches 1.4 s, past the 1 s by which a gulp would be heard, so a delayed call
  // outliving its guest would show up here.
  game.stepSeconds(0.4f);
  guest->removeFromParentAndCleanup(true);
  game.stepSeconds(1.f);
  EXPECT_FALSE(game.wasSoundAsked("P103:010"));
}

TEST_F(GuestTest, BubblesStandUprightOnAMirroredGuestAndTheTipBubbleTakesTheMainOnesPlace) {
  Guest* guest = addGuest(2);
  // The negative scale would mirror child nodes too, so a bubble has to turn itself back; that is
  // why the checks below read the world scale and not the bubble's own.
  guest->setScaleX(-1.f);
  guest->creatThinkBubble(Vec2(600.f, 500.f), 4);
  ThinkBubble* bubble = guest->getBubble();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->getParent(), guest);
  // The position passed in is a world position: the bubble lands at (600, 500) although its parent
  // stands at (500, 300) and is mirrored. The tolerance absorbs rounding in the conversion.
  EXPECT_TRUE(bubble->getPositionWorld().fuzzyEquals(Vec2(600.f, 500.f), 0.01f));
  EXPECT_GT(VoUtils::getNodeToWorldScale(bubble).x, 0.f);

  guest->createTipBubble();
  ThinkBubble* tip = guest->getTipBubble();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->getType(), ThinkBubble::kSeat);
  EXPECT_EQ(tip->getPosition(), bubble->getPosition());
  EXPECT_GT(VoUtils::getNodeToWorldScale(tip).x, 0.f);

  guest->setThinkBubbleType(ThinkBubble::kSeat);
  EXPECT_EQ(bubble->getType(), ThinkBubble::kSeat);
  guest->setThinkBubbleTag(77);
  EXPECT_EQ(bubble->getTag(), 77);
  // Takes away the main bubble only. The tip bubble stays, which lets the click below reach it.
  guest->removeBubble();
  EXPECT_EQ(guest->getBubble(), nullptr);
  EXPECT_EQ(bubble->getParent(), nullptr);
  guest->doThinkBubbleClickAction();
  EXPECT_FALSE(tip->getSkeleton()->isEnabled()) << "the tip bubble answers when there is no main one";
}

TEST_F(GuestTest, AGuestLeavingForGoodTakesItsFrontLayerWithIt) {
  Guest* guest = addGuest(0);
  // Holds a reference of its own, so the front layer can still be inspected after the guest's
  // removal has let go of it.
  engine::RefPtr<Guest> front(guest->getSKFront());
  // The front layer was never given a position, so matching the guest's (500, 300) after two
  // frames shows that it follows.
  game.step(2);
  EXPECT_EQ(front->getPosition(), guest->getPosition()) << "the front layer follows";
  guest->removeFromParentAndCleanup(true);
  EXPECT_EQ(front->getParent(), nullptr);
  EXPECT_EQ(front->getFollowingNode(), nullptr);
  // A count of 1 shows that the owner and the guest have both released the front layer; a higher
  // one would mean that something still holds it.
  EXPECT_EQ(front->getReferenceCount(), 1u) << "only this test holds it now";
}

}  // namespace
