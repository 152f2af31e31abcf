#pragma once

#include <string>

#include "shell/GameSaveData.h"

struct ScoreTemplate;

// The rules the dish result scene applies to a finished dish: its grade and seal, the chef's
// experience and level, the clothes and tools a new level brings, and the count of finished games.
// Each call reads and writes the save data at the moment the scene takes that decision, so the
// scene keeps its order: grading and level-up decision while it is built, level and experience
// when the level panel starts, the counter and the next scene on OK. Main thread only.
class DishGrading {
 public:
  // What a dish's total earns: grade 0 (lowest) to 3, seal 1 to 4 and the chef's experience.
  struct Grade {
    int grade = 0;
    int seal = 1;
    int expGain = 50;
  };

  // The chef who cooks and where that chef stands.
  struct Chef {
    bool isBoy = true;
    std::string prefix;  // "boy" or "girl", the head of the chef's keys and item rows
    int level = 1;
    int exp = 0;           // experience inside the current level
    int need = 0;          // experience that leaves the current level
    int nextNeed = 0;      // experience that leaves the next level
    bool atTop = false;    // level 15 or above: nothing more is earned
    bool hasLevelRow = true;  // false for a level the level table has no row for
    // Whether nothing is added at this level: the top, or a level without a usable need.
    bool earnsNothing() const { return atTop || !hasLevelRow || need <= 0; }
    // Where the level bar starts, in per cent.
    float startPercent() const;
  };

  // The level-up decision taken while the scene is built.
  struct LevelUp {
    Chef chef;
    bool levelUp = false;
    GameSaveData::IntList cloths;     // 0-based positions of the clothes the new level brings
    GameSaveData::IntList cookTools;  // 0-based positions of the tools the new level brings
  };

  static constexpr int kTopLevel = 15;

  // The grade of a total against a score-table row; without a row the total earns the lowest.
  static Grade gradeScore(int score, const ScoreTemplate* row);
  // Grades the held dish's score against its row and keeps the better seal of the dish.
  static Grade gradeDish();
  // The seal's picture.
  static std::string sealPicture(int seal);

  // The chef who cooks, read from the settings store and the level table.
  static Chef readChef();
  // Whether a gain lifts the chef out of the current level.
  static bool reachesNextLevel(const Chef& chef, int expGain);
  // Decides the level-up and stores its flag, the new items and their lists for the restaurant.
  static LevelUp decideLevelUp(int expGain);
  // Stores the chef's level and experience after the gain; returns the chef as read before it.
  static Chef storeLevelAndExp(int expGain);

  // Counts one finished game, sending the analytics of the round counts; returns the new count.
  static int countFinishedGame();
  // The scene after the result, as the scene flow leads: the recipe book when the dish came from
  // it, else the restaurant.
  static int nextGameNumber();
};
