/*
 * Checks the part of GameSaveData that lives only in the object: its starting values, how its
 * setters and getters treat lists and counters, and that none of it outlasts the object. Defaults
 * are compared through tables of getter pointers, one table per return type. The later tests
 * change properties and then read them back, either from the same object or from the fresh one
 * that data() creates after GameSaveData::destroy(). The fixture destroys the object before and
 * after each test, so changed values do not leak into the next one.
 */
#include <string>
#include <vector>

#include "SaveDataTestSupport.h"
#include "engine/base/Ref.h"

using savedata_test::SaveDataTest;
using IntList = GameSaveData::IntList;
using StringList = GameSaveData::StringList;

namespace {

// One row of the defaults table: the getter is held as a pointer to a const member function, so a
// single loop can call them all, and the name is printed when a row fails.
struct IntDefault {
  const char* name;
  int (GameSaveData::*get)() const;
  int expected;
};

struct BoolDefault {
  const char* name;
  bool (GameSaveData::*get)() const;
  bool expected;
};

// The getter type returns the list by value, so a getter changed to return a reference would no
// longer fit this table.
struct IntListDefault {
  const char* name;
  IntList (GameSaveData::*get)() const;
  IntList expected;
};

}  // namespace

TEST_F(SaveDataTest, EveryPropertyStartsAtItsDefault) {
  const IntDefault ints[] = {
      {"P008FoodKind1", &GameSaveData::getP008FoodKind1, 0},
      {"P008FoodKind2", &GameSaveData::getP008FoodKind2, 0},
      {"P008FoodKind3", &GameSaveData::getP008FoodKind3, 0},
      {"P008FoodKind4", &GameSaveData::getP008FoodKind4, 0},
      {"P002FoodKind1", &GameSaveData::getP002FoodKind1, 0},
      {"P005FoodKind1", &GameSaveData::getP005FoodKind1, 0},
      {"P009FoodKind1", &GameSaveData::getP009FoodKind1, 0},
      {"P009FoodType", &GameSaveData::getP009FoodType, 0},
      {"P020Hide", &GameSaveData::getP020Hide, 12},
      {"P020Show", &GameSaveData::getP020Show, 0},
      {"P020ShowIdx", &GameSaveData::getP020ShowIdx, -1},
      {"P012Hide", &GameSaveData::getP012Hide, 6},
      {"P012Show", &GameSaveData::getP012Show, 0},
      {"P012ShowIdx", &GameSaveData::getP012ShowIdx, -1},
      {"P013Hide", &GameSaveData::getP013Hide, 0},
      {"P013Show", &GameSaveData::getP013Show, 0},
      {"P013ShowIdx", &GameSaveData::getP013ShowIdx, -1},
      {"PreGameNumber", &GameSaveData::getPreGameNumber, -1},
      {"PokedexPageIdx", &GameSaveData::getPokedexPageIdx, -1},
      {"EatIdxIntoGame", &GameSaveData::getEatIdxIntoGame, -1},
      {"FoodIdxIntoGame", &GameSaveData::getFoodIdxIntoGame, -1},
      {"RoomIdxIntoGame", &GameSaveData::getRoomIdxIntoGame, -1},
      {"Score", &GameSaveData::getScore, 0},
      {"GotNewPokedex", &GameSaveData::getGotNewPokedex, -1},
      {"PreNpcSelectedIdx", &GameSaveData::getPreNpcSelectedIdx, -1},
      {"IntoGameCount", &GameSaveData::getIntoGameCount, 0},
  };
  // The inner parentheses are required: a function call binds tighter than ->*, so without them
  // the line would not compile.
  for (const IntDefault& c : ints) EXPECT_EQ((data()->*c.get)(), c.expected) << c.name;

  const BoolDefault bools[] = {
      {"P051SceneCanMove", &GameSaveData::getP051SceneCanMove, false},
      {"P051TouchedOneItem", &GameSaveData::getP051TouchedOneItem, false},
      {"IsLightOnF2", &GameSaveData::getIsLightOnF2, true},
      {"IsLightOnF3", &GameSaveData::getIsLightOnF3, true},
      {"IsMiniGameDone", &GameSaveData::getIsMiniGameDone, false},
      {"IsLaunchGame", &GameSaveData::getIsLaunchGame, true},
      {"LoadingP051NeedWhite", &GameSaveData::getLoadingP051NeedWhite, false},
      {"IsInitFoodPriority", &GameSaveData::getIsInitFoodPriority, false},
      {"MaxLvInP053", &GameSaveData::getMaxLvInP053, false},
  };
  for (const BoolDefault& c : bools) EXPECT_EQ((data()->*c.get)(), c.expected) << c.name;

  // IntList(4, -1) is four entries of -1. The lengths are part of the check: an empty list differs
  // from a list of four unset seats.
  const IntListDefault lists[] = {
      {"GuestEat", &GameSaveData::getGuestEat, IntList(4, -1)},
      {"GuestWait", &GameSaveData::getGuestWait, IntList(2, -1)},
      {"GuestLeave", &GameSaveData::getGuestLeave, IntList(2, -1)},
      {"GuestWanted", &GameSaveData::getGuestWanted, IntList(4, -1)},
      {"GuestFinish", &GameSaveData::getGuestFinish, IntList(4, -1)},
      {"FoodIdxPriority", &GameSaveData::getFoodIdxPriority, IntList(10, 0)},
      {"FoodPrices", &GameSaveData::getFoodPrices, IntList(10, -1)},
      {"GotCloths", &GameSaveData::getGotCloths, IntList()},
      {"GotCookTools", &GameSaveData::getGotCookTools, IntList()},
      {"AteFoodIdxs", &GameSaveData::getAteFoodIdxs, IntList(4, -1)},
  };
  for (const IntListDefault& c : lists) EXPECT_EQ((data()->*c.get)(), c.expected) << c.name;

  // The opacities are floats and start at 255, so they are compared with a float tolerance and
  // stay out of the int table.
  EXPECT_FLOAT_EQ(data()->getP002FoodOpacity1(), 255.0f);
  EXPECT_FLOAT_EQ(data()->getP002FoodOpacity2(), 255.0f);
  EXPECT_TRUE(data()->getShowNodeName().empty());
  // Four empty strings, matching the four entries of AteFoodIdxs, and not an empty list.
  EXPECT_EQ(data()->getAteFoods(), StringList(4, ""));
  EXPECT_EQ(data()->getFood(), nullptr);
  EXPECT_EQ(data()->getGameUmengName(), "");
  EXPECT_EQ(data()->getMiniGameNode(), "");
}

TEST_F(SaveDataTest, RunTimePropertiesAreNeverWrittenToTheStore) {
  data()->setScore(250);
  data()->setPokedexPageIdx(3);
  data()->setGameUmengName("steak");
  data()->setGuestEat({1, 2, 3, 4});
  // Flushing before the reopen makes sure that a property written by mistake would have reached
  // the file and be found below.
  settings()->flush();
  reopenStore();
  EXPECT_FALSE(settings()->hasKey("Score"));
  EXPECT_FALSE(settings()->hasKey("PokedexPageIdx"));
  // A new launch starts from the defaults again.
  GameSaveData::destroy();
  // Reopening the store does not reset these values, because they belong to the object; only the
  // destroy above makes data() build a new one with defaults.
  EXPECT_EQ(data()->getScore(), 0);
  EXPECT_EQ(data()->getPokedexPageIdx(), -1);
  EXPECT_EQ(data()->getGameUmengName(), "");
  EXPECT_EQ(data()->getGuestEat(), IntList(4, -1));
}

TEST_F(SaveDataTest, AListGetterHandsOutACopy) {
  IntList seats = data()->getGuestEat();
  // This changes the local copy only, so the object still holds four times -1 until the edited
  // list is handed back through the setter.
  seats[2] = 7;
  EXPECT_EQ(data()->getGuestEat(), IntList(4, -1));
  data()->setGuestEat(seats);
  EXPECT_EQ(data()->getGuestEat(), (IntList{-1, -1, 7, -1}));

  StringList pictures = data()->getAteFoods();
  pictures[1] = "have";
  // The same rule holds for string lists: the edit at index 1 is not visible until setAteFoods
  // stores it.
  EXPECT_EQ(data()->getAteFoods()[1], "");
  data()->setAteFoods(pictures);
  EXPECT_EQ(data()->getAteFoods()[1], "have");
}

TEST_F(SaveDataTest, AListSetterReplacesTheWholeListAtAnyLength) {
  // The price list starts with ten entries and is one long afterwards: the setter does not pad,
  // merge or keep the old length. Code that indexes such a list cannot rely on the default length.
  data()->setFoodPrices({5});
  EXPECT_EQ(data()->getFoodPrices(), IntList{5});
  data()->setGuestWait({});
  EXPECT_TRUE(data()->getGuestWait().empty());
  data()->setShowNodeName({"lamp_a", "vase_b", "rug_c"});
  EXPECT_EQ(data()->getShowNodeName(), (StringList{"lamp_a", "vase_b", "rug_c"}));
  // Order and duplicates are kept as given, so the list does not behave like a set.
  data()->setGotCloths({3, 3, 9, 12, 15});
  EXPECT_EQ(data()->getGotCloths(), (IntList{3, 3, 9, 12, 15}));
}

TEST_F(SaveDataTest, ScoreAddsPointsOfAnySign) {
  data()->setScore(0);
  for (int i = 0; i < 3; ++i) data()->addScore(100);
  EXPECT_EQ(data()->getScore(), 300);
  // The score has no floor at zero: 300 - 340 gives -40.
  data()->addScore(-340);
  EXPECT_EQ(data()->getScore(), -40);
}

TEST_F(SaveDataTest, GamesAreCountedOneAtATime) {
  data()->addIntoGameCount();
  data()->addIntoGameCount();
  EXPECT_EQ(data()->getIntoGameCount(), 2);
  // The counter can be set back, and counting goes on from the new value: 0 plus one game is 1,
  // not 3.
  data()->setIntoGameCount(0);
  data()->addIntoGameCount();
  EXPECT_EQ(data()->getIntoGameCount(), 1);
}

TEST_F(SaveDataTest, DestroyStartsAFreshObjectAndIsSafeWithoutOne) {
  // Three properties of different types are moved off their defaults, so that finding the defaults
  // again proves a new object and not a partial reset.
  data()->setP020Hide(30);
  data()->setIsLaunchGame(false);
  data()->setP002FoodOpacity1(12.5f);
  GameSaveData::destroy();
  // The second call finds no instance and must simply do nothing.
  GameSaveData::destroy();
  EXPECT_EQ(data()->getP020Hide(), 12);
  EXPECT_TRUE(data()->getIsLaunchGame());
  EXPECT_FLOAT_EQ(data()->getP002FoodOpacity1(), 255.0f);
  data()->init();
  EXPECT_EQ(GameSaveData::getInstance(), data());
}

// The setter stores the bare pointer. The count stays 1 when the dish is set and again when it is
// cleared, so whoever sets it must keep it alive for as long as it is held here.
TEST_F(SaveDataTest, TheHeldDishIsStoredWithoutARetain) {
  engine::Ref* dish = new engine::Ref();
  data()->setFood(dish);
  EXPECT_EQ(data()->getFood(), dish);
  EXPECT_EQ(dish->getReferenceCount(), 1u);
  data()->setFood(nullptr);
  EXPECT_EQ(data()->getFood(), nullptr);
  EXPECT_EQ(dish->getReferenceCount(), 1u);
  // The test owns the only reference from new, so it gives it up itself, after the held pointer
  // has been cleared.
  dish->release();
}
