#include "scenes/restaurant/GuestPhase.h"

std::optional<GuestPhase> guestPhaseAfter(GuestPhase phase, GuestTouch touch) {
  switch (touch) {
    case GuestTouch::AskForTable:
      if (phase == GuestPhase::Waiting) return GuestPhase::ToSeat;
      break;
    case GuestTouch::OpenOrder:
      if (phase == GuestPhase::Wishing) return GuestPhase::Ordering;
      break;
    case GuestTouch::CloseOrder:
      if (phase == GuestPhase::Ordering) return GuestPhase::Wishing;
      break;
    case GuestTouch::Cook:
      if (phase == GuestPhase::Ordering) return GuestPhase::HandedOver;
      break;
    case GuestTouch::SendAway:
      // A seated guest may always be sent away, hungry or fed; one still on its way in may not.
      if (phase == GuestPhase::Wishing || phase == GuestPhase::Ordering || phase == GuestPhase::Eating ||
          phase == GuestPhase::Eaten) {
        return GuestPhase::Leaving;
      }
      break;
  }
  return std::nullopt;
}
