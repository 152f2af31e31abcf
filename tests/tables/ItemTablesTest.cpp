/*
 * Pins the contents of the garment, recipe, tool, decoration, desk and level tables by looking
 * rows up by key and comparing their fields with values written out in the cases. Where a table is
 * numbered without gaps, a loop prints the key from the running number and uses the same number,
 * less one, as the index into the expected values. Size checks and lookups just past the last key
 * catch rows that are added or lost, so a change to a table's data has to be repeated here.
 */
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "TablesFixture.h"
#include "tables/ClothTemplate.h"
#include "tables/CookBookTemplate.h"
#include "tables/CookToolTemplate.h"
#include "tables/DeskTemplate.h"
#include "tables/DynamicItemTemplate.h"
#include "tables/LevelTemplate.h"

namespace {

// Pads the number to three digits, so "boy" and 7 give "boy:007". The longest key used, such as
// "girl:030", takes 9 of the 16 bytes with its terminator; snprintf would cut a longer one short.
std::string clothKey(const char* chef, int number) {
  char key[16];
  std::snprintf(key, sizeof key, "%s:%03d", chef, number);
  return key;
}

}  // namespace

TEST_F(TablesTest, GarmentsCarryPartOutfitPictureAndLevel) {
  struct Case {
    const char* key;
    const char* part;
    const char* suit;
    const char* picture;
    int unlockType, unlockLevel;
  };
  // The rows sampled here come in threes of hat, cloth and shoe. Number 26 is the second garment
  // of the ninth three, so a cloth, and the fifth outfit after the four shared ones, hence
  // clothgirl05.
  const Case cases[] = {
      {"boy:001", "hat", "cloth01", "", 0, 0},
      {"boy:003", "shoe", "cloth01", "", 0, 0},
      {"girl:005", "cloth", "cloth02", "suit/01.png", 0, 0},
      {"boy:007", "hat", "cloth03", "hat/04.png", 1, 2},
      {"boy:009", "shoe", "cloth03", "shoes/04.png", 1, 3},
      {"boy:013", "hat", "clothboy01", "hat/02_1.png", 1, 5},
      {"girl:015", "shoe", "clothgirl01", "shoes/02_2.png", 1, 6},
      {"girl:026", "cloth", "clothgirl05", "suit/08_2.png", 1, 13},
      {"boy:030", "shoe", "clothboy06", "shoes/09_1.png", 1, 15},
  };
  for (const Case& c : cases) {
    const ClothTemplate* cloth = ConfigDataTemplate<ClothTemplate>::Find(c.key);
    ASSERT_NE(cloth, nullptr) << c.key;
    EXPECT_EQ(cloth->part, c.part) << c.key;
    EXPECT_EQ(cloth->suitName, c.suit) << c.key;
    EXPECT_EQ(cloth->picture, c.picture) << c.key;
    EXPECT_EQ(cloth->unlockType, c.unlockType) << c.key;
    EXPECT_EQ(cloth->unlockLevel, c.unlockLevel) << c.key;
  }
  // Thirty garments for each of the two chefs.
  EXPECT_EQ(ConfigDataTemplate<ClothTemplate>::mapdata.size(), 60u);
  EXPECT_EQ(ConfigDataTemplate<ClothTemplate>::Find("boy:031"), nullptr);
  // Keys are compared as text, so the unpadded number does not reach boy:001.
  EXPECT_EQ(ConfigDataTemplate<ClothTemplate>::Find("boy:1"), nullptr);
}

TEST_F(TablesTest, BothChefsEarnTheirGarmentsAtTheSameLevels) {
  // Chef level that earns garment n (1 to 30), 0 for the six owned from the start.
  const int levels[30] = {0, 0, 0, 0, 0, 0, 2, 2, 3, 3, 4, 5, 5, 5, 6,
                          7, 7, 8, 9, 9, 10, 11, 11, 11, 12, 13, 13, 14, 15, 15};
  for (int n = 1; n <= 30; ++n) {
    // Both rows are copied, and the dereference relies on the two keys being in the table for
    // every n from 1 to 30.
    ClothTemplate boy = *ConfigDataTemplate<ClothTemplate>::Find(clothKey("boy", n));
    ClothTemplate girl = *ConfigDataTemplate<ClothTemplate>::Find(clothKey("girl", n));
    EXPECT_EQ(boy.unlockLevel, levels[n - 1]) << n;
    // Type 0 goes with level 0 for the first six; from the seventh on the type is 1 and the level
    // comes from the array, as with n = 7, where levels[6] is 2.
    EXPECT_EQ(boy.unlockType, n <= 6 ? 0 : 1) << n;
    EXPECT_EQ(boy.part, girl.part) << n;
    EXPECT_EQ(boy.unlockType, girl.unlockType) << n;
    EXPECT_EQ(boy.unlockLevel, girl.unlockLevel) << n;
    if (n <= 12) {
      // The four shared outfits are equal apart from the key.
      EXPECT_EQ(boy.suitName, girl.suitName) << n;
      EXPECT_EQ(boy.picture, girl.picture) << n;
    } else {
      // Searching backwards from position 0 can only match at the very start, so a result of 0
      // means that the name begins with the prefix.
      EXPECT_EQ(boy.suitName.rfind("clothboy", 0), 0u) << n;
      EXPECT_EQ(girl.suitName.rfind("clothgirl", 0), 0u) << n;
      EXPECT_TRUE(boy.picture.ends_with("_1.png")) << n;
      EXPECT_TRUE(girl.picture.ends_with("_2.png")) << n;
    }
  }
}

TEST_F(TablesTest, RecipeCardsNameTheirTextsAndThreeAscendingPrices) {
  struct Case {
    const char* key;
    const char* typeKey;
    int steps;
    const char* prices;
  };
  const Case cases[] = {{"cb01", "p022:type02", 4, "58:68:88"},   {"cb02", "p022:type03", 5, "148:168:208"},
                        {"cb03", "p022:type03", 5, "178:188:218"}, {"cb04", "p022:type03", 4, "178:188:218"},
                        {"cb05", "p022:type04", 5, "38:48:58"},    {"cb06", "p022:type05", 6, "38:48:58"},
                        {"cb07", "p022:type01", 4, "98:108:128"},  {"cb08", "p022:type01", 5, "88:108:118"},
                        {"cb09", "p022:type02", 5, "48:58:68"},    {"cb10", "p022:type05", 5, "28:38:48"}};
  // Advances once per case, so the cases have to stay in dish order: the third one, cb03, expects
  // p022:food03.
  int dish = 1;
  for (const Case& c : cases) {
    const CookBookTemplate* card = ConfigDataTemplate<CookBookTemplate>::Find(c.key);
    ASSERT_NE(card, nullptr) << c.key;
    char nameKey[24];
    std::snprintf(nameKey, sizeof nameKey, "p022:food%02d", dish++);
    EXPECT_EQ(card->nameKey, nameKey);
    EXPECT_EQ(card->typeKey, c.typeKey) << c.key;
    EXPECT_EQ(card->titleKey, "p022:title");
    EXPECT_EQ(card->stepKey, "p022:step");
    EXPECT_EQ(card->stepCount, c.steps) << c.key;
    EXPECT_EQ(card->prices, c.prices) << c.key;
    std::vector<int> prices;
    std::stringstream in(card->prices);
    // Splits at the colons, so "58:68:88" becomes 58, 68 and 88. A piece that does not start with
    // a number makes stoi throw, which fails the test.
    for (std::string piece; std::getline(in, piece, ':');) prices.push_back(std::stoi(piece));
    // Has to stop the test on a wrong count, because the comparisons below index all three prices.
    ASSERT_EQ(prices.size(), 3u) << c.key;
    EXPECT_LT(prices[0], prices[1]);
    EXPECT_LT(prices[1], prices[2]);
  }
  EXPECT_EQ(ConfigDataTemplate<CookBookTemplate>::mapdata.size(), 10u);
}

TEST_F(TablesTest, KitchenToolsComeInThreeGradesPerKind) {
  // Chef level that earns tool n (1 to 18).
  const int levels[18] = {0, 2, 9, 0, 3, 10, 0, 4, 12, 0, 6, 13, 0, 7, 14, 0, 8, 15};
  for (int n = 1; n <= 18; ++n) {
    char key[8];
    std::snprintf(key, sizeof key, "ct%02d", n);
    const CookToolTemplate* tool = ConfigDataTemplate<CookToolTemplate>::Find(key);
    ASSERT_NE(tool, nullptr) << key;
    // Three tools in a row share a kind, and the grade counts 1 to 3 within it. For n = 8, 7 / 3 +
    // 1 gives kind 3, 7 % 3 + 1 gives grade 2, and levels[7] expects level 4.
    EXPECT_EQ(tool->kind, (n - 1) / 3 + 1) << key;
    EXPECT_EQ(tool->grade, (n - 1) % 3 + 1) << key;
    EXPECT_EQ(tool->unlockLevel, levels[n - 1]) << key;
  }
  EXPECT_EQ(ConfigDataTemplate<CookToolTemplate>::mapdata.size(), 18u);
  EXPECT_EQ(ConfigDataTemplate<CookToolTemplate>::Find("ct19"), nullptr);
}

TEST_F(TablesTest, DecorationsNameTheirPlaceAndUpgradeRow) {
  struct Case {
    const char* key;
    const char* showKey;
    const char* upgradeKey;
  };
  // The show key repeats the item's number in these rows, but the upgrade key need not: items 18
  // and 19 point to level21 and level20. It has to be read from the row, not worked out from the
  // item key.
  const Case cases[] = {{"dItem01", "showLevel01", "level01"},
                        {"dItem05", "showLevel05", "level05"},
                        {"dItem17", "showLevel17", "level17"},
                        {"dItem18", "showLevel18", "level21"},
                        {"dItem19", "showLevel19", "level20"}};
  for (const Case& c : cases) {
    const DynamicItemTemplate* item = ConfigDataTemplate<DynamicItemTemplate>::Find(c.key);
    ASSERT_NE(item, nullptr) << c.key;
    EXPECT_EQ(item->showKey, c.showKey);
    EXPECT_EQ(item->upgradeKey, c.upgradeKey);
  }
  EXPECT_EQ(ConfigDataTemplate<DynamicItemTemplate>::mapdata.size(), 19u);
  EXPECT_EQ(ConfigDataTemplate<DynamicItemTemplate>::Find("dItem20"), nullptr);

  EXPECT_EQ(ConfigDataTemplate<DeskTemplate>::Find("dt01")->key, "dt01");
  EXPECT_NE(ConfigDataTemplate<DeskTemplate>::Find("dt06"), nullptr);
  // With dt06 present and six rows in all, this marks the end of the desk numbering.
  EXPECT_EQ(ConfigDataTemplate<DeskTemplate>::Find("dt07"), nullptr);
  EXPECT_EQ(ConfigDataTemplate<DeskTemplate>::mapdata.size(), 6u);
}

TEST_F(TablesTest, ChefLevelsNeedRisingExperienceUpToTheTop) {
  // The amounts rise from 150 at level 1 to 1000 at level 14. The top level holds -1 in place of
  // an amount, so it cannot be compared like the others.
  const int experience[15] = {150, 200, 250, 300, 340, 380, 420, 460, 500, 550, 600, 700, 850, 1000, -1};
  for (int level = 1; level <= 15; ++level) {
    char key[16];
    std::snprintf(key, sizeof key, "level%02d", level);
    const LevelTemplate* row = ConfigDataTemplate<LevelTemplate>::Find(key);
    ASSERT_NE(row, nullptr) << key;
    EXPECT_EQ(row->exp, experience[level - 1]) << key;
  }
  // The numbering starts at 1 and ends at 15, so the keys on either side of that range give null.
  EXPECT_EQ(ConfigDataTemplate<LevelTemplate>::Find("level16"), nullptr);
  EXPECT_EQ(ConfigDataTemplate<LevelTemplate>::Find("level00"), nullptr);
  EXPECT_EQ(ConfigDataTemplate<LevelTemplate>::mapdata.size(), 15u);
}
