/*
 * Checks the rules behind the restaurant's guests, dishes and recurring problems by writing the
 * bookkeeping in GameSaveData, calling P051Manager's functions and reading the lists back. A guest
 * is chosen by getOneGuest, booked by getWaitIdx, freed from its spot by guestWaitToEat, seated by
 * getEatIdx and dismissed by guestEatToLeave. The manager and the tests share the GameSaveData
 * singleton and the random source, so both are reset between tests. Scripted draws make each
 * choice exact, and the count of draws left shows whether a path drew at all. In the lists -1
 * means an empty place, or a dish already wished for.
 */
#include "scenes/restaurant/P051Manager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/platform/Random.h"
#include "shell/GameNumber.h"
#include "shell/GameSaveData.h"

namespace {

using IntList = std::vector<int>;
using engine::Random;

// Asks for the instance on each call, because the tests destroy and recreate the singleton; a
// reference kept across destroy() would no longer be valid.
GameSaveData& save() { return *GameSaveData::getInstance(); }

// Each test starts from a fresh launch's bookkeeping and leaves no script behind.
class P051ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameSaveData::destroy();
    Random::scriptRand({});
  }
  void TearDown() override {
    Random::scriptRand({});
    GameSaveData::destroy();
  }
};

// With every shuffle draw 0 the guests are tried in the order 1, 2, 3, 4, 5, 6, 0; with the draws
// 5, 0, 0, 0, 0, 0 in the order 1, 2, 3, 4, 6, 0, 5.
const IntList kZeros = {0, 0, 0, 0, 0, 0};
const IntList kZeroSixth = {5, 0, 0, 0, 0, 0};

// One row of the guest choice. eat has four seats, wait two spots, and leave the last two guests
// gone, oldest first. drawsLeft tells an early return, with all 6 draws left, from a completed
// shuffle, with 0 left.
struct GuestCase {
  const char* name;
  IntList eat, wait, leave;
  bool launch;
  IntList draws;
  int expected;
  bool launchAfter;
  size_t drawsLeft;
};

TEST_F(P051ManagerTest, TheNextGuestIsTheFirstFreeOneOfTheShuffleOrNoneWhenTheHallIsFull) {
  // Four guests in the hall, or two waiting, make it full: the result is -2 and nothing is drawn.
  // A result of -1 means the shuffle ran but no guest qualified. In "launch skips 0 and 2" the
  // order 1, 2, 3, 4, 5 passes 1 (waiting), 2 (barred at launch), 3 and 4 (seated), and so reaches
  // 5. The launch flag is cleared only when a guest is actually found.
  const GuestCase cases[] = {
      {"fresh launch", {-1, -1, -1, -1}, {-1, -1}, {-1, -1}, true, kZeros, 1, false, 0},
      {"both wait spots taken", {-1, -1, -1, -1}, {1, 3}, {-1, -1}, false, kZeros, -2, false, 6},
      {"one waiting, three seated", {1, 3, -1, 4}, {5, -1}, {-1, -1}, false, kZeros, -2, false, 6},
      {"one waiting, two seated", {-1, 3, -1, 4}, {1, -1}, {-1, -1}, false, kZeros, 2, false, 0},
      {"launch skips 0 and 2", {-1, 3, -1, 4}, {1, -1}, {-1, -1}, true, kZeros, 5, false, 0},
      {"the last two to leave wait", {-1, -1, -1, -1}, {-1, -1}, {1, 2}, false, kZeros, 3, false, 0},
      {"0 comes when those before it are busy", {1, 2, -1, -1}, {3, -1}, {4, 6}, false,
       kZeroSixth, 0, false, 0},
      {"everyone busy keeps the launch flag", {1, 3, -1, -1}, {4, -1}, {5, 6}, true, kZeros, -1,
       true, 0},
  };
  for (const GuestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows differ in their launch flag and lists, so each starts from new save data rather
    // than from what the previous row left.
    GameSaveData::destroy();
    save().setGuestEat(c.eat);
    save().setGuestWait(c.wait);
    save().setGuestLeave(c.leave);
    save().setIsLaunchGame(c.launch);
    Random::scriptRand(c.draws);
    EXPECT_EQ(P051Manager::getOneGuest(), c.expected);
    EXPECT_EQ(save().getIsLaunchGame(), c.launchAfter);
    EXPECT_EQ(Random::scriptedRandLeft(), c.drawsLeft);
    // Choosing a guest books nothing: the lists change only when the guest takes a spot.
    EXPECT_EQ(save().getGuestEat(), c.eat);
    EXPECT_EQ(save().getGuestWait(), c.wait);
  }
}

TEST_F(P051ManagerTest, TheFirstGuestOfARunIsNeither0Nor2AndGuest0IsNeverTriedFirst) {
  std::set<int> firstOfRun, laterOnEmptyHall;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    GameSaveData::destroy();
    Random::seed(seed);
    // The first call clears the launch flag but books nobody, so the second sees an empty hall
    // without the launch restriction. Its result is then simply the head of the shuffle, which is
    // why 0 missing from the second set shows that 0 never comes first.
    firstOfRun.insert(P051Manager::getOneGuest());
    laterOnEmptyHall.insert(P051Manager::getOneGuest());
  }
  // Comparing whole sets checks both directions: the barred guests never turn up in 300 seeds, and
  // each of the others does at least once.
  EXPECT_EQ(firstOfRun, (std::set<int>{1, 3, 4, 5, 6}));
  EXPECT_EQ(laterOnEmptyHall, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(P051ManagerTest, EachGuestComesByItsOwnVehicles) {
  // The draws sit right at the thresholds, taking r as the draw divided by RAND_MAX in float.
  // Floats near 2^30 are 128 apart, so adding less than that could round back to 0.5 and miss the
  // other side of the comparison.
  constexpr int kHalf = 1 << 30;        // r = 0.5 exactly
  constexpr int kAboveHalf = kHalf + 128;  // the next float above 0.5
  constexpr int kBelowThird = 700000000;   // r ≈ 0.326
  constexpr int kAboveThird = 720000000;   // r ≈ 0.335
  // Exactly 0.5 still takes the first of two vehicles. Guest 1 has three: a first draw below a
  // third gives vehicle 1 and leaves the second draw unused, otherwise the second draw decides
  // between 2 and 3. Guests 0 and 2 have a fixed vehicle and draw nothing, as do the unknown
  // guests -1 and 7, which get -1.
  struct Case {
    int guest;
    IntList draws;
    int vehicle;
    size_t drawsLeft;
  } cases[] = {
      {0, {kAboveHalf}, 4, 1},        {2, {kAboveHalf}, 5, 1},
      {1, {kBelowThird, 0}, 1, 1},    {1, {kAboveThird, kHalf}, 2, 0},
      {1, {kAboveThird, kAboveHalf}, 3, 0},
      {3, {kHalf}, 1, 0},             {3, {kAboveHalf}, 2, 0},
      {4, {0}, 1, 0},                 {4, {kAboveHalf}, 3, 0},
      {5, {kHalf}, 1, 0},             {5, {RAND_MAX}, 2, 0},
      {6, {kHalf}, 2, 0},             {6, {kAboveHalf}, 3, 0},
      {-1, {0}, -1, 1},               {7, {0}, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "guest " << c.guest << " first draw " << c.draws[0]);
    Random::scriptRand(c.draws);
    EXPECT_EQ(P051Manager::getCarIdxByGuest(c.guest), c.vehicle);
    EXPECT_EQ(Random::scriptedRandLeft(), c.drawsLeft);
  }
}

TEST_F(P051ManagerTest, AGuestTakesTheFirstEmptyWaitSpotAndLeavesItForItsSeat) {
  // getWaitIdx both finds the spot and writes the guest into it. With {-1, 3} guest 6 gets spot 0
  // although spot 1 is taken; with both taken it returns -1 and the list stays as it was.
  struct Case {
    IntList before;
    int spot;
    IntList after;
  } cases[] = {
      {{-1, -1}, 0, {6, -1}},
      {{3, -1}, 1, {3, 6}},
      {{-1, 3}, 0, {6, 3}},
      {{3, 4}, -1, {3, 4}},
  };
  for (const Case& c : cases) {
    save().setGuestWait(c.before);
    EXPECT_EQ(P051Manager::getWaitIdx(6), c.spot);
    EXPECT_EQ(save().getGuestWait(), c.after);
  }
  save().setGuestWait({3, 4});
  // The argument is the wait spot, not the guest: spot 1 held guest 4 and becomes -1, while guest
  // 3 does not move up.
  P051Manager::guestWaitToEat(1);
  EXPECT_EQ(save().getGuestWait(), (IntList{3, -1}));
  // A spot the bookkeeping never handed out changes nothing.
  P051Manager::guestWaitToEat(2);
  P051Manager::guestWaitToEat(-1);
  EXPECT_EQ(save().getGuestWait(), (IntList{3, -1}));
}

TEST_F(P051ManagerTest, AGuestSitsOnTheEmptySeatTheShuffleDrawsFirst) {
  // Only the empty seats are shuffled, so n of them use n - 1 draws: three for four seats, one for
  // two, none for a single seat. With seats 0 and 2 free, a draw of 0 gives seat 2 and a draw of 1
  // gives seat 0.
  struct Case {
    IntList before;
    IntList draws;
    int seat;
  } cases[] = {
      {{-1, -1, -1, -1}, {0, 0, 0}, 3},
      {{-1, -1, -1, -1}, {1, 2, 3}, 0},
      {{-1, -1, -1, -1}, {0, 1, 3}, 1},
      {{-1, 2, -1, 3}, {0}, 2},
      {{-1, 2, -1, 3}, {1}, 0},
      {{1, 2, -1, 3}, {}, 2},
      {{1, 2, 4, 3}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "draws " << c.draws.size() << " seat " << c.seat);
    save().setGuestEat(c.before);
    Random::scriptRand(c.draws);
    EXPECT_EQ(P051Manager::getEatIdx(6), c.seat);
    EXPECT_EQ(Random::scriptedRandLeft(), 0u);
    IntList after = c.before;
    // The chosen seat is booked within getEatIdx, so the expected list is the old one with guest 6
    // in that place; a result of -1 must leave it untouched.
    if (c.seat >= 0) after[static_cast<size_t>(c.seat)] = 6;
    EXPECT_EQ(save().getGuestEat(), after);
  }
}

TEST_F(P051ManagerTest, ALeavingGuestClearsItsSeatAndBecomesTheNewestOfTheLastTwo) {
  save().setGuestEat({1, 2, 5, 3});
  save().setGuestWanted({4, 0, 7, 2});
  save().setGuestFinish({4, -1, 7, -1});
  save().setGuestLeave({6, 4});
  // Seat 2 holds guest 5. Its seat, wish and finished dish are cleared together, so the next guest
  // there inherits nothing, and the leave list {6, 4} drops its oldest entry to become {4, 5}.
  P051Manager::guestEatToLeave(2);
  EXPECT_EQ(save().getGuestEat(), (IntList{1, 2, -1, 3}));
  EXPECT_EQ(save().getGuestWanted(), (IntList{4, 0, -1, 2}));
  EXPECT_EQ(save().getGuestFinish(), (IntList{4, -1, -1, -1}));
  EXPECT_EQ(save().getGuestLeave(), (IntList{4, 5}));

  // The guest who left is not chosen again until two more have left after it.
  save().setIsLaunchGame(false);
  // Seats hold 1, 2 and 3, and 4 and 5 have just left, so the order 1, 2, 3, 4, 6 first finds a
  // free guest at 6.
  save().setGuestEat({1, 2, 3, -1});
  save().setGuestLeave({4, 5});
  Random::scriptRand(kZeroSixth);  // tries 1, 2, 3, 4, 6, 0, 5
  EXPECT_EQ(P051Manager::getOneGuest(), 6);

  // Seat numbers outside 0 to 3 must not push anything into the leave list, or a guest who really
  // left could be chosen again too soon.
  P051Manager::guestEatToLeave(4);
  P051Manager::guestEatToLeave(-1);
  EXPECT_EQ(save().getGuestLeave(), (IntList{4, 5}));
}

TEST_F(P051ManagerTest, AStoredWishIsKeptAndAFreshOneIsChosenButNotStored) {
  save().setGuestWanted({-1, 8, -1, -1});
  const IntList priority = {0, 0, 0, 0, 0, 0, 0, 0, -1, 5};
  save().setFoodIdxPriority(priority);
  // A wish already stored for the seat is returned as it is. The priorities must not age here,
  // since asking again for the same seat would otherwise distort later choices.
  EXPECT_EQ(P051Manager::getWantedFood(1), 8);
  EXPECT_EQ(save().getFoodIdxPriority(), priority);

  // Dish 9 has the highest priority, 5, and is marked -1 as taken. The free dishes rise from 0 to
  // 1, and dish 8, already at -1, stays out. The seat's own entry remains -1 until setWantedFood
  // is called.
  EXPECT_EQ(P051Manager::getWantedFood(0), 9);
  EXPECT_EQ(save().getGuestWanted(), (IntList{-1, 8, -1, -1}));
  EXPECT_EQ(save().getFoodIdxPriority(), (IntList{1, 1, 1, 1, 1, 1, 1, 1, -1, -1}));

  // Both setters take the dish first and the seat second; swapped arguments would still compile.
  P051Manager::setWantedFood(9, 0);
  P051Manager::setFinishFood(9, 0);
  EXPECT_EQ(save().getGuestWanted(), (IntList{9, 8, -1, -1}));
  EXPECT_EQ(P051Manager::getFinishFood(0), 9);
  EXPECT_EQ(P051Manager::getFinishFood(1), -1);
  // Seat 4 does not exist and reads as -1, just like a seat with no finished dish.
  EXPECT_EQ(P051Manager::getFinishFood(4), -1);
}

TEST_F(P051ManagerTest, AWishIsDrawnAmongTheTopDishesAndAgesEveryFreeOne) {
  // The draw is taken modulo the number of tied top dishes. Dishes 0, 2 and 4 tie at 2, so a draw
  // of 5 gives 5 mod 3 = 2, the third of them, dish 4. With all ten tied, 13 mod 10 picks dish 3.
  // The chosen dish becomes -1 and the other free ones gain 1, so a dish passed over grows more
  // likely to be next.
  struct Case {
    const char* name;
    IntList before;
    IntList draws;
    int chosen;
    IntList after;
  } cases[] = {
      {"one top dish draws nothing", {0, 3, 0, -1, 0, 0, 0, 0, 0, 0}, {}, 1,
       {1, -1, 1, -1, 1, 1, 1, 1, 1, 1}},
      {"ties go by randomInt", {2, 0, 2, -1, 2, 0, 0, 0, 0, 0}, {5}, 4,
       {3, 1, 3, -1, -1, 1, 1, 1, 1, 1}},
      {"all at 0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {13}, 3, {1, 1, 1, -1, 1, 1, 1, 1, 1, 1}},
      {"all wished changes nothing", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {}, -1,
       {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save().setFoodIdxPriority(c.before);
    Random::scriptRand(c.draws);
    EXPECT_EQ(P051Manager::getFoodIdxByPriority(), c.chosen);
    EXPECT_EQ(Random::scriptedRandLeft(), 0u);
    EXPECT_EQ(save().getFoodIdxPriority(), c.after);
  }
}

TEST_F(P051ManagerTest, TheOpeningTwoDishesAreWishedFirstThenTheOthersAtRandom) {
  // Shuffle draws 4, 7, 1, 0, 2, 3, 0, 1, 0 put dishes 5 and 9 first.
  Random::scriptRand({4, 7, 1, 0, 2, 3, 0, 1, 0});
  P051Manager::initSomeGamePriority();
  EXPECT_EQ(Random::scriptedRandLeft(), 0u);
  EXPECT_TRUE(save().getIsInitFoodPriority());
  EXPECT_EQ(save().getFoodIdxPriority(), (IntList{0, 0, 0, 0, 0, 6, 0, 0, 0, 6}));

  // Once per run: a later build of the restaurant draws nothing and changes nothing.
  Random::scriptRand({0, 0, 0, 0, 0, 0, 0, 0, 0});
  // The flag set by the first call guards this one: all 9 draws are left, and priorities that have
  // aged during play are not reset.
  P051Manager::initSomeGamePriority();
  EXPECT_EQ(Random::scriptedRandLeft(), 9u);
  EXPECT_EQ(save().getFoodIdxPriority(), (IntList{0, 0, 0, 0, 0, 6, 0, 0, 0, 6}));

  // Dishes 5 and 9 tie at 6, and a draw of 1 takes the second, 9. Dish 5 then stands alone at 7
  // and needs no draw. After two choices the remaining dishes are at 2.
  Random::scriptRand({1});
  EXPECT_EQ(P051Manager::getFoodIdxByPriority(), 9);
  Random::scriptRand({});
  EXPECT_EQ(P051Manager::getFoodIdxByPriority(), 5);
  EXPECT_EQ(save().getFoodIdxPriority(), (IntList{2, 2, 2, 2, 2, -1, 2, 2, 2, -1}));
  Random::scriptRand({5});  // among 0, 1, 2, 3, 4, 6, 7, 8
  EXPECT_EQ(P051Manager::getFoodIdxByPriority(), 6);
}

TEST_F(P051ManagerTest, AGivenBackDishReturnsAt0WhileOneFreeDishDrawnAtRandomGains) {
  // In the first row, draw 0 hits the dish being given back and 12 mod 10 = 2 hits a wished one,
  // so both are redrawn; 3 finds a free dish, which rises from 0 to 1. The returned dish does not
  // count as free, so when it is the only one there is nothing to draw for. Dishes outside 0 to 9
  // change nothing.
  struct Case {
    const char* name;
    IntList before;
    int dish;
    IntList draws;
    IntList after;
    size_t drawsLeft;
  } cases[] = {
      {"redraws past wished dishes", {-1, 2, -1, 0, -1, 1, 1, 1, 1, 1}, 0, {0, 12, 3},
       {0, 2, -1, 1, -1, 1, 1, 1, 1, 1}, 0},
      {"nobody free: nobody gains, no endless draw", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 4,
       {0}, {-1, -1, -1, -1, 0, -1, -1, -1, -1, -1}, 1},
      {"a wish of -1 changes nothing", {-1, 2, -1, 0, -1, 1, 1, 1, 1, 1}, -1, {3},
       {-1, 2, -1, 0, -1, 1, 1, 1, 1, 1}, 1},
      {"a dish past 9 changes nothing", {-1, 2, -1, 0, -1, 1, 1, 1, 1, 1}, 10, {3},
       {-1, 2, -1, 0, -1, 1, 1, 1, 1, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save().setFoodIdxPriority(c.before);
    Random::scriptRand(c.draws);
    P051Manager::resetFoodIdxPriority(c.dish);
    EXPECT_EQ(save().getFoodIdxPriority(), c.after);
    EXPECT_EQ(Random::scriptedRandLeft(), c.drawsLeft);
  }
}

TEST_F(P051ManagerTest, ADishIsNeverWishedByTwoSeatedGuestsAtOnce) {
  Random::seed(11);
  P051Manager::initSomeGamePriority();
  std::set<int> wished;
  // Fills the four seats first. getWantedFood only marks the dish as taken in the priorities, so
  // each result is stored with setWantedFood, as the caller has to do.
  for (int seat = 0; seat < 4; ++seat) {
    const int dish = P051Manager::getWantedFood(seat);
    P051Manager::setWantedFood(dish, seat);
    EXPECT_TRUE(wished.insert(dish).second) << "dish " << dish;
  }
  for (int round = 0; round < 200; ++round) {
    const int seat = round % 4;
    // The wish is read before guestEatToLeave, which resets a leaving guest's wish to -1;
    // afterwards the number needed to give the dish back would be gone.
    const int old = save().getGuestWanted()[static_cast<size_t>(seat)];
    P051Manager::guestEatToLeave(seat);
    P051Manager::resetFoodIdxPriority(old);
    // The returned dish may be wished for again at once, so it leaves the set before the next
    // choice; only dishes still held by the other three seats count as duplicates.
    wished.erase(old);
    const int dish = P051Manager::getWantedFood(seat);
    P051Manager::setWantedFood(dish, seat);
    EXPECT_TRUE(wished.insert(dish).second) << "dish " << dish;
  }
}

// One problem's accessors, so that every rule is shown for all three families.
struct Family {
  // The entries are plain function pointers for P051Manager's static functions and member pointers
  // for the save data's getters. hideDefault is the hide counter's value in new save data, which
  // differs between the families.
  const char* name;
  void (*addHide)(int);
  void (*addShow)(int);
  void (*setShowIdx)(int);
  int (*showIdx)();
  bool (*canShow)();
  int (*canHide)();
  int (GameSaveData::*hide)() const;
  int (GameSaveData::*show)() const;
  int hideDefault;
};

const Family kFamilies[] = {
    {"lamp", P051Manager::addP020Hide, P051Manager::addP020Show, P051Manager::setP020ShowIdx,
     P051Manager::getP020ShowIdx, P051Manager::getP020CanShow, P051Manager::getP020CanHide,
     &GameSaveData::getP020Hide, &GameSaveData::getP020Show, 12},
    {"water", P051Manager::addP012Hide, P051Manager::addP012Show, P051Manager::setP012ShowIdx,
     P051Manager::getP012ShowIdx, P051Manager::getP012CanShow, P051Manager::getP012CanHide,
     &GameSaveData::getP012Hide, &GameSaveData::getP012Show, 6},
    {"dirt", P051Manager::addP013Hide, P051Manager::addP013Show, P051Manager::setP013ShowIdx,
     P051Manager::getP013ShowIdx, P051Manager::getP013CanShow, P051Manager::getP013CanHide,
     &GameSaveData::getP013Hide, &GameSaveData::getP013Show, 0},
};

TEST_F(P051ManagerTest, AProblemMayShowOnceItsHideCounterPasses24AndItStopsThere) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    GameSaveData::destroy();
    // Showing needs a counter above 24, so the lamp, starting at 12, takes 25 - 12 = 13 steps, the
    // water 19 and the dirt 25. The loop stops one step short to check that 24 is not yet enough.
    const int changesToShow = 25 - f.hideDefault;
    for (int i = 1; i < changesToShow; ++i) f.addHide(1);
    EXPECT_FALSE(f.canShow());
    f.addHide(1);
    EXPECT_EQ((save().*f.hide)(), 25);
    EXPECT_TRUE(f.canShow());
    // Once past 24 the counter no longer takes additions, so it stays at 25 instead of reaching
    // 28.
    f.addHide(3);
    EXPECT_EQ((save().*f.hide)(), 25);
    // Hidden, the show counter does not run.
    f.addShow(1);
    EXPECT_EQ((save().*f.show)(), 0);
    EXPECT_EQ(f.canHide(), -1);
  }
  // A return from another scene counts 3 at once: from 24 the lamp stops at 27.
  GameSaveData::destroy();
  // Twelve steps bring the lamp from 12 to 24. The limit is tested before adding, not applied to
  // the sum, so a step of 3 still goes through in full and gives 27.
  for (int i = 0; i < 12; ++i) P051Manager::addP020Hide(1);
  P051Manager::addP020Hide(3);
  EXPECT_EQ(save().getP020Hide(), 27);
}

TEST_F(P051ManagerTest, ShowingResetsTheHideCounterAndHidingTheShowCounterSoOnlyOneRuns) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    GameSaveData::destroy();
    // 25 steps are enough for each family whatever its starting value, because those that pass 24
    // earlier simply stop there.
    for (int i = 0; i < 25; ++i) f.addHide(1);
    f.setShowIdx(2);
    EXPECT_EQ(f.showIdx(), 2);
    EXPECT_EQ((save().*f.hide)(), 0);
    EXPECT_FALSE(f.canShow());
    // Both counters are driven together, as only the one matching the current state may move:
    // while the problem shows, hide stays at 0 and show reaches 24, one short of allowing it to
    // hide.
    for (int i = 0; i < 24; ++i) {
      f.addHide(1);
      f.addShow(1);
    }
    EXPECT_EQ((save().*f.hide)(), 0);
    EXPECT_EQ((save().*f.show)(), 24);
    EXPECT_EQ(f.canHide(), -1);
    f.addShow(1);
    // Past 24, canHide returns the index of the problem on show, here 2, rather than a yes or no;
    // -1 means it may not hide.
    EXPECT_EQ(f.canHide(), 2);
    // Adding 0 is not neutral for the show counter: it sets it back to 0.
    f.addShow(0);
    EXPECT_EQ((save().*f.show)(), 0);
    // The counter is raised well past the limit first, so that the 0 read after setShowIdx(-1) can
    // only come from hiding.
    f.addShow(30);
    f.setShowIdx(-1);
    EXPECT_EQ((save().*f.show)(), 0);
    EXPECT_EQ(f.showIdx(), -1);
    f.addShow(1);
    f.addHide(1);
    EXPECT_EQ((save().*f.show)(), 0);
    EXPECT_EQ((save().*f.hide)(), 1);
    // A negative step from 1 ends at 0 rather than -4, so the counter never starts below zero.
    f.addHide(-5);
    EXPECT_EQ((save().*f.hide)(), 0);
  }
}

TEST_F(P051ManagerTest, EachDishStartsAtItsFirstCookingStep) {
  // Dishes 1 to 9 start at the first numbered step of their own game, while dish 0 has a single
  // number without a step. The values 10 and -1 lie outside the menu and fall back to dish 0's
  // game.
  const std::pair<int, int> cases[] = {
      {0, GAME_P001},     {1, GAME_P002_01},  {2, GAME_P003_01}, {3, GAME_P004_01},
      {4, GAME_P005_01},  {5, GAME_P006_01},  {6, GAME_P007_01}, {7, GAME_P008_01},
      {8, GAME_P009_01},  {9, GAME_P010_01},  {10, GAME_P001},   {-1, GAME_P001},
  };
  for (const auto& [dish, game] : cases) {
    EXPECT_EQ(P051Manager::getGameNumberByFoodIdx(dish), game) << "dish " << dish;
  }
}

}  // namespace
