/*
 * Gathers one seat's values from five parallel lists of the save data and puts them back. Reading
 * goes through entryOf, which falls back to the empty value; writing goes through withEntry, which
 * edits a copy of the whole list for the setter. Both rely on holds for the bounds.
 */
#include "scenes/restaurant/SeatRecord.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "shell/GameSaveData.h"

namespace {

template <typename T>
bool holds(const std::vector<T>& list, int seat) {
  // The sign is tested before the cast, since -1 would become a huge size_t. Seat 3 in a list of
  // three fails 3 < 3.
  return seat >= 0 && static_cast<size_t>(seat) < list.size();
}

template <typename T>
T entryOf(const std::vector<T>& list, int seat, T empty) {
  return holds(list, seat) ? list[static_cast<size_t>(seat)] : std::move(empty);
}

template <typename T>
std::vector<T> withEntry(std::vector<T> list, int seat, const T& value) {
  // A list that is too short is not grown, so it goes back to the setter unchanged.
  if (holds(list, seat)) list[static_cast<size_t>(seat)] = value;
  return list;
}

}  // namespace

SeatRecord SeatRecord::read(int seat) {
  const GameSaveData& save = *GameSaveData::getInstance();
  SeatRecord record;
  record.guest = entryOf(save.getGuestEat(), seat, -1);
  record.wanted = entryOf(save.getGuestWanted(), seat, -1);
  record.finished = entryOf(save.getGuestFinish(), seat, -1);
  record.ateFood = entryOf(save.getAteFoods(), seat, std::string());
  record.ateDish = entryOf(save.getAteFoodIdxs(), seat, -1);
  return record;
}

void SeatRecord::write(int seat) const {
  GameSaveData& save = *GameSaveData::getInstance();
  save.setGuestEat(withEntry(save.getGuestEat(), seat, guest));
  save.setGuestWanted(withEntry(save.getGuestWanted(), seat, wanted));
  save.setGuestFinish(withEntry(save.getGuestFinish(), seat, finished));
  save.setAteFoods(withEntry(save.getAteFoods(), seat, ateFood));
  save.setAteFoodIdxs(withEntry(save.getAteFoodIdxs(), seat, ateDish));
}

// Asks GuestEat alone and takes it to stand for the other four lists.
bool SeatRecord::isStored(int seat) { return holds(GameSaveData::getInstance()->getGuestEat(), seat); }
