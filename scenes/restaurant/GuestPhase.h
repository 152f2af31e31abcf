#pragma once

#include <optional>

// Where a guest stands on its road through the restaurant, in the order it walks it. Chefs and
// characters shown outside the restaurant stay in the first phase; nothing asks them anything.
enum class GuestPhase {
  // Brought by the vehicle (or on foot) until it has greeted.
  Arriving,
  // Walking from the stop to its wait spot.
  ToWaitSpot,
  // At its wait spot with the seat bubble: it wants a table.
  Waiting,
  // Walking up to its seat.
  ToSeat,
  // Seated with its wish (shown, or waiting to be served the dish cooked for it).
  Wishing,
  // The order card for its wish is open.
  Ordering,
  // The order was taken to the kitchen; the scene is being left.
  HandedOver,
  // Eating the dish served to it, bite by bite.
  Eating,
  // Has eaten: its heart (or, at the top level, its happy bubble) sends it away.
  Eaten,
  // On its way out; nothing more is asked of it.
  Leaving,
};

// What the player asks of a guest: a tap on one of its bubbles, its heart or its plate, or an
// answer on the order card.
enum class GuestTouch {
  // The seat bubble of a waiting guest.
  AskForTable,
  // The wish bubble of a seated guest.
  OpenOrder,
  // The order card's close button.
  CloseOrder,
  // The order card's cook button.
  Cook,
  // The heart, the happy bubble, the dirty plate or the card's leave question.
  SendAway,
};

// The phase a touch leads the guest in the phase to; nothing when the phase does not take that
// touch, and the touch then does nothing at all.
std::optional<GuestPhase> guestPhaseAfter(GuestPhase phase, GuestTouch touch);
