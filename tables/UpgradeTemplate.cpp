/*
 * Turns a constant list of restaurant levels into UpgradeTemplate records. InitData goes through
 * the list only when beginBuild says a build is due, and passes each finished record to insertRow.
 * The ':'-separated lists are copied as plain text, so neither their splitting nor a check that
 * their lengths agree happens here.
 */
#include "tables/UpgradeTemplate.h"

namespace {

struct UpgradeRow {
  const char* key;
  // Entries pair up by position across nodes, newPictures, propKinds and any non-empty
  // oldPictures. In "level14" picture_f2_left takes floor2/picture_left with kind "0", and
  // picture_f2_right takes floor2/picture_right with the second "0".
  const char* nodes;
  const char* newPictures;
  const char* oldPictures;
  // Kept as text because one row can hold several kinds: "0:0" is two entries, while "22" is a
  // single one, the second-floor plant.
  const char* propKinds;
  // Reordering nodes moves the gift: "level10" lists candle02 first, so its offset of 3, 4 counts
  // from candle02 and not from candle01.
  float giftOffsetX;
  float giftOffsetY;
  int32_t floor;
  // Cannot be worked out from the level's number: "level18" carries "showLevel04", the carpet's
  // place, and "level20" carries "showLevel19".
  const char* placementKey;
  // Belongs to the level being left: the 2 in "level01" is what leads to "level02".
  int32_t heartsNeeded;
  const char* giftKind;
};

// Later rows that name an earlier row's placement key change the look of that same place.
const UpgradeRow kRows[] = {
    {"level01", "balloon_pos", "p051_scene/balloon", "", "1", -6.0f, 100.0f, 1, "showLevel01", 2, "item02"},
    {"level02", "f2_item", "floor2/item01", "", "0", -5.0f, 17.0f, 2, "showLevel02", 2, "item01"},
    {"level03", "f3_item", "floor3/item01", "", "0", 0.0f, 36.0f, 3, "showLevel03", 2, "item01"},
    {"level04", "carpet", "floor1/carpet02", "floor1/carpet01", "0", -10.0f, 6.0f, 1, "showLevel04", 3, "item02"},
    {"level05", "f2_plant_pos", "p051_scene/plant01", "", "22", -7.0f, 172.0f, 2, "showLevel05", 3, "item02"},
    {"level06", "f3_plant_pos", "p051_scene/plant02", "", "23", -10.0f, 175.0f, 3, "showLevel06", 3, "item02"},
    {"level07", "picture", "floor1/picture", "", "0", 0.0f, 23.0f, 1, "showLevel07", 3, "item01"},
    {"level08", "decorate_f2", "floor2/decorate02", "floor2/decorate01", "0", 4.0f, -2.0f, 2, "showLevel08", 3, "item02"},
    {"level09", "decorate_f3", "floor3/decorate02", "floor3/decorate01", "0", -1.0f, -9.0f, 3, "showLevel09", 4, "item02"},
    {"level10", "candle02:candle01:candle03:candle04", "floor1/candle:floor1/candle:floor1/candle:floor1/candle", "", "0:0:0:0", 3.0f, 4.0f, 1, "showLevel10", 4, "item01"},
    {"level11", "chair_left_f2:chair_right_f2:chair_far_f2:chair_back_f2", "floor2/chair_front02:floor2/chair_front02:floor2/chair_far02:floor2/chair_back02", "floor2/chair_front01:floor2/chair_front01:floor2/chair_far01:floor2/chair_back01", "0:0:0:0", -9.0f, 94.0f, 2, "showLevel11", 4, "item01"},
    {"level12", "chair_left_f3:chair_right_f3:chair_far_f3:chair_back_f3", "floor3/chair_front02:floor3/chair_front02:floor3/chair_far02:floor3/chair_back02", "floor3/chair_front01:floor3/chair_front01:floor3/chair_far01:floor3/chair_back01", "0:0:0:0", -16.0f, 100.0f, 3, "showLevel12", 4, "item01"},
    {"level13", "board_pos", "p051_scene/board_head2", "p051_scene/board_head1", "3", 182.0f, 244.0f, 1, "showLevel13", 4, "item02"},
    {"level14", "picture_f2_left:picture_f2_right", "floor2/picture_left:floor2/picture_right", "", "0:0", 0.0f, 0.0f, 2, "showLevel14", 4, "item01"},
    {"level15", "picture_f3_left:picture_f3_right", "floor3/picture_left:floor3/picture_right", "", "0:0", -5.0f, 2.0f, 3, "showLevel15", 5, "item01"},
    {"level16", "light_near_f2", "p051_scene/light_f2_02", "p051_scene/light_f2_01", "42", 0.0f, -95.0f, 2, "showLevel16", 5, "item01"},
    {"level17", "light_near_f3", "p051_scene/light_f3_02", "p051_scene/light_f3_01", "43", 0.0f, -58.0f, 3, "showLevel17", 5, "item01"},
    {"level18", "carpet", "floor1/carpet03", "", "0", -10.0f, 6.0f, 1, "showLevel04", 5, "item02"},
    {"level19", "f2_item", "floor2/item02", "", "0", -5.0f, 10.0f, 2, "showLevel02", 5, "item01"},
    {"level20", "f3_item02", "floor3/item02", "", "0", 0.0f, 7.0f, 3, "showLevel19", 5, "item01"},
    {"level21", "medal", "floor1/medal_01", "", "0", 0.0f, 0.0f, 1, "showLevel18", 5, "item01"},
    {"level22", "medal", "floor1/medal_02", "", "0", 0.0f, 0.0f, 1, "showLevel18", 5, "item01"},
    {"level23", "medal", "floor1/medal_03", "", "0", 0.0f, 0.0f, 1, "showLevel18", 5, "item01"},
};

}  // namespace

void UpgradeTemplate::InitData() {
  // Has to come before the first insertRow; when no build is due, the rows are not inserted again.
  if (!ConfigDataTemplate<UpgradeTemplate>::beginBuild()) return;
  for (const UpgradeRow& row : kRows) {
    auto record = std::make_unique<UpgradeTemplate>();
    record->key = row.key;
    record->nodes = row.nodes;
    record->newPictures = row.newPictures;
    record->oldPictures = row.oldPictures;
    record->propKinds = row.propKinds;
    record->giftOffsetX = row.giftOffsetX;
    record->giftOffsetY = row.giftOffsetY;
    record->floor = row.floor;
    record->placementKey = row.placementKey;
    record->heartsNeeded = row.heartsNeeded;
    record->giftKind = row.giftKind;
    // Ownership leaves this function here, so every field must be set before this call and record
    // not used after it.
    ConfigDataTemplate<UpgradeTemplate>::insertRow(std::move(record));
  }
}
