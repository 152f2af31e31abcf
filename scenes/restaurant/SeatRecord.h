#pragma once

#include <string>

// What the save data keeps of one seat (0 to 3). The save data stores it spread over five lists
// indexed by seat (GuestEat, GuestWanted, GuestFinish, AteFoods, AteFoodIdxs), and they stay
// stored that way; the restaurant reads a seat whole and writes it back whole, so no caller
// changes one list of a seat and forgets another.
//
// A list too short for the seat reads as the empty entry and is left as it is when written.
struct SeatRecord {
  // The guest sitting there (GuestEat); -1 for a free seat.
  int guest = -1;
  // The dish the guest wishes (GuestWanted); -1 before a wish.
  int wanted = -1;
  // The dish served to the guest (GuestFinish); -1 while it waits for it.
  int finished = -1;
  // The picture of what is left on the plate (AteFoods); empty for none.
  std::string ateFood;
  // The dish whose remains the picture shows (AteFoodIdxs); -1 for none.
  int ateDish = -1;

  // The seat as the save data holds it now.
  static SeatRecord read(int seat);
  // Writes every one of the seat's entries back into its list.
  void write(int seat) const;
  // Whether the save data's lists have a place for the seat at all.
  static bool isStored(int seat);
};
