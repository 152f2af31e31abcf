#pragma once

class SkeletonHelper;
class VoSprite;

// The puddles on the tables of floors 2 and 3 and the dirt in the hall, nodes the layout already
// holds. Each shows on the floor the save data names for its mini-game, its icon popping in once
// while it stays; a tap on it goes through the props layer, whose interlock it takes part in.
class SpillProps {
 public:
  explicit SpillProps(SkeletonHelper& layer);

  // Makes the sprite of that floor a tappable puddle or dirt, shown where the save data says.
  void prepareWater(VoSprite* sprite, int floor);
  void prepareDirt(VoSprite* sprite, int floor);
  void showWater(VoSprite* sprite);
  void showWaterIcon(VoSprite* sprite);
  void hideWater(VoSprite* sprite);
  void showDirt(VoSprite* sprite);
  void showDirtIcon(VoSprite* sprite);
  void hideDirt(VoSprite* sprite);

 private:
  void prepare(VoSprite* sprite, int floor, int shownFloor, const char* name, const char* icon);

  SkeletonHelper& layer_;
};
