#include <string>
#include <vector>

#include "RecordsTestSupport.h"
#include "scenes/records/DishGrading.h"

using records_test::RecordsTest;
using IntList = GameSaveData::IntList;

namespace {

struct LevelUpCase {
  int npcSelected;
  int level;
  int exp;
  int gain;
  bool levelUp;
  IntList cloths;     // 0-based positions handed to the restaurant
  IntList cookTools;
  std::string newClothes;    // the chef's stored list of new items (by item number)
  std::string newCookTools;
};

// What an earlier dish left for the restaurant's pop-up, so that an untouched list shows.
const IntList kEarlierCloths = {40};
const IntList kEarlierTools = {41};

}  // namespace

TEST_F(RecordsTest, ALevelUpBringsTheRowsOfTheNewLevelAndFlagsThem) {
  const std::vector<LevelUpCase> cases = {
      // Reaching the need exactly levels up; the boy's level 2 brings clothes 7, 8 and tool 2.
      {1, 1, 100, 50, true, {6, 7}, {1}, "-1:7:8", "-1:2"},
      {1, 1, 99, 50, false, {}, {}, "", ""},
      // Any selection but 1 is the girl; her level 5 brings three clothes and no tool.
      {2, 4, 300, 65, true, {11, 12, 13}, {}, "-1:12:13:14", ""},
      {7, 4, 299, 0, false, {}, {}, "", ""},
      {1, 5, 300, 80, true, {14}, {10}, "-1:15", "-1:11"},
      {2, 14, 900, 100, true, {28, 29}, {17}, "-1:29:30", "-1:18"},
      // At the top nothing is decided, whatever the experience.
      {1, 15, 5000, 100, false, {}, {}, "", ""},
  };
  for (const LevelUpCase& c : cases) {
    SCOPED_TRACE("chef " + std::to_string(c.npcSelected) + ", level " + std::to_string(c.level) +
                 ", exp " + std::to_string(c.exp) + " + " + std::to_string(c.gain));
    SetUp();
    seedChef(c.npcSelected, c.level, c.exp);
    data()->setGotCloths(kEarlierCloths);
    data()->setGotCookTools(kEarlierTools);
    const bool isBoy = c.npcSelected == 1;
    const std::string prefix = isBoy ? "boy" : "girl";

    const DishGrading::LevelUp decision = DishGrading::decideLevelUp(c.gain);
    EXPECT_EQ(decision.chef.isBoy, isBoy);
    EXPECT_EQ(decision.levelUp, c.levelUp);
    EXPECT_EQ(decision.cloths, c.cloths);
    EXPECT_EQ(decision.cookTools, c.cookTools);
    EXPECT_EQ(settings()->getBoolForKey("isRoleUpdate"), c.levelUp);
    EXPECT_EQ(data()->getGotCloths(), c.cloths.empty() ? kEarlierCloths : c.cloths);
    EXPECT_EQ(data()->getGotCookTools(), c.cookTools.empty() ? kEarlierTools : c.cookTools);
    EXPECT_EQ(data()->getiIsGotNewCloth(isBoy), !c.cloths.empty());
    EXPECT_EQ(data()->getIsGotNewCookTool(isBoy), !c.cookTools.empty());
    EXPECT_EQ(settings()->getStringForKey(prefix + "NewClothes"), c.newClothes);
    EXPECT_EQ(settings()->getStringForKey(prefix + "NewCookTools"), c.newCookTools);
    // The other chef earns nothing, and the decision writes no level or experience.
    EXPECT_FALSE(data()->getiIsGotNewCloth(!isBoy));
    EXPECT_EQ(settings()->getIntegerForKey(prefix + "Level"), c.level);
    EXPECT_EQ(settings()->getIntegerForKey(prefix + "Exp"), c.exp);
    TearDown();
  }
}

TEST_F(RecordsTest, ClothesCountOnlyWhenEarnedAtALevelWhileToolsGoByLevelAlone) {
  seedChef(1, 1, 150);
  data()->setGotCloths(kEarlierCloths);
  data()->setGotCookTools(kEarlierTools);
  // Level 2's clothes become owned from the start although their level still reads 2.
  for (const char* key : {"boy:007", "boy:008"}) ConfigDataTemplate<ClothTemplate>::Find(key)->unlockType = 0;
  ConfigDataTemplate<CookToolTemplate>::Find("ct02")->unlockLevel = 3;

  const DishGrading::LevelUp decision = DishGrading::decideLevelUp(50);
  EXPECT_TRUE(decision.levelUp);
  EXPECT_TRUE(decision.cloths.empty());
  EXPECT_TRUE(decision.cookTools.empty());
  // A level that brings nothing still flags the level-up but stores no empty lists.
  EXPECT_TRUE(settings()->getBoolForKey("isRoleUpdate"));
  EXPECT_EQ(data()->getGotCloths(), kEarlierCloths);
  EXPECT_EQ(data()->getGotCookTools(), kEarlierTools);
  EXPECT_FALSE(data()->getiIsGotNewCloth(true));
  EXPECT_FALSE(data()->getIsGotNewCookTool(true));
  EXPECT_FALSE(settings()->hasKey("boyNewClothes"));
  EXPECT_FALSE(settings()->hasKey("boyNewCookTools"));
}

TEST_F(RecordsTest, AToolRowCountsAtItsLevelWhateverElseItSays) {
  seedChef(2, 2, 200);
  // A starting-grade tool moved to level 3 is earned there like any other.
  ConfigDataTemplate<CookToolTemplate>::Find("ct04")->unlockLevel = 3;
  const DishGrading::LevelUp decision = DishGrading::decideLevelUp(65);
  EXPECT_EQ(decision.cookTools, (IntList{3, 4}));
  EXPECT_EQ(settings()->getStringForKey("girlNewCookTools"), "-1:4:5");
}

namespace {

struct StoreCase {
  int npcSelected;
  int level;
  int exp;
  int gain;
  int storedLevel;
  int storedExp;
  std::vector<std::string> events;
};

}  // namespace

TEST_F(RecordsTest, TheGainIsStoredAsLevelAndExperienceOneLevelPerDishAtMost) {
  const std::vector<StoreCase> cases = {
      {1, 1, 0, 50, 1, 50, {}},
      {1, 1, 100, 50, 2, 0, {}},  // exactly the need: the new level starts empty
      {1, 1, 149, 100, 2, 99, {}},
      // Whatever lies beyond the need is carried, even past the next level's need of 200.
      {1, 1, 500, 50, 2, 400, {}},
      {1, 4, 290, 100, 5, 90, {"level_5,boy"}},
      {2, 9, 480, 65, 10, 45, {"level_10,girl"}},
      {2, 10, 400, 65, 10, 465, {}},
      {1, 14, 950, 100, 15, 50, {"level_15,boy"}},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE("chef " + std::to_string(c.npcSelected) + ", level " + std::to_string(c.level) +
                 ", exp " + std::to_string(c.exp) + " + " + std::to_string(c.gain));
    JavaBridge::clearRequests();
    seedChef(c.npcSelected, c.level, c.exp);
    const std::string prefix = c.npcSelected == 1 ? "boy" : "girl";
    const DishGrading::Chef before = DishGrading::storeLevelAndExp(c.gain);
    EXPECT_EQ(before.level, c.level);
    EXPECT_EQ(before.exp, c.exp);
    EXPECT_EQ(settings()->getIntegerForKey(prefix + "Level"), c.storedLevel);
    EXPECT_EQ(settings()->getIntegerForKey(prefix + "Exp"), c.storedExp);
    EXPECT_EQ(analytics(), c.events);
  }
}

TEST_F(RecordsTest, AChefAtTheTopEarnsNothingMoreAndTheBarStandsFull) {
  seedChef(1, 14, 950);
  DishGrading::storeLevelAndExp(100);
  ASSERT_EQ(settings()->getIntegerForKey("boyLevel"), 15);

  const DishGrading::LevelUp decision = DishGrading::decideLevelUp(100);
  EXPECT_FALSE(decision.levelUp);
  EXPECT_TRUE(decision.chef.atTop);
  EXPECT_FLOAT_EQ(decision.chef.startPercent(), 100.0f);
  EXPECT_FALSE(settings()->hasKey("isRoleUpdate"));
  EXPECT_FALSE(settings()->hasKey("boyNewClothes"));

  JavaBridge::clearRequests();
  DishGrading::storeLevelAndExp(100);
  EXPECT_EQ(settings()->getIntegerForKey("boyLevel"), 15);
  EXPECT_EQ(settings()->getIntegerForKey("boyExp"), 50) << "the carried rest stays as it was stored";
  EXPECT_TRUE(analytics().empty());
}

TEST_F(RecordsTest, TheBarStartsAtTheExperienceShareOfTheNeedAndKnowsTheNextNeed) {
  seedChef(2, 3, 125);
  const DishGrading::Chef chef = DishGrading::readChef();
  EXPECT_FALSE(chef.isBoy);
  EXPECT_EQ(chef.need, 250);
  EXPECT_EQ(chef.nextNeed, 300);
  EXPECT_FLOAT_EQ(chef.startPercent(), 50.0f);

  // A fresh store is the boy at level 1 without experience.
  settings()->deleteValueForKey("npcSelected");
  const DishGrading::Chef fresh = DishGrading::readChef();
  EXPECT_TRUE(fresh.isBoy);
  EXPECT_EQ(fresh.level, 1);
  EXPECT_EQ(fresh.need, 150);
  EXPECT_FLOAT_EQ(fresh.startPercent(), 0.0f);
}

// A stored level the levels do not have (a key edited to 0, another program's number) reads as
// the first level, and the result scene, which writes the level anyway, goes on from there.
TEST_F(RecordsTest, AStoredLevelOutsideTheLevelsReadsAsTheFirst) {
  for (int level : {0, -3, 16, 2147483647}) {
    SCOPED_TRACE("level " + std::to_string(level));
    seedChef(1, level, 140);
    settings()->deleteValueForKey("isRoleUpdate");
    const DishGrading::LevelUp decision = DishGrading::decideLevelUp(100);
    EXPECT_EQ(decision.chef.level, 1);
    EXPECT_TRUE(decision.chef.hasLevelRow);
    EXPECT_TRUE(decision.levelUp);
    DishGrading::storeLevelAndExp(100);
    EXPECT_EQ(settings()->getIntegerForKey("boyLevel"), 2);
    EXPECT_EQ(settings()->getIntegerForKey("boyExp"), 90);
  }
}
