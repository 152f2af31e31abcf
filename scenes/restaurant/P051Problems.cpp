// The problems (a broken lamp, a puddle, the dirt) shown and taken away as the player moves between
// floors, the entries into the other scenes and the heart a finished mini-game leaves.

#include "scenes/restaurant/P051.h"

void P051::updateProblemsForView(int) {}

void P051::gotoOtherScene(int) {
  if (handingOver) {
    return;
  }
  // The staff scene, the recipe book and the mini-games are entered from here.
}

void P051::addHeart() {}
