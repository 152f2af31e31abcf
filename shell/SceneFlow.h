#pragma once

#include <span>

#include "shell/GameNumber.h"

// The restaurant's ways into another scene, as the chef, the head-up display and the props
// report them. The gift opens a pop-up of the restaurant itself and leads to no scene.
enum class RestaurantEntry : int {
  Staff = 1,
  Lamp = 2,
  Puddle = 3,
  Dirt = 4,
  RecipeBook = 5,
  Gift = 6,
};

// The ways a scene is left. Each names what happened, not where it leads: the table in
// SceneFlow.cpp says where.
enum class SceneExit {
  StoryDone,        // the opening story ends or is skipped
  MovieDone,        // the opening movie ends
  StepDone,         // a cooking step is done and hands over to the next
  DishChosen,       // a dish is ordered in the restaurant or practised from the recipe book
  DishDone,         // the dish result is accepted
  DishLeft,         // a scene is left with its back button
  MiniGameDone,     // a mini-game is done
  StaffEntry,       // the restaurant's entries, one per RestaurantEntry that opens a scene
  LampEntry,
  PuddleEntry,
  DirtEntry,
  RecipeBookEntry,
  Home,             // the pop-up menu's home item
  Restart,          // the developer's restart button: the scene anew
};

// The whole scene graph of the game: from which scene each exit leads where. Scenes ask the
// flow to move on by an exit and never ask the switch themselves, so that a reader finds every
// transition here and in the dish steps. Only the splash hands over to the story without it,
// the one scene that starts before the switch can run; the developer's debug menu jumps
// through jumpTo.
class SceneFlow {
 public:
  // Where an edge's target comes from.
  enum class Goes {
    Scene,       // the fixed scene of the edge
    NextStep,    // the dish's next step, or the dish result after its last (DishSteps)
    FirstStep,   // the first step of the chosen dish (DishSteps)
    AfterDish,   // the recipe book while one of its pages is open, else the restaurant
    SameScene,   // the scene itself, anew
  };
  // One edge. A `from` of GAME_NONE stands for every scene: the scene base's buttons are on
  // every scene, and the opening movie has no number of its own.
  struct Edge {
    GameNumber from;
    SceneExit exit;
    Goes goes;
    GameNumber to;
  };

  // Every edge of the graph, for the table test.
  static std::span<const Edge> edges();

  // The scene the exit leads to from the scene; `dish` only counts for DishChosen. GAME_NONE,
  // with a log line, when the scene has no such exit.
  static GameNumber targetOf(GameNumber from, SceneExit exit, int dish = -1);
  // Asks the switch for the exit's target. False, the scene staying as it is, when there is no
  // target or the switch refuses (another switch under way).
  static bool moveOn(GameNumber from, SceneExit exit, int dish = -1);
  // The exit a restaurant entry takes; false for the gift and for a value that is no entry.
  static bool exitOfEntry(RestaurantEntry entry, SceneExit* exit);
  // The scene after a dish, done or left: the recipe book while a page is open, else the
  // restaurant.
  static GameNumber afterDish();
  // The debug menu's jump to any registered scene.
  static bool jumpTo(GameNumber number);
};
