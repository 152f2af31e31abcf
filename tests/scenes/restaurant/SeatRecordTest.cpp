/*
 * Checks how one seat's record is read from and written to the parallel lists of the save data,
 * where a seat's number is its index in five lists. An old-style save is stored first, then
 * records are read, written back and compared with the lists themselves. The cases cover filled
 * seats, empty seats, a list shorter than the others and seat numbers outside the four. The save
 * data is a singleton, so it is destroyed around each test.
 */
#include "scenes/restaurant/SeatRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/GameSaveData.h"

namespace {

using IntList = GameSaveData::IntList;
using StringList = GameSaveData::StringList;

GameSaveData& save() { return *GameSaveData::getInstance(); }

class SeatRecordTest : public ::testing::Test {
 protected:
  // Destroying before as well as after keeps lists left by an earlier test out of this one.
  void SetUp() override { GameSaveData::destroy(); }
  void TearDown() override { GameSaveData::destroy(); }

  // A save as the game has always stored it: seat 1 has eaten the steak and left its remains,
  // seat 2 waits for the salad; AteFoodIdxs was stored short.
  static void storeOldSave() {
    save().setGuestEat({-1, 3, 6, -1});
    save().setGuestWanted({-1, 1, 0, -1});
    save().setGuestFinish({-1, 1, -1, -1});
    save().setAteFoods({"", "game/test/p002_plate.png", "", ""});
    save().setAteFoodIdxs({-1, 1});
  }

  struct Lists {
    IntList eat, wanted, finish;
    StringList ate;
    IntList ateIdxs;
    // Compares the five lists member by member, so a changed length shows up as well as a changed
    // value.
    bool operator==(const Lists&) const = default;
  };
  static Lists lists() {
    return {save().getGuestEat(), save().getGuestWanted(), save().getGuestFinish(), save().getAteFoods(),
            save().getAteFoodIdxs()};
  }
};

TEST_F(SeatRecordTest, AnOldSaveReadsSeatBySeatAndIsWrittenBackUnchanged) {
  storeOldSave();
  const Lists before = lists();
  struct Case {
    int seat;
    int guest, wanted, finished;
    const char* ateFood;
    int ateDish;
  };
  const Case cases[] = {
      {0, -1, -1, -1, "", -1},
      {1, 3, 1, 1, "game/test/p002_plate.png", 1},
      {2, 6, 0, -1, "", -1},
      // Past the end of the short list: the empty entry.
      {3, -1, -1, -1, "", -1},
      // No seat at all.
      {-1, -1, -1, -1, "", -1},
      {4, -1, -1, -1, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seat);
    const SeatRecord record = SeatRecord::read(c.seat);
    EXPECT_EQ(record.guest, c.guest);
    EXPECT_EQ(record.wanted, c.wanted);
    EXPECT_EQ(record.finished, c.finished);
    EXPECT_EQ(record.ateFood, c.ateFood);
    EXPECT_EQ(record.ateDish, c.ateDish);
    EXPECT_EQ(SeatRecord::isStored(c.seat), c.seat >= 0 && c.seat < 4);
    // For seat 3 the write must not lengthen the two-entry list, and for seats -1 and 4 it must
    // touch no list.
    record.write(c.seat);
    EXPECT_EQ(lists(), before) << "a seat read and written back changes no list";
  }
}

TEST_F(SeatRecordTest, ASeatWrittenWholeReadsBackAndLeavesTheOtherSeatsAndTheListsLengths) {
  storeOldSave();
  SeatRecord record;
  record.guest = 5;
  record.wanted = 7;
  record.finished = 7;
  record.ateFood = "game/test/p007_plate.png";
  record.ateDish = 7;
  record.write(0);
  const SeatRecord back = SeatRecord::read(0);
  EXPECT_EQ(back.guest, 5);
  EXPECT_EQ(back.wanted, 7);
  EXPECT_EQ(back.finished, 7);
  EXPECT_EQ(back.ateFood, "game/test/p007_plate.png");
  EXPECT_EQ(back.ateDish, 7);
  EXPECT_EQ(save().getGuestEat(), (IntList{5, 3, 6, -1}));
  EXPECT_EQ(save().getGuestWanted(), (IntList{7, 1, 0, -1}));
  EXPECT_EQ(save().getGuestFinish(), (IntList{7, 1, -1, -1}));
  EXPECT_EQ(save().getAteFoods(), (StringList{"game/test/p007_plate.png", "game/test/p002_plate.png", "", ""}));
  EXPECT_EQ(save().getAteFoodIdxs(), (IntList{7, 1}));

  // The seat the short list has no place for keeps that list as it was.
  record.write(3);
  EXPECT_EQ(save().getGuestEat(), (IntList{5, 3, 6, 5}));
  EXPECT_EQ(save().getAteFoodIdxs(), (IntList{7, 1}));
}

}  // namespace
