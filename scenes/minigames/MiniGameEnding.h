#pragma once

class PBase;

// How a mini-game ends and goes back to the restaurant. A finished game is recorded (the
// restaurant retires its problem from the done flag, and the game counts towards the rounds of
// finished games); then the end particle plays and the restaurant follows. The back button
// records nothing: a game left that way keeps its problem.
class MiniGameEnding {
 public:
  MiniGameEnding() = delete;

  // Seconds from the end particle to the switch back to the restaurant.
  static constexpr float kReturnSeconds = 3.f;
  // Tag of the return sequence on the scene (a return with a lead-in).
  static constexpr int kReturnTag = 20161101;

  // Marks the running mini-game done and counts it; with the entry label and the analytics key
  // both known, sends the finish event. The scene's back button goes off for good, so an ending
  // once begun cannot be undone by leaving through it.
  static void recordMiniGameFinished(PBase* scene);
  // The end particle after the lead-in, then the restaurant 3 s later, both on the scene, so a
  // scene left meanwhile asks for nothing more. Without a lead-in the particle plays at once and
  // the return is the game-wide delay, which outlives the scene.
  static void returnToRestaurant(PBase* scene, float leadIn);
};
