#pragma once

#include <vector>

#include "shell/GameNumber.h"

// The restaurant's guest bookkeeping: which guest waits and sits where, what each seat wishes and
// was served, who left last, how likely each dish is to be wished next and when each of the three
// problems (lamp, water, dirt) may come or go. Everything lives in GameSaveData, so the lists
// outlast the restaurant scene; every function that changes a list writes the whole list back
// before it returns, so the next call and the next build of the scene see the change. The draws
// all go through the engine's one random source. Main thread only.
//
// Numbering: guests 0 to 6, wait spots 0 and 1, seats 0 to 3 (0 and 1 on floor 2, 2 and 3 on
// floor 3), vehicles 1 to 5, dishes 0 to 9; -1 marks an empty entry.
class P051Manager final {
 public:
  P051Manager() = delete;

  // The next arriving guest: an id, -2 when the hall is too full to take one, -1 when every
  // guest is busy, waiting, seated or among the last two to leave.
  static int getOneGuest();
  // The vehicle that brings the guest, -1 for an id outside 0 to 6.
  static int getCarIdxByGuest(int guest);
  // Puts the guest on the first empty wait spot and returns it; -1 when both are taken.
  static int getWaitIdx(int guest);
  // Frees the wait spot.
  static void guestWaitToEat(int waitIdx);
  // Puts the guest on a random empty seat and returns it; -1 when every seat is taken.
  static int getEatIdx(int guest);
  // The seat's stored wish, else a fresh choice by priority that the caller stores itself.
  static int getWantedFood(int eatIdx);
  static void setWantedFood(int foodIdx, int eatIdx);
  // The dish served to the seat, -1 while its guest waits for it.
  static int getFinishFood(int eatIdx);
  static void setFinishFood(int foodIdx, int eatIdx);
  // Clears the seat and records its guest as the newest of the last two to leave.
  static void guestEatToLeave(int eatIdx);
  // Gives the leaving guest's dish back to the pool at 0, one random other dish gaining 1.
  static void resetFoodIdxPriority(int foodIdx);
  // Opens two random dishes once per run; later calls do nothing.
  static void initSomeGamePriority();
  // Chooses the next wish among the dishes of the highest priority and ages every other one;
  // -1, changing nothing, when every dish is wished already.
  static int getFoodIdxByPriority();

  static bool isHaveIdxInVector(int value, const std::vector<int>& list);
  // The number of entries that are 0 or more.
  static int getVecFullIdxSize(const std::vector<int>& list);

  // The problems: P020 the broken lamp, P012 the water on a table, P013 the dirt. A hide counter
  // grows while its problem is hidden, a show counter while it is shown, never both at once.
  static bool getP020CanShow();
  static bool getP012CanShow();
  static bool getP013CanShow();
  // The floor the problem may be taken away from now, -1 while it must stay.
  static int getP020CanHide();
  static int getP012CanHide();
  static int getP013CanHide();
  // Adds n to the counter when its problem is in the matching state; n of 0 or less resets it.
  static void addP020Hide(int n);
  static void addP012Hide(int n);
  static void addP013Hide(int n);
  static void addP020Show(int n);
  static void addP012Show(int n);
  static void addP013Show(int n);
  // Shows the problem on a floor (1 or more) or marks it hidden (below 1).
  static void setP020ShowIdx(int floor);
  static void setP012ShowIdx(int floor);
  static void setP013ShowIdx(int floor);
  static int getP020ShowIdx();
  static int getP012ShowIdx();
  static int getP013ShowIdx();

  // The game number of the dish's first cooking step; the salad's for 0 and for any unknown dish.
  static GameNumber getGameNumberByFoodIdx(int foodIdx);
};
