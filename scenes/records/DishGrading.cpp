/*
 * Turns a finished dish's score into a grade, a seal and experience, then applies that experience
 * to the cooking chef in two separate steps. decideLevelUp flags the level-up and records the new
 * items but leaves level and experience alone; storeLevelAndExp writes those. Both start from a
 * fresh readChef, so the decision has to come before the store, after which the chef reads back
 * with the new level and the remainder. Table rows are found by keys built from a pattern and a
 * number, and a missing row means the lowest grade, no experience or a skipped item.
 */
#include "scenes/records/DishGrading.h"

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "platform/NumberedText.h"
#include "platform/VoUtils.h"
#include "shell/GameNumber.h"
#include "shell/SceneFlow.h"
#include "shell/SettingsKeys.h"
#include "tables/ClothTemplate.h"
#include "tables/CookToolTemplate.h"
#include "tables/LevelTemplate.h"
#include "tables/ScoreTemplate.h"

namespace {

constexpr int kClothRows = 30;
constexpr int kCookToolRows = 18;
constexpr int kEarnedAtLevel = 1;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

const LevelTemplate* levelRow(int level) {
  return ConfigDataTemplate<LevelTemplate>::Find(NumberedText::of("level%02d", level));
}

// The experience after the gain, in floating point as the level-up test compares it.
float expAfter(const DishGrading::Chef& chef, int expGain) {
  return static_cast<float>(chef.exp) + static_cast<float>(expGain);
}

}  // namespace

// Past both tests need is above 0, so the division cannot hit zero. Experience 30 of a need of 120
// gives 25; experience carried beyond the need gives more than 100.
float DishGrading::Chef::startPercent() const {
  if (atTop) return 100.0f;
  if (earnsNothing()) return 0.0f;
  return static_cast<float>(exp) / static_cast<float>(need) * 100.0f;
}

// The thresholds are tested from the highest down and a score equal to one earns it, so a row must
// hold them in rising order. With 100, 200 and 300 as thresholds 2 to 4, a score of 200 gives
// grade 2, seal 3 and 80 experience.
DishGrading::Grade DishGrading::gradeScore(int score, const ScoreTemplate* row) {
  if (row == nullptr) return Grade{};
  if (score >= row->threshold4) return Grade{3, 4, 100};
  if (score >= row->threshold3) return Grade{2, 3, 80};
  if (score >= row->threshold2) return Grade{1, 2, 65};
  return Grade{};
}

DishGrading::Grade DishGrading::gradeDish() {
  GameSaveData* data = GameSaveData::getInstance();
  // A dish that arrives without its index (a test start, a lost hand-over) counts as the first.
  const int foodIdx = data->getFoodIdxIntoGame();
  // The save data counts dishes from 0 and the score table from 1: index 6 looks up "p007" and is
  // turned back into 6 when the seal is stored.
  const int dishNumber = foodIdx == -1 ? 1 : foodIdx + 1;
  const ScoreTemplate* row = ConfigDataTemplate<ScoreTemplate>::Find(NumberedText::of("p%03d", dishNumber));
  if (row == nullptr) {
    engine::logPrint(engine::LogPriority::WARN, "P021", "no score row for dish %d: graded lowest", dishNumber);
  }
  const Grade grade = gradeScore(data->getScore(), row);
  data->setRankByFoodIdx(dishNumber - 1, grade.seal);
  return grade;
}

std::string DishGrading::sealPicture(int seal) { return NumberedText::of("game/p021_finish/seal%02d.png", seal); }

DishGrading::Chef DishGrading::readChef() {
  Chef chef;
  GameSaveData* data = GameSaveData::getInstance();
  chef.isBoy = data->getNpcSelected(1) == 1;
  chef.prefix = chef.isBoy ? "boy" : "girl";
  chef.level = data->getChefLevel(chef.isBoy);
  chef.exp = data->getChefExp(chef.isBoy);
  chef.atTop = chef.level >= kTopLevel;
  // Leaving before the table lookup keeps need and nextNeed at 0 and hasLevelRow true, so at the
  // top only atTop tells why nothing is earned.
  if (chef.atTop) return chef;
  const LevelTemplate* row = levelRow(chef.level);
  chef.hasLevelRow = row != nullptr;
  if (row == nullptr) {
    // A level the table lacks (the stored level is always one of 1 to 15) earns nothing rather
    // than being guessed at.
    engine::logPrint(engine::LogPriority::WARN, "P021", "no level row for %s level %d: nothing earned",
                     chef.prefix.c_str(), chef.level);
    return chef;
  }
  chef.need = row->exp;
  const LevelTemplate* next = levelRow(chef.level + 1);
  chef.nextNeed = next != nullptr ? next->exp : 0;
  return chef;
}

bool DishGrading::reachesNextLevel(const Chef& chef, int expGain) {
  if (chef.earnsNothing()) return false;
  // Meeting the need exactly is enough: experience 40 plus a gain of 60 leaves a level that needs
  // 100.
  return static_cast<float>(chef.need) <= expAfter(chef, expGain);
}

DishGrading::LevelUp DishGrading::decideLevelUp(int expGain) {
  LevelUp decision;
  decision.chef = readChef();
  decision.levelUp = reachesNextLevel(decision.chef, expGain);
  // Without a level-up nothing is written, so a flag or item list stored earlier stays as it was.
  if (!decision.levelUp) return decision;

  const Chef& chef = decision.chef;
  GameSaveData* data = GameSaveData::getInstance();
  settings()->setBoolForKey(SettingsKeys::kIsRoleUpdate, true);
  const int newLevel = chef.level + 1;
  for (int i = 1; i <= kClothRows; ++i) {
    const ClothTemplate* row =
        ConfigDataTemplate<ClothTemplate>::Find(NumberedText::of("%s:%03d", chef.prefix.c_str(), i));
    if (row == nullptr || row->unlockType != kEarnedAtLevel || row->unlockLevel != newLevel) continue;
    // The list takes 0-based positions while the save data is given the 1-based row number: row 7
    // goes into the list as 6 and into addOneNewCloth as 7.
    decision.cloths.push_back(i - 1);
    data->addOneNewCloth(chef.isBoy, i);
  }
  // Tools are earned by level alone: the starting grade has level 0, which no new level matches.
  for (int i = 1; i <= kCookToolRows; ++i) {
    const CookToolTemplate* row = ConfigDataTemplate<CookToolTemplate>::Find(NumberedText::of("ct%02d", i));
    if (row == nullptr || row->unlockLevel != newLevel) continue;
    decision.cookTools.push_back(i - 1);
    data->addOneNewCookTool(chef.isBoy, i);
  }
  // An empty list would wipe what an earlier dish left for the restaurant's pop-up.
  if (!decision.cloths.empty()) {
    data->setIsGotNewCloth(chef.isBoy, true);
    data->setGotCloths(decision.cloths);
  }
  if (!decision.cookTools.empty()) {
    data->setIsGotNewCookTool(chef.isBoy, true);
    data->setGotCookTools(decision.cookTools);
  }
  return decision;
}

// Each call adds the gain again to what is stored, so it must run once per dish.
DishGrading::Chef DishGrading::storeLevelAndExp(int expGain) {
  const Chef chef = readChef();
  if (chef.earnsNothing()) return chef;
  const float after = expAfter(chef, expGain);
  if (reachesNextLevel(chef, expGain)) {
    const int newLevel = chef.level + 1;
    if (newLevel == 5 || newLevel == 10 || newLevel == 15) {
      VoUtils::umengEvent1(NumberedText::of("level_%d", newLevel).c_str(), chef.prefix.c_str());
    }
    // One level per dish: whatever lies beyond the need is carried, even past the next need.
    settings()->setIntegerForKey(SettingsKeys::chefLevel(chef.isBoy), newLevel);
    // With 80 experience, a gain of 65 and a need of 100, the sum of 145 leaves 45 in the new
    // level.
    settings()->setIntegerForKey(SettingsKeys::chefExp(chef.isBoy),
                                 static_cast<int>(after - static_cast<float>(chef.need)));
  } else {
    settings()->setIntegerForKey(SettingsKeys::chefLevel(chef.isBoy), chef.level);
    settings()->setIntegerForKey(SettingsKeys::chefExp(chef.isBoy), static_cast<int>(after));
  }
  return chef;
}

int DishGrading::countFinishedGame() {
  GameSaveData::getInstance()->addIntoGameCount();
  // Two counters advance, but only this one picks the event: 5, then each full ten up to 90.
  const int count = GameSaveData::getInstance()->addPlayGameCount();
  if (count == 5) {
    VoUtils::umengEvent0("game_5");
  } else if (count % 10 == 0 && count <= 90) {
    VoUtils::umengEvent0(NumberedText::of("game_%d", count).c_str());
  }
  return count;
}

int DishGrading::nextGameNumber() { return SceneFlow::targetOf(GAME_P021, SceneExit::DishDone); }
