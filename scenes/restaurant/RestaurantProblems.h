#pragma once

class P051;
class VoSkeletonAnimation;
class VoSprite;

// The restaurant's problems: a broken lamp on a dining floor, a puddle on a table and the dirt in
// the hall. Their counters grow as the player moves between floors and comes back from other
// scenes; a problem comes where the rules let it and goes when its mini-game was finished. A tap on
// one goes through the props layer to the scene, which enters its mini-game; back from a finished
// one a heart drops where the problem was.
class RestaurantProblems {
 public:
  explicit RestaurantProblems(P051& scene);

  // Finds the puddles and the dirt, tags them with their floor and hands them to the props layer.
  void build();
  // Hands the puddles and the dirt to the props layer, which makes them tappable.
  void initProblemProps();

  // The counters: every change of floor counts 1, every return from another scene 3.
  void updateGameStatesWhenScroll();
  void updateGameStatesWhenInit();
  // Shows or takes away the lamp, the puddle and the dirt for the view just entered.
  void updateProblemsForView(int view);
  // The heart a finished mini-game leaves at its problem's place, flying to the counter.
  void addHeart();

  // ----- what the player sees -----
  // The puddle of floor 2 or 3, and the dirt of the hall; null when the layout lacks them.
  VoSprite* puddle(int floor) const;
  VoSprite* dirt() const { return dirt_; }

 private:
  // The lamp, its repair icon and the puddle of floor 2 or 3; a missing one is logged and gives null.
  VoSkeletonAnimation* lampOf(int floor) const;
  VoSprite* lampIconOf(int floor) const;
  VoSprite* puddleOf(int floor) const;
  void updateLamp(int view);
  void updatePuddle(int view);
  void updateDirt(int view);

  P051& scene_;
  VoSprite* f2Water_ = nullptr;
  VoSprite* f3Water_ = nullptr;
  VoSprite* dirt_ = nullptr;
};
