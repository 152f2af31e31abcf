/*
 * Moves guests through three saved lists, waiting, seated and recently left, and keeps the dish
 * wishes and the problem counters beside them. A guest drawn by getOneGuest is reserved only once
 * getWaitIdx stores it; guestWaitToEat and getEatIdx then take it to a seat, and guestEatToLeave
 * ends the visit. The dish priorities run alongside: getFoodIdxByPriority marks a dish as taken
 * with -1, and resetFoodIdxPriority makes it available again. No state is held here, since the
 * functions work on copies from GameSaveData and store what they change.
 */
#include "scenes/restaurant/P051Manager.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

#include "engine/platform/Random.h"
#include "gameplay/GameUtils.h"
#include "platform/VoUtils.h"
#include "scenes/restaurant/SeatRecord.h"
#include "shell/DishSteps.h"
#include "shell/GameNumber.h"
#include "shell/GameSaveData.h"

namespace {

using IntList = GameSaveData::IntList;

// A higher count also needs new cases in getCarIdxByGuest, which returns -1 for ids it does not
// list.
constexpr int kGuestCount = 7;
// A counter stops growing at its first value above this; the problem's next step is then due.
constexpr int kCounterLimit = 24;

GameSaveData& data() { return *GameSaveData::getInstance(); }

// An index of -1 is ordinary input here, such as a wish that found no dish, and counts as outside.
bool inList(const IntList& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size();
}

// The list 0..count-1 in the order of the one shuffle the guests and the opening dishes share:
// j never reaches i, so no entry ends where it started.
IntList shuffledIds(int count) {
  IntList ids(static_cast<size_t>(count));
  std::iota(ids.begin(), ids.end(), 0);
  // The loop stops at 1 because a remainder by 0 is undefined. With a count of 3 only {1,2,0} and
  // {2,0,1} can come out, so id 0 never stands first.
  for (int i = count - 1; i >= 1; --i) {
    const int j = engine::Random::rand() % i;
    std::swap(ids[static_cast<size_t>(i)], ids[static_cast<size_t>(j)]);
  }
  return ids;
}

// Writes one entry of a list of the save data back whole; an index outside the list changes
// nothing, as the callers only ever pass spots and seats they got from this bookkeeping.
void setEntry(IntList (GameSaveData::*get)() const, void (GameSaveData::*set)(IntList), int index,
              int value) {
  IntList list = (data().*get)();
  if (!inList(list, index)) return;
  list[static_cast<size_t>(index)] = value;
  (data().*set)(std::move(list));
}

// One problem's three counters in the save data.
struct Problem {
  // The getters share one type and the setters another, so a swapped pair in the tables below
  // would still compile; the order there must follow these fields.
  int (GameSaveData::*hide)() const;
  void (GameSaveData::*setHide)(int);
  int (GameSaveData::*show)() const;
  void (GameSaveData::*setShow)(int);
  int (GameSaveData::*showIdx)() const;
  void (GameSaveData::*setShowIdxValue)(int);

  // Growth needs an empty show counter and no floor set. Adding 10 at a time gives 10, 20, 30 and
  // then stops, because 30 is already above the limit.
  void addHide(int n) const {
    GameSaveData& d = data();
    if (n <= 0) {
      (d.*setHide)(0);
    } else if ((d.*show)() <= 0 && (d.*hide)() <= kCounterLimit && (d.*showIdx)() <= 0) {
      (d.*setHide)((d.*hide)() + n);
    }
  }
  void addShow(int n) const {
    GameSaveData& d = data();
    if (n <= 0) {
      (d.*setShow)(0);
    } else if ((d.*hide)() <= 0 && (d.*show)() <= kCounterLimit && (d.*showIdx)() >= 0) {
      (d.*setShow)((d.*show)() + n);
    }
  }
  bool canShow() const { return (data().*hide)() > kCounterLimit && (data().*showIdx)() < 0; }
  // The result is the floor itself, so callers test for a value above 0 before they take the
  // problem away.
  int canHide() const { return (data().*show)() <= kCounterLimit ? -1 : (data().*showIdx)(); }
  // The counter of the state being left starts again, so only the new state's counter runs.
  void setShowIdx(int floor) const {
    // The reset is what lets the other counter start: a hide count left at 25 would make addShow
    // refuse to add anything.
    if (floor < 1) {
      addShow(0);
    } else {
      addHide(0);
    }
    (data().*setShowIdxValue)(floor);
  }
  int getShowIdx() const { return (data().*showIdx)(); }
};

constexpr Problem kLamp{&GameSaveData::getP020Hide, &GameSaveData::setP020Hide,
                        &GameSaveData::getP020Show, &GameSaveData::setP020Show,
                        &GameSaveData::getP020ShowIdx, &GameSaveData::setP020ShowIdx};
constexpr Problem kWater{&GameSaveData::getP012Hide, &GameSaveData::setP012Hide,
                         &GameSaveData::getP012Show, &GameSaveData::setP012Show,
                         &GameSaveData::getP012ShowIdx, &GameSaveData::setP012ShowIdx};
constexpr Problem kDirt{&GameSaveData::getP013Hide, &GameSaveData::setP013Hide,
                        &GameSaveData::getP013Show, &GameSaveData::setP013Show,
                        &GameSaveData::getP013ShowIdx, &GameSaveData::setP013ShowIdx};

}  // namespace

// Nothing is reserved here, so the caller has to store the guest before drawing again, or the same
// one may come back.
int P051Manager::getOneGuest() {
  GameSaveData& d = data();
  const IntList eat = d.getGuestEat();
  const IntList wait = d.getGuestWait();
  const IntList leave = d.getGuestLeave();
  const int waiting = getVecFullIdxSize(wait);
  if (waiting > 1) return -2;
  // Waiting guests count against the seats as well: one waiting and three seated make 4, and
  // nobody new is taken.
  if (waiting + getVecFullIdxSize(eat) > 3) return -2;

  for (int guest : shuffledIds(kGuestCount)) {
    // Guests 0 and 2 are passed over while the launch flag is set. The flag falls only when a
    // guest is really returned, so a failed draw keeps the restriction.
    if (d.getIsLaunchGame() && (guest == 0 || guest == 2)) continue;
    if (isHaveIdxInVector(guest, eat) || isHaveIdxInVector(guest, wait) ||
        isHaveIdxInVector(guest, leave)) {
      continue;
    }
    d.setIsLaunchGame(false);
    return guest;
  }
  return -1;
}

int P051Manager::getCarIdxByGuest(int guest) {
  switch (guest) {
    case 0:
      return 4;
    case 1:
      // Two separate draws: about a third of the cases end here, and the second draw halves the
      // rest between 2 and 3.
      if (static_cast<float>(engine::Random::randUnit()) <= 0.33) return 1;
      return static_cast<float>(engine::Random::randUnit()) <= 0.5 ? 2 : 3;
    case 2:
      return 5;
    case 3:
    case 5:
      return static_cast<float>(engine::Random::randUnit()) <= 0.5 ? 1 : 2;
    case 4:
      return static_cast<float>(engine::Random::randUnit()) <= 0.5 ? 1 : 3;
    case 6:
      return static_cast<float>(engine::Random::randUnit()) <= 0.5 ? 2 : 3;
    default:
      return -1;
  }
}

int P051Manager::getWaitIdx(int guest) {
  IntList wait = data().getGuestWait();
  for (size_t i = 0; i < wait.size(); ++i) {
    if (wait[i] < 0) {
      wait[i] = guest;
      data().setGuestWait(std::move(wait));
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Only empties the spot and does not seat anyone, so the caller must still know the guest's id to
// pass it to getEatIdx.
void P051Manager::guestWaitToEat(int waitIdx) {
  setEntry(&GameSaveData::getGuestWait, &GameSaveData::setGuestWait, waitIdx, -1);
}

int P051Manager::getEatIdx(int guest) {
  IntList eat = data().getGuestEat();
  IntList empty;
  // Collects the free seats first: {3,-1,5,-1} leaves seats 1 and 3 to choose from.
  for (size_t i = 0; i < eat.size(); ++i) {
    if (eat[i] < 0) empty.push_back(static_cast<int>(i));
  }
  if (empty.empty()) return -1;
  GameUtils::MakeRandomVector(empty);
  const int seat = empty.front();
  eat[static_cast<size_t>(seat)] = guest;
  data().setGuestEat(std::move(eat));
  return seat;
}

// A fresh choice already marks its dish as taken in the priority list. Calling again before
// setWantedFood has stored it would therefore take a second dish.
int P051Manager::getWantedFood(int eatIdx) {
  const int stored = SeatRecord::read(eatIdx).wanted;
  return stored >= 0 ? stored : getFoodIdxByPriority();
}

void P051Manager::setWantedFood(int foodIdx, int eatIdx) {
  // The record is read and written whole so that the seat's other values survive the change.
  SeatRecord seat = SeatRecord::read(eatIdx);
  seat.wanted = foodIdx;
  seat.write(eatIdx);
}

int P051Manager::getFinishFood(int eatIdx) { return SeatRecord::read(eatIdx).finished; }

void P051Manager::setFinishFood(int foodIdx, int eatIdx) {
  SeatRecord seat = SeatRecord::read(eatIdx);
  seat.finished = foodIdx;
  seat.write(eatIdx);
}

void P051Manager::guestEatToLeave(int eatIdx) {
  if (!SeatRecord::isStored(eatIdx)) return;
  SeatRecord seat = SeatRecord::read(eatIdx);
  // Read before the record is cleared, since the leave list needs the id below. The wished dish is
  // not given back here; that takes a separate resetFoodIdxPriority call with the dish number,
  // which the cleared seat no longer holds.
  const int guest = seat.guest;
  // The plate's remains stay: the guest leaves them behind until the plate is cleaned.
  seat.guest = -1;
  seat.wanted = -1;
  seat.finished = -1;
  seat.write(eatIdx);
  IntList leave = data().getGuestLeave();
  if (!leave.empty()) {
    // The oldest entry moves to the back and is overwritten there: {2,5} with guest 4 leaving
    // becomes {5,4}.
    std::rotate(leave.begin(), leave.begin() + 1, leave.end());
    leave.back() = guest;
  }
  data().setGuestLeave(std::move(leave));
}

void P051Manager::resetFoodIdxPriority(int foodIdx) {
  IntList priority = data().getFoodIdxPriority();
  // A wish of -1 (no dish was free) or any other unknown dish has nothing to give back.
  if (!inList(priority, foodIdx)) return;
  // The draw repeats until it meets an available dish; with none there, nobody gains, instead
  // of drawing for ever.
  if (getVecFullIdxSize(priority) > 0) {
    int j;
    do {
      j = VoUtils::randomInt(static_cast<int>(priority.size()));
    } while (priority[static_cast<size_t>(j)] < 0);
    priority[static_cast<size_t>(j)] += 1;
  }
  // Set after the draw, so a dish still at -1 cannot win the bonus itself. Giving back dish 0 in
  // {-1,4,2} yields {0,5,2} or {0,4,3}.
  priority[static_cast<size_t>(foodIdx)] = 0;
  data().setFoodIdxPriority(std::move(priority));
}

void P051Manager::initSomeGamePriority() {
  GameSaveData& d = data();
  if (d.getIsInitFoodPriority()) return;
  d.setIsInitFoodPriority(true);
  const IntList order = shuffledIds(DishSteps::kDishCount);
  IntList priority = d.getFoodIdxPriority();
  // The shuffled ids are all different, so the two places name two distinct dishes.
  for (size_t place = 0; place < 2; ++place) {
    if (inList(priority, order[place])) priority[static_cast<size_t>(order[place])] = 6;
  }
  d.setFoodIdxPriority(std::move(priority));
}

int P051Manager::getFoodIdxByPriority() {
  IntList priority = data().getFoodIdxPriority();
  // Starting at 0 rather than at the lowest entry keeps dishes marked -1 from ever becoming
  // candidates.
  int top = 0;
  for (int p : priority) top = std::max(top, p);
  IntList candidates;
  for (size_t i = 0; i < priority.size(); ++i) {
    if (priority[i] >= top) candidates.push_back(static_cast<int>(i));
  }
  // Only when every dish is wished by someone already; the caller's -1 then asks for nothing.
  if (candidates.empty()) return -1;
  const int chosen = candidates.size() == 1
                         ? candidates.front()
                         : candidates[static_cast<size_t>(
                               VoUtils::randomInt(static_cast<int>(candidates.size())))];
  // Ageing comes before the chosen dish is marked, otherwise its -1 could not be told from the
  // others. From {6,-1,6,2} with dish 2 chosen, the list becomes {7,-1,-1,3}.
  for (int& p : priority) {
    if (p >= 0) p += 1;
  }
  priority[static_cast<size_t>(chosen)] = -1;
  data().setFoodIdxPriority(std::move(priority));
  return chosen;
}

bool P051Manager::isHaveIdxInVector(int value, const std::vector<int>& list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

int P051Manager::getVecFullIdxSize(const std::vector<int>& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](int v) { return v >= 0; }));
}

bool P051Manager::getP020CanShow() { return kLamp.canShow(); }
bool P051Manager::getP012CanShow() { return kWater.canShow(); }
bool P051Manager::getP013CanShow() { return kDirt.canShow(); }
int P051Manager::getP020CanHide() { return kLamp.canHide(); }
int P051Manager::getP012CanHide() { return kWater.canHide(); }
int P051Manager::getP013CanHide() { return kDirt.canHide(); }
// Calls in the wrong state are harmless to the count: a positive n is ignored unless the problem's
// state lets that counter run.
void P051Manager::addP020Hide(int n) { kLamp.addHide(n); }
void P051Manager::addP012Hide(int n) { kWater.addHide(n); }
void P051Manager::addP013Hide(int n) { kDirt.addHide(n); }
void P051Manager::addP020Show(int n) { kLamp.addShow(n); }
void P051Manager::addP012Show(int n) { kWater.addShow(n); }
void P051Manager::addP013Show(int n) { kDirt.addShow(n); }
// Hiding is passed as -1, not 0: both restart the show counter, but canShow needs a stored floor
// below 0 before the problem can return.
void P051Manager::setP020ShowIdx(int floor) { kLamp.setShowIdx(floor); }
void P051Manager::setP012ShowIdx(int floor) { kWater.setShowIdx(floor); }
void P051Manager::setP013ShowIdx(int floor) { kDirt.setShowIdx(floor); }
int P051Manager::getP020ShowIdx() { return kLamp.getShowIdx(); }
int P051Manager::getP012ShowIdx() { return kWater.getShowIdx(); }
int P051Manager::getP013ShowIdx() { return kDirt.getShowIdx(); }

GameNumber P051Manager::getGameNumberByFoodIdx(int foodIdx) {
  return DishSteps::firstStepOf(foodIdx);
}
