/*
 * Keeps the player's progress in the engine's settings store: clothes, tools, recipe states, dish
 * seals, plates and new items. Keys are put together from the chef, the dish or the floor. Lists
 * are stored as integers joined by colons; a change reads the list, edits it and stores it again
 * as a whole. The tool getters turn the chosen chef's equipped grade into a picture or skeleton
 * path. The dish on its way to the table, the score and the game count change only in members
 * here.
 */
#include "shell/GameSaveData.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include "engine/base/SaturatingNumbers.h"
#include "engine/base/Text.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "platform/NumberedText.h"
#include "shell/Food.h"
#include "shell/SettingsKeys.h"

namespace {

GameSaveData* instance = nullptr;

// Five recipe states for one dish, all 0. The length matters: a position past the end of the list
// is not written.
constexpr const char* kPokedexDefault = "0:0:0:0:0";
constexpr const char* kRankDefault = "0:0:0:0:0:0:0:0:0:0";
constexpr const char* kPlateDefault = "1:1:1:1";
// The leading -1 gives appendItem an entry to put its colon after.
constexpr const char* kNewItemsDefault = "-1";

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

const char* chefPrefix(bool isBoy) { return isBoy ? "boy" : "girl"; }

// For the boy, "Hat" gives "boyHat". These texts are the stored keys, odd spellings included, so
// changing one loses sight of the values saved under it.
std::string chefKey(bool isBoy, const char* name) { return std::string(chefPrefix(isBoy)) + name; }

// The decimal integer a piece starts with (blanks and a sign allowed), 0 when it starts with none.
// Out-of-range numbers saturate instead of wrapping, so a damaged entry cannot turn negative.
int pieceToInt(const std::string& piece) { return engine::parseIntSaturated(piece.c_str()); }

// The range of every entry of a stored list, and what an entry outside it reads as.
struct EntryRange {
  int low = INT_MIN;
  int high = INT_MAX;
  int fallback = 0;
};

// Lists of item numbers are only compared, never used to index or to name anything.
constexpr EntryRange kAnyEntry{};
constexpr EntryRange kPokedexEntry{0, GameSaveData::kTopPokedexState, 0};
constexpr EntryRange kRankEntry{0, GameSaveData::kTopSeal, 0};
// Plates count from 1, so a bad entry falls back to 1 instead of 0.
constexpr EntryRange kPlateEntry{1, GameSaveData::kPlateCount, 1};

void warnStored(const std::string& key, const std::string& held, const char* reading) {
  engine::logPrint(engine::LogPriority::WARN, "GameSaveData", "setting \"%s\" holds %.60s: %s", key.c_str(),
                   held.c_str(), reading);
}

// Only the returned list is corrected; the stored text stays as it is until a caller writes the
// list back. With kPlateEntry, "0:1:1:1" reads as 1, 1, 1, 1 and logs one warning. The number of
// entries is not checked, so callers test a position with inList before using it.
GameSaveData::IntList readList(const std::string& key, const char* defaultText, const EntryRange& range = kAnyEntry) {
  GameSaveData::StringList pieces;
  const std::string text = store()->getStringForKey(key, defaultText);
  GameSaveData::split(text, ":", pieces);
  GameSaveData::IntList values;
  values.reserve(pieces.size());
  bool outside = false;
  for (const std::string& piece : pieces) {
    int value = pieceToInt(piece);
    if (value < range.low || value > range.high) {
      value = range.fallback;
      outside = true;
    }
    values.push_back(value);
  }
  if (outside) warnStored(key, text, "the entries outside their range read as their default");
  return values;
}

// The reverse of readList: 2, 0, 1 becomes "2:0:1", and an empty list becomes an empty text.
std::string joinList(const GameSaveData::IntList& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ':';
    text += std::to_string(values[i]);
  }
  return text;
}

void writeList(const std::string& key, const GameSaveData::IntList& values) {
  store()->setStringForKey(key, joinList(values));
}

bool inList(const GameSaveData::IntList& values, int position) {
  return position >= 0 && static_cast<size_t>(position) < values.size();
}

// Null for an unknown part: saveCloth then logs and stores nothing, while getSaveCloth answers
// garment 1.
const char* clothingPartName(int part) {
  switch (part) {
    case 0:
      return "Hat";
    case 1:
      return "Cloth";
    case 2:
      return "Shoes";
    default:
      return nullptr;
  }
}

// Adding 7 to the default stores "-1:7". A number already in the list is added again.
void appendItem(const std::string& key, int itemNumber) {
  const std::string text = store()->getStringForKey(key, kNewItemsDefault);
  store()->setStringForKey(key, text + ":" + std::to_string(itemNumber));
}

bool hasItem(const std::string& key, int itemNumber) {
  for (int value : readList(key, kNewItemsDefault)) {
    if (value == itemNumber) return true;
  }
  return false;
}

// Drops every copy of the number: taking 7 out of "-1:7:9:7" leaves "-1:9". The list is stored
// again even when nothing matched.
void removeItem(const std::string& key, int itemNumber) {
  GameSaveData::IntList kept;
  for (int value : readList(key, kNewItemsDefault)) {
    if (value != itemNumber) kept.push_back(value);
  }
  writeList(key, kept);
}

}  // namespace

// A call after destroy makes a fresh instance; what is in the settings store is not touched by
// either.
GameSaveData* GameSaveData::getInstance() {
  if (!instance) instance = new GameSaveData();
  return instance;
}

void GameSaveData::destroy() {
  delete instance;
  instance = nullptr;
}

void GameSaveData::init() {}

void GameSaveData::setFood(FoodHandle value) {
  // The member changes first: the old dish's release looks here to forget itself.
  FoodHandle old = std::exchange(Food_, value);
  // Setting null only forgets the old dish without releasing it, and setting the current dish
  // again must not release it, as it stays in use.
  if (!old || !value || old == value) return;
  // A handle that is not a Food is replaced without a release.
  if (Food* dish = dynamic_cast<Food*>(old)) dish->releaseFood();
}

void GameSaveData::addScore(int points) { Score_ += points; }

void GameSaveData::addIntoGameCount() { ++IntoGameCount_; }

void GameSaveData::saveCloth(int part, int itemNumber, bool isBoy) {
  const char* name = clothingPartName(part);
  if (!name) {
    engine::logPrint(engine::LogPriority::WARN, "VoUtils", "%s: %s %d", "GameSaveData::saveCloth",
                     "unknown clothing part", part);
    return;
  }
  store()->setIntegerForKey(chefKey(isBoy, name), itemNumber);
  // Clothes are flushed at once; the other setters here leave that step out.
  store()->flush();
}

int GameSaveData::getSaveCloth(int part, bool isBoy) {
  const char* name = clothingPartName(part);
  if (!name) return 1;
  return store()->getIntegerForKey(chefKey(isBoy, name), 1, 1, kGarmentCount);
}

void GameSaveData::saveCookToolEquip(bool isBoy, int toolType, int grade) {
  // Tool type 3 of the boy is stored under "boyEquiped03"; getCookToolEquiped has to build the
  // same key.
  store()->setIntegerForKey(chefKey(isBoy, NumberedText::of("Equiped%02d", toolType).c_str()), grade);
}

int GameSaveData::getCookToolEquiped(bool isBoy, int toolType) {
  return store()->getIntegerForKey(chefKey(isBoy, NumberedText::of("Equiped%02d", toolType).c_str()), 1, 1, kToolGradeCount);
}

int GameSaveData::getNpcSelected(int fallback) { return store()->getIntegerForKey(SettingsKeys::kNpcSelected, fallback); }

int GameSaveData::getChefLevel(bool isBoy) {
  return store()->getIntegerForKey(SettingsKeys::chefLevel(isBoy), 1, 1, kChefTopLevel);
}

int GameSaveData::getChefExp(bool isBoy) {
  return store()->getIntegerForKey(SettingsKeys::chefExp(isBoy), 0, 0, kChefExpLimit);
}

int GameSaveData::addPlayGameCount() {
  const int count = store()->getIntegerForKey(SettingsKeys::kPlayGameCount, 0, 0, INT_MAX);
  // At INT_MAX the count stays there instead of wrapping to a negative number, which would lie
  // outside the range it is read with.
  const int counted = engine::saturatingAdd(count, 1);
  store()->setIntegerForKey(SettingsKeys::kPlayGameCount, counted);
  return counted;
}

int GameSaveData::getLastPokedexGotFoodIdx() {
  // -1 until a first recipe has been recorded as new.
  return store()->getIntegerForKey(SettingsKeys::kLastPokedexGotFoodIdx, -1, -1, kFoodCount);
}

int GameSaveData::getDeskCloth(int floor, int fallback) {
  return store()->getIntegerForKey(NumberedText::of(SettingsKeys::kDeskCloth, floor), fallback, 1, kDeskClothCount);
}

bool GameSaveData::getiIsGotNewCloth(bool isBoy) {
  return store()->getBoolForKey(chefKey(isBoy, "GotNewCloth"), false);
}

bool GameSaveData::getIsGotNewCookTool(bool isBoy) {
  return store()->getBoolForKey(chefKey(isBoy, "GotNewCookTool"), false);
}

void GameSaveData::setIsGotNewCloth(bool isBoy, bool value) {
  store()->setBoolForKey(chefKey(isBoy, "GotNewCloth"), value);
}

void GameSaveData::setIsGotNewCookTool(bool isBoy, bool value) {
  store()->setBoolForKey(chefKey(isBoy, "GotNewCookTool"), value);
}

// Touches the list only; the chef's GotNewCloth flag has its own setter.
void GameSaveData::addOneNewCloth(bool isBoy, int itemNumber) {
  appendItem(chefKey(isBoy, "NewClothes"), itemNumber);
}

void GameSaveData::addOneNewCookTool(bool isBoy, int itemNumber) {
  appendItem(chefKey(isBoy, "NewCookTools"), itemNumber);
}

bool GameSaveData::getOneIsNewCloth(bool isBoy, int itemNumber) {
  return hasItem(chefKey(isBoy, "NewClothes"), itemNumber);
}

bool GameSaveData::getOneIsNewCookTool(bool isBoy, int itemNumber) {
  return hasItem(chefKey(isBoy, "NewCookTools"), itemNumber);
}

void GameSaveData::deleteOneNewCloth(bool isBoy, int itemNumber) {
  removeItem(chefKey(isBoy, "NewClothes"), itemNumber);
}

void GameSaveData::deleteOneNewCookTool(bool isBoy, int itemNumber) {
  removeItem(chefKey(isBoy, "NewCookTools"), itemNumber);
}

// Recipes count from 1, list positions from 0. Recipe 2 with state 1 turns "0:0:0:0:0" into
// "0:1:0:0:0". State 1 is accepted only over a 0; any other state replaces whatever is there.
void GameSaveData::setPokedexByFoodIdxAndPokedexIdx(int foodNumber, int recipe, int state) {
  if (recipe <= 0) return;
  const std::string key = NumberedText::of("pokedex_%03d", foodNumber);
  IntList states = readList(key, kPokedexDefault, kPokedexEntry);
  const int position = recipe - 1;
  if (inList(states, position)) {
    if (state == 1) {
      // A variant once made is never announced as new again.
      if (states[position] != 0) return;
      // Reached only when a recipe goes from 0 to 1, so the dish and recipe noted here are the
      // latest newly made ones.
      store()->setIntegerForKey(SettingsKeys::kLastPokedexGotFoodIdx, foodNumber);
      setGotNewPokedex(recipe);
    }
    states[position] = state;
  }
  // A recipe beyond the list changes no entry, but the list is still stored, with any out-of-range
  // entries now corrected.
  writeList(key, states);
}

void GameSaveData::setInitPokedex(int foodNumber) {
  const std::string key = NumberedText::of("pokedex_%03d", foodNumber);
  std::string text = store()->getStringForKey(key, kPokedexDefault);
  // Works on the text itself and changes the first 3 only: "1:3:0:0:0" becomes "1:2:0:0:0".
  const size_t back = text.find('3');
  if (back != std::string::npos) text[back] = '2';
  store()->setStringForKey(key, text);
}

GameSaveData::IntList GameSaveData::getPokedexByFoodIdx(int foodNumber) {
  return readList(NumberedText::of("pokedex_%03d", foodNumber), kPokedexDefault, kPokedexEntry);
}

int GameSaveData::getRankByFoodIdx(int foodNumber) {
  const IntList ranks = readList("foodRank", kRankDefault, kRankEntry);
  // Takes the dish number from 1, whereas setRankByFoodIdx takes the index from 0: a seal set for
  // index 4 is read back with number 5.
  const int position = foodNumber - 1;
  return inList(ranks, position) ? ranks[position] : 0;
}

void GameSaveData::setRankByFoodIdx(int dishIndex, int seal) {
  IntList ranks = readList("foodRank", kRankDefault, kRankEntry);
  if (inList(ranks, dishIndex)) {
    // Only a better seal is kept: over a 2, a 1 or another 2 changes nothing and a 3 is stored.
    if (ranks[dishIndex] >= seal) return;
    ranks[dishIndex] = seal;
  }
  writeList("foodRank", ranks);
}

int GameSaveData::getUsedPlateByIdx(int seat) {
  if (seat < 0) return 1;
  const IntList plates = readList("usedPlate", kPlateDefault, kPlateEntry);
  return inList(plates, seat) ? plates[seat] : 1;
}

void GameSaveData::setUsedPlateByIdx(int seat, int plate) {
  IntList plates = readList("usedPlate", kPlateDefault, kPlateEntry);
  // The plate is stored unchecked; one outside the range reads as plate 1 later. A seat outside
  // the list leaves the entries as they are.
  if (inList(plates, seat)) plates[seat] = plate;
  writeList("usedPlate", plates);
}

int GameSaveData::equippedGradeOfChosenChef(int toolType) {
  // 1 stands for the boy and is the fallback when nothing was chosen; any other value picks the
  // girl's tools.
  const bool isBoy = getNpcSelected(1) == 1;
  return getCookToolEquiped(isBoy, toolType);
}

std::string GameSaveData::getEquipedPlate() {
  return NumberedText::of("game/common/plate/plate_small%02d.png", equippedGradeOfChosenChef(1));
}

std::string GameSaveData::getEquipedTurner() {
  // The turner pictures count from 0, so grade 1 uses truner00.png.
  return NumberedText::of("game/p008_snail/truner%02d.png", equippedGradeOfChosenChef(2) - 1);
}

std::string GameSaveData::getEquipedSaltBottle() {
  // Salt and pepper both go by tool type 3, so the two bottles change design together. Grade 1 has
  // the plain file name, and grade 2 gives bottle_salt02.png.
  const int grade = equippedGradeOfChosenChef(3);
  if (grade == 1) return "game/p002_steak/seasoning/bottle_salt.png";
  return NumberedText::of("game/p002_steak/seasoning/bottle_salt%02d.png", grade);
}

std::string GameSaveData::getEquipedPeperBottle() {
  const int grade = equippedGradeOfChosenChef(3);
  if (grade == 1) return "game/p002_steak/seasoning/bottle_pepper.png";
  return NumberedText::of("game/p002_steak/seasoning/bottle_pepper%02d.png", grade);
}

std::string GameSaveData::getEquipedBoard() {
  // The board pictures were numbered so that the third design has the plain name.
  const int grade = equippedGradeOfChosenChef(4);
  if (grade == 3) return "game/common/chopping_board.png";
  return NumberedText::of("game/common/chopping_board%02d.png", grade);
}

std::string GameSaveData::getEquipedOilBottle() {
  // These are base paths without an extension. Every grade other than 1 and 2 gets the third
  // bottle.
  switch (equippedGradeOfChosenChef(5)) {
    case 1:
      return "game/skeleton/p008_snail/oilbottle/oilbottle";
    case 2:
      return "game/skeleton/p008_snail/oilbottle/oilbottleB";
    default:
      return "game/skeleton/p008_snail/oilbottle/oilbottleC";
  }
}

std::string GameSaveData::getEquipedKnifeFlat() {
  const int grade = equippedGradeOfChosenChef(6);
  if (grade == 1) return "game/common/knife_flat.png";
  return NumberedText::of("game/common/knife_flat%02d.png", grade);
}

std::string GameSaveData::getEquipedKnifeStand() {
  // The same tool type as the flat knife, so both views show the same design.
  const int grade = equippedGradeOfChosenChef(6);
  if (grade == 1) return "game/common/knife_stand.png";
  return NumberedText::of("game/common/knife_stand%02d.png", grade);
}

void GameSaveData::split(const std::string& text, const std::string& delimiter, StringList& out) {
  // Without a delimiter the whole text is one piece. This has to come first, because the split
  // below uses the delimiter's first character, and only that one.
  if (delimiter.empty()) {
    out.push_back(text);
    return;
  }
  engine::splitAt(text, delimiter[0], out);
}
