/*
 * Puts out-of-range, overflowing and non-numeric values into the settings and checks what the save
 * data makes of them. Values go in under a raw key through settings(), or through a writer of the
 * save data, and come back out through data(). A LogCapture made after the writing counts the
 * warnings, and the stored text is read again to see that reading changed nothing. The last tests
 * turn to writers, which do replace a damaged value with one in range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <variant>

#include "SaveDataTestSupport.h"
#include "support/LogCapture.h"

// The settings store holds what another program or a damaged file put there: every number the
// save data reads is checked against its range, read as the default with a warning naming the
// key when it is outside, and the stored value stays as it was.
namespace {

using savedata_test::SaveDataTest;
using Stored = std::variant<int, double, std::string>;

class HostileStoredValuesTest : public SaveDataTest {
 protected:
  // The setter follows the type the variant holds, so exactly one of the three calls is made.
  void store(const std::string& key, const Stored& value) {
    if (const int* whole = std::get_if<int>(&value)) settings()->setIntegerForKey(key, *whole);
    if (const double* real = std::get_if<double>(&value)) settings()->setDoubleForKey(key, *real);
    if (const std::string* text = std::get_if<std::string>(&value)) settings()->setStringForKey(key, *text);
  }
};

// One stored value with the getter that reads it. The key must be the one this getter uses, or the
// read finds nothing and quietly returns its default.
struct IntCase {
  const char* key;
  Stored stored;
  std::function<int(GameSaveData*)> read;
  int expected;
  bool warned;
};

TEST_F(HostileStoredValuesTest, EveryNumberOutsideItsRangeReadsAsItsDefaultWithALineNamingTheKey) {
  // Each helper binds the arguments of a getter and returns a function of the save data alone, so
  // getters with different parameters fit one table.
  auto cloth = [](int part, bool boy) { return [=](GameSaveData* d) { return d->getSaveCloth(part, boy); }; };
  auto grade = [](bool boy, int type) { return [=](GameSaveData* d) { return d->getCookToolEquiped(boy, type); }; };
  auto level = [](bool boy) { return [=](GameSaveData* d) { return d->getChefLevel(boy); }; };
  auto exp = [](bool boy) { return [=](GameSaveData* d) { return d->getChefExp(boy); }; };
  auto lastFood = [](GameSaveData* d) { return d->getLastPokedexGotFoodIdx(); };
  // The caller brings the default of a table cloth: desk(2, 2) falls back to 2 and desk(3, 1) to
  // 1.
  auto desk = [](int floor, int fallback) { return [=](GameSaveData* d) { return d->getDeskCloth(floor, fallback); }; };
  // Values on a limit stand beside values past it: boyHat 30 is read as it stands, INT_MAX becomes
  // 1 with a warning. A default that is itself legal, such as -1 for the last recipe, gives no
  // warning when it is what was stored.
  const IntCase cases[] = {
      // garments 1 to 30, grades 1 to 3
      {"boyHat", 30, cloth(0, true), 30, false},
      {"boyHat", INT_MAX, cloth(0, true), 1, true},
      {"girlShoes", 0, cloth(2, false), 1, true},
      {"boyEquiped02", INT_MIN, grade(true, 2), 1, true},
      {"girlEquiped06", 4, grade(false, 6), 1, true},
      {"girlEquiped04", 3, grade(false, 4), 3, false},
      // chef levels 1 to 15, experience 0 up to its limit
      {"boyLevel", 15, level(true), 15, false},
      {"boyLevel", INT_MAX, level(true), 1, true},
      {"girlLevel", -7, level(false), 1, true},
      {"boyExp", 149, exp(true), 149, false},
      {"boyExp", INT_MAX, exp(true), 0, true},
      {"girlExp", -1, exp(false), 0, true},
      {"girlExp", std::numeric_limits<double>::infinity(), exp(false), 0, true},
      // the recipe discovered last: a food number, or -1 for none
      {"lastPokedexGotFoodIdx", 10, lastFood, 10, false},
      {"lastPokedexGotFoodIdx", -1, lastFood, -1, false},
      {"lastPokedexGotFoodIdx", 11, lastFood, -1, true},
      {"lastPokedexGotFoodIdx", 0, lastFood, 0, false},
      {"lastPokedexGotFoodIdx", INT_MIN, lastFood, -1, true},
      // table cloths 1 to 6, each floor with its default
      {"deskCloth02", 6, desk(2, 2), 6, false},
      {"deskCloth02", INT_MIN, desk(2, 2), 2, true},
      {"deskCloth03", 7, desk(3, 1), 1, true},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.key);
    store(c.key, c.stored);
    // Taken as text, so one comparison serves int, double and string values.
    const std::string before = settings()->getStringForKey(c.key, "");
    // Made anew for each row and after the store, so it counts only what this row's read logs.
    test_support::LogCapture log;
    EXPECT_EQ(c.read(data()), c.expected);
    // The quotes keep a longer key that contains this one from being counted.
    EXPECT_EQ(log.count(std::string("\"") + c.key + "\""), c.warned ? 1 : 0);
    EXPECT_EQ(settings()->getStringForKey(c.key, ""), before) << "the stored value is left alone";
    settings()->deleteValueForKey(c.key);
  }
}

TEST_F(HostileStoredValuesTest, AnAbsentKeyReadsAsItsDefaultQuietly) {
  test_support::LogCapture log;
  EXPECT_EQ(data()->getChefLevel(true), 1);
  EXPECT_EQ(data()->getChefExp(false), 0);
  EXPECT_EQ(data()->getLastPokedexGotFoodIdx(), -1);
  EXPECT_EQ(data()->getDeskCloth(3, 1), 1);
  EXPECT_EQ(data()->getCookToolEquiped(true, 2), 1);
  // The whole log must be empty, not just free of these keys: a missing value is not a damaged
  // one.
  EXPECT_EQ(log.lines.size(), 0u);
}

// A damaged grade never names a picture the pack does not have.
TEST_F(HostileStoredValuesTest, AnEquippedGradeOutsideItsRangeNamesTheFirstDesignsPicture) {
  for (int type = 1; type <= 6; ++type) {
    // Type 2 gets the lowest int and the others the highest, so both directions are tried.
    data()->saveCookToolEquip(true, type, type == 2 ? INT_MIN : INT_MAX);
  }
  EXPECT_EQ(data()->getEquipedTurner(), "game/p008_snail/truner00.png");
  EXPECT_EQ(data()->getEquipedPlate(), "game/common/plate/plate_small01.png");
  EXPECT_EQ(data()->getEquipedBoard(), "game/common/chopping_board01.png");
  EXPECT_EQ(data()->getEquipedSaltBottle(), "game/p002_steak/seasoning/bottle_salt.png");
  EXPECT_EQ(data()->getEquipedOilBottle(), "game/skeleton/p008_snail/oilbottle/oilbottle");
  EXPECT_EQ(data()->getEquipedKnifeStand(), "game/common/knife_stand.png");
}

TEST_F(HostileStoredValuesTest, ListEntriesOutsideTheirRangeReadAsTheEntrysDefault) {
  struct Case {
    const char* key;
    const char* stored;
    std::function<GameSaveData::IntList(GameSaveData*)> read;
    GameSaveData::IntList expected;
  };
  auto plates = [](GameSaveData* d) {
    return GameSaveData::IntList{d->getUsedPlateByIdx(0), d->getUsedPlateByIdx(1), d->getUsedPlateByIdx(2),
                                 d->getUsedPlateByIdx(3)};
  };
  auto ranks = [](GameSaveData* d) {
    GameSaveData::IntList all;
    // Foods count from 1 here: food 4 reads the fourth entry.
    for (int food = 1; food <= 4; ++food) all.push_back(d->getRankByFoodIdx(food));
    return all;
  };
  // Each entry is judged alone. In the first row two int limits and a number too large for an int
  // become 1, while the 6 behind them is kept. The limits differ by list: 4 is a valid rank, but
  // in the pokedex row 7, -1 and 4 become 0 and only 3 and 2 stay.
  const Case cases[] = {
      {"usedPlate", "2147483647:-2147483648:99999999999:6", plates, {1, 1, 1, 6}},
      {"usedPlate", "0:7:nan:3", plates, {1, 1, 1, 3}},
      {"foodRank", "9:-3:99999999999999999999:4", ranks, {0, 0, 0, 4}},
      {"pokedex_003", "7:-1:3:2:4", [](GameSaveData* d) { return d->getPokedexByFoodIdx(3); }, {0, 0, 3, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    settings()->setStringForKey(c.key, c.stored);
    test_support::LogCapture log;
    EXPECT_EQ(c.read(data()), c.expected);
    // At least one, as a row holds several bad entries and the plate and rank readers go to the
    // same list four times.
    EXPECT_GE(log.count(std::string("\"") + c.key + "\""), 1);
    EXPECT_EQ(settings()->getStringForKey(c.key, ""), c.stored);
  }
}

// The game writes these keys anyway: what it writes back is what it read, in range.
TEST_F(HostileStoredValuesTest, AWriterOfADamagedListWritesItBackInRange) {
  settings()->setStringForKey("foodRank", "99:0:0:0:0:0:0:0:0:0");
  // Index 0 is the first entry for this writer, whereas getRankByFoodIdx above reads the first
  // entry as food 1.
  data()->setRankByFoodIdx(0, 2);
  EXPECT_EQ(settings()->getStringForKey("foodRank", ""), "2:0:0:0:0:0:0:0:0:0");
  settings()->setStringForKey("usedPlate", "-5:1:1:1");
  // Only index 3 is set, yet the -5 at index 0 goes back as 1, because the writer stores the whole
  // list as it was read.
  data()->setUsedPlateByIdx(3, 4);
  EXPECT_EQ(settings()->getStringForKey("usedPlate", ""), "1:1:1:4");
}

TEST_F(HostileStoredValuesTest, TheGameCountStopsAtTheLargestIntAndADamagedOneStartsAgain) {
  struct Case {
    Stored stored;
    int counted;
  };
  // INT_MAX stays as it is, since adding 1 would overflow a signed int. -3 and "many" are read as
  // 0, so this game is counted as the first.
  const Case cases[] = {{4, 5}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}, {-3, 1}, {std::string("many"), 1}};
  for (const Case& c : cases) {
    store("playGameCount", c.stored);
    EXPECT_EQ(data()->addPlayGameCount(), c.counted);
    // The new count must be in the store as well, as a whole number even where a text stood
    // before.
    EXPECT_EQ(settings()->getIntegerForKey("playGameCount", 0), c.counted);
  }
}

}  // namespace
