/*
 * Drives the progress that GameSaveData keeps in the settings store, checking each write from two
 * sides: the value its getter returns and the exact text or number found under its settings key.
 * The fixture hands each of its tests an empty store, so a missing key is the starting state and
 * the getters answer with defaults. Lists are stored as one text joined by colons, and a write to
 * one entry stores the whole list, defaults included. data() and settings() look up the current
 * instance on each call, so they stay valid after a destroy or a reopen.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "SaveDataTestSupport.h"

using savedata_test::SaveDataTest;
using IntList = GameSaveData::IntList;
using StringList = GameSaveData::StringList;

// Clothing parts count from 0 to 2 and tool types from 1 to 6, and both start at grade 1. Indexes
// with no stored entry answer with the default too, as plate -1 does.
TEST_F(SaveDataTest, AFreshStoreReadsAsTheDefaults) {
  for (bool isBoy : {true, false}) {
    for (int part = 0; part < 3; ++part) EXPECT_EQ(data()->getSaveCloth(part, isBoy), 1) << part;
    for (int type = 1; type <= 6; ++type) EXPECT_EQ(data()->getCookToolEquiped(isBoy, type), 1);
    EXPECT_FALSE(data()->getiIsGotNewCloth(isBoy));
    EXPECT_FALSE(data()->getIsGotNewCookTool(isBoy));
  }
  EXPECT_EQ(data()->getRankByFoodIdx(1), 0);
  EXPECT_EQ(data()->getRankByFoodIdx(10), 0);
  EXPECT_EQ(data()->getUsedPlateByIdx(-1), 1);
  EXPECT_EQ(data()->getUsedPlateByIdx(3), 1);
  // Parentheses matter here: IntList(5, 0) is five zeros, while braces would make the two entries
  // 5 and 0.
  EXPECT_EQ(data()->getPokedexByFoodIdx(4), IntList(5, 0));
  // Reading adds nothing to the store.
  for (const char* key : {"boyHat", "girlEquiped04", "foodRank", "usedPlate", "pokedex_004"}) {
    EXPECT_FALSE(settings()->hasKey(key)) << key;
  }
}

TEST_F(SaveDataTest, ProgressIsWrittenUnderItsKeysAndSurvivesReopening) {
  // Parts 0, 1 and 2 end up under the Hat, Cloth and Shoes keys, and the bool picks the boy or
  // girl prefix. Mixing both chefs here shows that neither writes into the other's keys.
  data()->saveCloth(0, 4, true);
  data()->saveCloth(1, 7, false);
  data()->saveCloth(2, 3, true);
  data()->saveCookToolEquip(false, 4, 3);
  data()->setIsGotNewCloth(true, true);
  data()->setIsGotNewCookTool(false, true);
  data()->addOneNewCloth(false, 12);
  data()->addOneNewCookTool(true, 5);
  // The variant number counts from 1, so 5 fills the last of the five entries and gives 0:0:0:0:1.
  // The food number is padded to three digits in the key, and food 3 is also remembered under
  // lastPokedexGotFoodIdx.
  data()->setPokedexByFoodIdxAndPokedexIdx(3, 5, 1);
  // The setter takes a dish index from 0, so 9 is the tenth entry; the getter below reads the same
  // entry as food number 10.
  data()->setRankByFoodIdx(9, 4);
  data()->setUsedPlateByIdx(2, 6);

  // Reopening forces the checks below to read what reached the file, not values held by the old
  // settings object.
  reopenStore();
  GameSaveData::destroy();  // nothing is cached in the object: a new run reads the same
  struct Key {
    const char* key;
    std::string text;
  };
  // A new-item list starts with a -1 entry, so the first item added lands behind it: adding 12
  // gives -1:12. Plates start as four ones, so seat 2 set to 6 gives 1:1:6:1.
  for (const Key& k : {Key{"boyNewCookTools", "-1:5"}, Key{"girlNewClothes", "-1:12"},
                       Key{"pokedex_003", "0:0:0:0:1"}, Key{"foodRank", "0:0:0:0:0:0:0:0:0:4"},
                       Key{"usedPlate", "1:1:6:1"}}) {
    EXPECT_EQ(settings()->getStringForKey(k.key), k.text) << k.key;
  }
  EXPECT_EQ(settings()->getIntegerForKey("boyHat"), 4);
  EXPECT_EQ(settings()->getIntegerForKey("girlCloth"), 7);
  EXPECT_EQ(settings()->getIntegerForKey("boyShoes"), 3);
  EXPECT_EQ(settings()->getIntegerForKey("girlEquiped04"), 3);
  EXPECT_TRUE(settings()->getBoolForKey("boyGotNewCloth"));
  EXPECT_TRUE(settings()->getBoolForKey("girlGotNewCookTool"));
  EXPECT_EQ(settings()->getIntegerForKey("lastPokedexGotFoodIdx"), 3);

  EXPECT_EQ(data()->getSaveCloth(0, true), 4);
  EXPECT_EQ(data()->getSaveCloth(1, false), 7);
  EXPECT_EQ(data()->getSaveCloth(1, true), 1);  // the other chef keeps the default
  EXPECT_EQ(data()->getCookToolEquiped(false, 4), 3);
  EXPECT_EQ(data()->getCookToolEquiped(true, 4), 1);
  EXPECT_TRUE(data()->getiIsGotNewCloth(true));
  EXPECT_FALSE(data()->getiIsGotNewCloth(false));
  EXPECT_TRUE(data()->getOneIsNewCloth(false, 12));
  EXPECT_TRUE(data()->getOneIsNewCookTool(true, 5));
  EXPECT_EQ(data()->getRankByFoodIdx(10), 4);
  EXPECT_EQ(data()->getUsedPlateByIdx(2), 6);
}

// Clothes are the one write that is flushed at once: a process killed right after choosing them
// still has them on the next launch.
TEST_F(SaveDataTest, WornClothesSurviveAKilledProcess) {
  engine::UserDefault::destroyInstance();  // the child opens its own connection
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::UserDefault::setStoreFile(store);
    GameSaveData::getInstance()->saveCloth(2, 9, false);
    // _exit ends the child without running destructors or exit handlers, so no late flush can
    // help: the value is there only if saveCloth itself wrote it through. It also keeps the child
    // from running on into the rest of the test program.
    _exit(0);
  }
  int status = 0;
  // The parent must wait until the child has ended before it opens the store, or it could read
  // before the write.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  engine::UserDefault::setStoreFile(store);
  EXPECT_EQ(data()->getSaveCloth(2, false), 9);
}

TEST_F(SaveDataTest, AnUnknownClothingPartWritesNothing) {
  // 3 and -1 lie just outside the valid parts 0 to 2. The setter drops such a write, and the
  // getter still answers 1 for an unknown part.
  data()->saveCloth(3, 8, true);
  data()->saveCloth(-1, 8, false);
  EXPECT_EQ(data()->getSaveCloth(3, true), 1);
  for (const char* key : {"boyHat", "boyCloth", "boyShoes", "girlHat", "girlCloth", "girlShoes"}) {
    EXPECT_FALSE(settings()->hasKey(key)) << key;
  }
}

TEST_F(SaveDataTest, NewItemListsKeepDuplicatesAndOneDeleteRemovesThemAll) {
  data()->addOneNewCloth(true, 5);
  EXPECT_EQ(settings()->getStringForKey("boyNewClothes"), "-1:5");
  EXPECT_TRUE(data()->getOneIsNewCloth(true, 5));
  EXPECT_FALSE(data()->getOneIsNewCloth(true, 6));
  EXPECT_FALSE(data()->getOneIsNewCloth(false, 5));
  data()->deleteOneNewCloth(true, 5);
  EXPECT_EQ(settings()->getStringForKey("boyNewClothes"), "-1");

  data()->addOneNewCookTool(false, 2);
  data()->addOneNewCookTool(false, 4);
  // Adding 2 again does not check for an existing entry, so the list becomes -1:2:4:2. The delete
  // below works by value and takes out both, leaving -1:4.
  data()->addOneNewCookTool(false, 2);
  EXPECT_EQ(settings()->getStringForKey("girlNewCookTools"), "-1:2:4:2");
  data()->deleteOneNewCookTool(false, 2);
  EXPECT_EQ(settings()->getStringForKey("girlNewCookTools"), "-1:4");
  EXPECT_FALSE(data()->getOneIsNewCookTool(false, 2));
  EXPECT_TRUE(data()->getOneIsNewCookTool(false, 4));
  // Removing the last entries leaves an empty text.
  data()->deleteOneNewCookTool(false, 4);
  // The leading -1 is an ordinary entry to the delete, so asking for -1 removes it as well.
  data()->deleteOneNewCookTool(false, -1);
  EXPECT_EQ(settings()->getStringForKey("girlNewCookTools"), "");
}

TEST_F(SaveDataTest, AVariantIsAnnouncedOnlyTheFirstTimeItIsMade) {
  // State 1 means made. Variant 2 is entry index 1, so the text becomes 0:1:0:0:0, while the
  // announcement keeps the variant number 2 and the last-got key keeps the food number 8.
  data()->setPokedexByFoodIdxAndPokedexIdx(8, 2, 1);
  EXPECT_EQ(settings()->getStringForKey("pokedex_008"), "0:1:0:0:0");
  EXPECT_EQ(settings()->getIntegerForKey("lastPokedexGotFoodIdx"), 8);
  EXPECT_EQ(data()->getGotNewPokedex(), 2);
  EXPECT_EQ(data()->getPokedexByFoodIdx(8), (IntList{0, 1, 0, 0, 0}));

  // Made again, after the book has seen it: nothing changes and nothing is announced.
  data()->setGotNewPokedex(-1);
  data()->setPokedexByFoodIdxAndPokedexIdx(8, 2, 2);
  // A different food number is planted here so that a wrong announcement would show: it would turn
  // the 1 back into 8. The stored state 2 is not zero, so asking for state 1 must leave it alone.
  settings()->setIntegerForKey("lastPokedexGotFoodIdx", 1);
  data()->setPokedexByFoodIdxAndPokedexIdx(8, 2, 1);
  EXPECT_EQ(settings()->getStringForKey("pokedex_008"), "0:2:0:0:0");
  EXPECT_EQ(data()->getGotNewPokedex(), -1);
  EXPECT_EQ(settings()->getIntegerForKey("lastPokedexGotFoodIdx"), 1);
}

TEST_F(SaveDataTest, VariantStatesOtherThanMadeReplaceTheStoredOne) {
  struct Case {
    int recipe;
    int state;
    const char* text;
  };
  // The steps run in order on one food, so each expected text builds on the one before: the 2 set
  // in the second step is still in front when variant 5 becomes 3.
  const Case steps[] = {
      {1, 3, "3:0:0:0:0"},  // the book's cards are toggled freely
      {1, 2, "2:0:0:0:0"},
      {5, 3, "2:0:0:0:3"},
      {5, 0, "2:0:0:0:0"},
      {6, 2, "2:0:0:0:0"},  // beyond the five variants: rewritten unchanged
  };
  for (const Case& c : steps) {
    data()->setPokedexByFoodIdxAndPokedexIdx(10, c.recipe, c.state);
    EXPECT_EQ(settings()->getStringForKey("pokedex_010"), c.text) << c.recipe << " " << c.state;
  }
  // None of the steps uses state 1, so neither the in-memory announcement nor the last-got key is
  // touched.
  EXPECT_EQ(data()->getGotNewPokedex(), -1);
  EXPECT_FALSE(settings()->hasKey("lastPokedexGotFoodIdx"));
}

TEST_F(SaveDataTest, RecipeZeroOrBelowDoesNothing) {
  // These calls return before any write, unlike a variant above five, which still stores the list:
  // here the key must not even appear.
  data()->setPokedexByFoodIdxAndPokedexIdx(8, 0, 1);
  data()->setPokedexByFoodIdxAndPokedexIdx(8, -2, 3);
  EXPECT_FALSE(settings()->hasKey("pokedex_008"));
  EXPECT_EQ(data()->getGotNewPokedex(), -1);
}

TEST_F(SaveDataTest, LayingOutTheBookTurnsOneBackPictureToTheFront) {
  data()->setPokedexByFoodIdxAndPokedexIdx(8, 2, 3);
  data()->setInitPokedex(8);
  EXPECT_EQ(data()->getPokedexByFoodIdx(8), (IntList{0, 2, 0, 0, 0}));

  // Each call changes only the first 3 it finds into a 2. In 1:3:0:3:2 the first call changes
  // entry 1 and the second call entry 3; the other states stay.
  settings()->setStringForKey("pokedex_005", "1:3:0:3:2");
  data()->setInitPokedex(5);
  EXPECT_EQ(settings()->getStringForKey("pokedex_005"), "1:2:0:3:2");
  data()->setInitPokedex(5);
  EXPECT_EQ(settings()->getStringForKey("pokedex_005"), "1:2:0:2:2");
}

TEST_F(SaveDataTest, TheBestSealIsKeptPerDish) {
  data()->setRankByFoodIdx(0, 3);
  // A lower rank never replaces a higher one: 2 after 3 leaves 3, and the later 4 raises it.
  data()->setRankByFoodIdx(0, 2);
  EXPECT_EQ(settings()->getStringForKey("foodRank"), "3:0:0:0:0:0:0:0:0:0");
  EXPECT_EQ(data()->getRankByFoodIdx(1), 3);
  data()->setRankByFoodIdx(0, 4);
  data()->setRankByFoodIdx(6, 1);
  EXPECT_EQ(settings()->getStringForKey("foodRank"), "4:0:0:0:0:0:1:0:0:0");
  // The getter counts by food number: dish index 6 is food number 7.
  EXPECT_EQ(data()->getRankByFoodIdx(7), 1);
  EXPECT_EQ(data()->getRankByFoodIdx(6), 0);
  // Outside the ten dishes: writes keep the ranks, reads give none.
  data()->setRankByFoodIdx(10, 4);
  data()->setRankByFoodIdx(-1, 4);
  EXPECT_EQ(settings()->getStringForKey("foodRank"), "4:0:0:0:0:0:1:0:0:0");
  // Valid food numbers run from 1 to 10, so 0 and 11 are the nearest misses on either side.
  EXPECT_EQ(data()->getRankByFoodIdx(0), 0);
  EXPECT_EQ(data()->getRankByFoodIdx(11), 0);
}

TEST_F(SaveDataTest, PlatesAreKeptPerSeat) {
  data()->setUsedPlateByIdx(0, 3);
  data()->setUsedPlateByIdx(3, 2);
  EXPECT_EQ(settings()->getStringForKey("usedPlate"), "3:1:1:2");
  EXPECT_EQ(data()->getUsedPlateByIdx(0), 3);
  EXPECT_EQ(data()->getUsedPlateByIdx(3), 2);
  // There are four seats, 0 to 3. A write to seat 4 must not lengthen the list, and a read there
  // falls back to plate 1.
  data()->setUsedPlateByIdx(4, 5);
  EXPECT_EQ(settings()->getStringForKey("usedPlate"), "3:1:1:2");
  EXPECT_EQ(data()->getUsedPlateByIdx(4), 1);
  EXPECT_EQ(data()->getUsedPlateByIdx(-3), 1);
}

// Damaged or hand-edited texts read piece by piece as the number each piece starts with.
TEST_F(SaveDataTest, ListPiecesReadAsTheNumberTheyStartWith) {
  // The pieces cover a leading space, a plus sign with trailing letters, no number at all and a
  // negative number; the first two read as 4 and 2.
  settings()->setStringForKey("usedPlate", " 4:+2x:abc:-3");
  EXPECT_EQ(data()->getUsedPlateByIdx(0), 4);
  EXPECT_EQ(data()->getUsedPlateByIdx(1), 2);
  // A piece without a number reads 0 and a negative one its number, neither of them a plate:
  // both read as the first plate.
  EXPECT_EQ(data()->getUsedPlateByIdx(2), 1);
  EXPECT_EQ(data()->getUsedPlateByIdx(3), 1);
  // Writing the list back writes every entry as a plain number.
  data()->setUsedPlateByIdx(2, 5);
  // The stored -3 comes back as 1 because the list is corrected while it is read, so a later write
  // to another seat also repairs that entry.
  EXPECT_EQ(settings()->getStringForKey("usedPlate"), "4:2:5:1");
  // A number too big for an int saturates instead of wrapping around, and is no seal.
  settings()->setStringForKey("foodRank", "99999999999:3");
  // 99999999999 is above the largest 32-bit int, 2147483647. The damaged entry reads as rank 0 and
  // does not disturb the 3 behind it.
  EXPECT_EQ(data()->getRankByFoodIdx(1), 0);
  EXPECT_EQ(data()->getRankByFoodIdx(2), 3);
  // A short list of ranks answers for the entries it has.
  EXPECT_EQ(data()->getRankByFoodIdx(5), 0);
}

TEST_F(SaveDataTest, EquippedToolPicturesFollowTheChosenChefsGrades) {
  struct Case {
    int grade;
    const char* plate;
    const char* turner;
    const char* salt;
    const char* pepper;
    const char* board;
    const char* oil;
    const char* knifeFlat;
    const char* knifeStand;
  };
  // The names follow no common scheme, so they are spelled out: the turner's number is one below
  // the grade, the oil bottle uses letters, and the board has its plain name at grade 3, not at
  // grade 1.
  const Case cases[] = {
      {1, "game/common/plate/plate_small01.png", "game/p008_snail/truner00.png",
       "game/p002_steak/seasoning/bottle_salt.png", "game/p002_steak/seasoning/bottle_pepper.png",
       "game/common/chopping_board01.png", "game/skeleton/p008_snail/oilbottle/oilbottle",
       "game/common/knife_flat.png", "game/common/knife_stand.png"},
      {2, "game/common/plate/plate_small02.png", "game/p008_snail/truner01.png",
       "game/p002_steak/seasoning/bottle_salt02.png",
       "game/p002_steak/seasoning/bottle_pepper02.png", "game/common/chopping_board02.png",
       "game/skeleton/p008_snail/oilbottle/oilbottleB", "game/common/knife_flat02.png",
       "game/common/knife_stand02.png"},
      {3, "game/common/plate/plate_small03.png", "game/p008_snail/truner02.png",
       "game/p002_steak/seasoning/bottle_salt03.png",
       "game/p002_steak/seasoning/bottle_pepper03.png", "game/common/chopping_board.png",
       "game/skeleton/p008_snail/oilbottle/oilbottleC", "game/common/knife_flat03.png",
       "game/common/knife_stand03.png"},
  };
  // The girl keeps grade 1 throughout: only the chosen chef's grades count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    for (int type = 1; type <= 6; ++type) data()->saveCookToolEquip(true, type, c.grade);
    for (int chosen : {0, 1, 2}) {
      SCOPED_TRACE(chosen);
      // The key has to be deleted in each round, because the previous grade's round left it at 2.
      if (chosen == 0) {
        settings()->deleteValueForKey("npcSelected");  // never chosen: the boy
      } else {
        settings()->setIntegerForKey("npcSelected", chosen);
      }
      const Case& expected = chosen == 2 ? cases[0] : c;
      EXPECT_EQ(data()->getEquipedPlate(), expected.plate);
      EXPECT_EQ(data()->getEquipedTurner(), expected.turner);
      EXPECT_EQ(data()->getEquipedSaltBottle(), expected.salt);
      EXPECT_EQ(data()->getEquipedPeperBottle(), expected.pepper);
      EXPECT_EQ(data()->getEquipedBoard(), expected.board);
      EXPECT_EQ(data()->getEquipedOilBottle(), expected.oil);
      EXPECT_EQ(data()->getEquipedKnifeFlat(), expected.knifeFlat);
      EXPECT_EQ(data()->getEquipedKnifeStand(), expected.knifeStand);
    }
  }
  // Any choice other than 1 means the girl.
  data()->saveCookToolEquip(false, 4, 2);
  // The boy is still at grade 3 from the last round, whose board is chopping_board.png, so the
  // grade 2 picture can only come from the girl. It also shows that tool type 4 decides the board.
  settings()->setIntegerForKey("npcSelected", 7);
  EXPECT_EQ(data()->getEquipedBoard(), "game/common/chopping_board02.png");
}

TEST(SaveDataSplit, SplitsAtEveryDelimiterKeepingEmptyPieces) {
  struct Case {
    const char* text;
    StringList pieces;
  };
  // A text with n delimiters gives n + 1 pieces: a lone colon gives two empty ones, and an empty
  // text gives one empty piece, not an empty list.
  const Case cases[] = {
      {"-1:5:7", {"-1", "5", "7"}},
      {"", {""}},
      {"a::b", {"a", "", "b"}},
      {":", {"", ""}},
      {"7:", {"7", ""}},
      {"single", {"single"}},
  };
  for (const Case& c : cases) {
    // The list is made anew for each case because split appends and would otherwise carry over
    // earlier pieces.
    StringList out;
    GameSaveData::split(c.text, ":", out);
    EXPECT_EQ(out, c.pieces) << c.text;
  }
  // The pieces are appended to what the list already holds.
  StringList out{"kept"};
  GameSaveData::getInstance()->split("1:2", ":", out);
  EXPECT_EQ(out, (StringList{"kept", "1", "2"}));
  // This test has no fixture to clean up after it, so it destroys the instance that getInstance
  // created.
  GameSaveData::destroy();
}
