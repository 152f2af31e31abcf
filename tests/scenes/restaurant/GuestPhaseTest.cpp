/*
 * Checks guestPhaseAfter against a hand-written table of steps, for each pairing of the ten listed
 * phases with the five listed touches. expectedAfter looks the pair up in kSteps, so the eight
 * rows give the taken touches and the other 42 of the 50 pairs must yield nothing. A change to the
 * phase rules therefore needs the same change in the table.
 */
#include "scenes/restaurant/GuestPhase.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Listed by hand, like the touches below: a phase added to the enum goes unchecked until it is
// added here.
constexpr GuestPhase kPhases[] = {GuestPhase::Arriving, GuestPhase::ToWaitSpot, GuestPhase::Waiting,
                                  GuestPhase::ToSeat,   GuestPhase::Wishing,    GuestPhase::Ordering,
                                  GuestPhase::HandedOver, GuestPhase::Eating,   GuestPhase::Eaten,
                                  GuestPhase::Leaving};
constexpr GuestTouch kTouches[] = {GuestTouch::AskForTable, GuestTouch::OpenOrder, GuestTouch::CloseOrder,
                                   GuestTouch::Cook, GuestTouch::SendAway};

struct Step {
  GuestPhase phase;
  GuestTouch touch;
  GuestPhase next;
};

// Every touch a phase takes; every other pair of phase and touch leads nowhere.
constexpr Step kSteps[] = {
    {GuestPhase::Waiting, GuestTouch::AskForTable, GuestPhase::ToSeat},
    {GuestPhase::Wishing, GuestTouch::OpenOrder, GuestPhase::Ordering},
    {GuestPhase::Ordering, GuestTouch::CloseOrder, GuestPhase::Wishing},
    {GuestPhase::Ordering, GuestTouch::Cook, GuestPhase::HandedOver},
    {GuestPhase::Wishing, GuestTouch::SendAway, GuestPhase::Leaving},
    {GuestPhase::Ordering, GuestTouch::SendAway, GuestPhase::Leaving},
    {GuestPhase::Eating, GuestTouch::SendAway, GuestPhase::Leaving},
    {GuestPhase::Eaten, GuestTouch::SendAway, GuestPhase::Leaving},
};

std::optional<GuestPhase> expectedAfter(GuestPhase phase, GuestTouch touch) {
  for (const Step& s : kSteps) {
    // Ordering with Cook finds its row and gives HandedOver; Eating with Cook matches no row and
    // ends at nullopt.
    if (s.phase == phase && s.touch == touch) return s.next;
  }
  return std::nullopt;
}

TEST(GuestPhase, EachPhaseTakesOnlyItsTouchesAndAWrongTouchLeadsNowhere) {
  for (GuestPhase phase : kPhases) {
    for (GuestTouch touch : kTouches) {
      SCOPED_TRACE(testing::Message() << "phase " << static_cast<int>(phase) << " touch " << static_cast<int>(touch));
      EXPECT_EQ(guestPhaseAfter(phase, touch), expectedAfter(phase, touch));
    }
  }
}

}  // namespace
