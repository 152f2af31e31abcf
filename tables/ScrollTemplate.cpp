/*
 * Fills the picker table from two groups of fixed rows, "test" and "burntbulb_". The rows carry
 * what differs between items, while the builder adds the scale and drag-out type that all of them
 * share. Language plays no part in the values, yet a change of language name still replaces every
 * record.
 */
#include "tables/ScrollTemplate.h"

namespace {

struct ScrollRow {
  // The two digits keep the byte-wise map order equal to the item order, "test02" before "test10".
  // These keys contain no colon, so Lis("test") selects none of them; a whole key is needed.
  const char* key;
  const char* iconFile;
  // A cancel row repeats its icon path here; the other rows name a separate picture under the same
  // file name.
  const char* filePath;
  // In each row exactly one of this flag and moveAble is true.
  bool cancelItem;
  bool moveAble;
};

// Row 01 of each group is its cancel item; item n shows picture n - 1.
const ScrollRow kRows[] = {
    {"test01", "game/scroll/cancel.png", "game/scroll/cancel.png", true, false},
    {"test02", "game/scroll/testIcon/001.png", "game/scroll/testFile/001.png", false, true},
    {"test03", "game/scroll/testIcon/002.png", "game/scroll/testFile/002.png", false, true},
    {"test04", "game/scroll/testIcon/003.png", "game/scroll/testFile/003.png", false, true},
    {"test05", "game/scroll/testIcon/004.png", "game/scroll/testFile/004.png", false, true},
    {"test06", "game/scroll/testIcon/005.png", "game/scroll/testFile/005.png", false, true},
    {"test07", "game/scroll/testIcon/006.png", "game/scroll/testFile/006.png", false, true},
    {"test08", "game/scroll/testIcon/007.png", "game/scroll/testFile/007.png", false, true},
    {"test09", "game/scroll/testIcon/008.png", "game/scroll/testFile/008.png", false, true},
    {"test10", "game/scroll/testIcon/009.png", "game/scroll/testFile/009.png", false, true},
    {"test11", "game/scroll/testIcon/010.png", "game/scroll/testFile/010.png", false, true},
    {"test12", "game/scroll/testIcon/011.png", "game/scroll/testFile/011.png", false, true},
    {"test13", "game/scroll/testIcon/012.png", "game/scroll/testFile/012.png", false, true},
    {"burntbulb_01", "game/scroll/cancel.png", "game/scroll/cancel.png", true, false},
    {"burntbulb_02", "game/p011_repair/p011_repair/icon/bulb_01.png", "game/p011_repair/p011_repair/bulb_01.png", false, true},
    {"burntbulb_03", "game/p011_repair/p011_repair/icon/bulb_02.png", "game/p011_repair/p011_repair/bulb_02.png", false, true},
    {"burntbulb_04", "game/p011_repair/p011_repair/icon/bulb_03.png", "game/p011_repair/p011_repair/bulb_03.png", false, true},
    {"burntbulb_05", "game/p011_repair/p011_repair/icon/bulb_04.png", "game/p011_repair/p011_repair/bulb_04.png", false, true},
    {"burntbulb_06", "game/p011_repair/p011_repair/icon/bulb_05.png", "game/p011_repair/p011_repair/bulb_05.png", false, true},
    {"burntbulb_07", "game/p011_repair/p011_repair/icon/bulb_06.png", "game/p011_repair/p011_repair/bulb_06.png", false, true},
    {"burntbulb_08", "game/p011_repair/p011_repair/icon/bulb_07.png", "game/p011_repair/p011_repair/bulb_07.png", false, true},
    {"burntbulb_09", "game/p011_repair/p011_repair/icon/bulb_08.png", "game/p011_repair/p011_repair/bulb_08.png", false, true},
    {"burntbulb_10", "game/p011_repair/p011_repair/icon/bulb_09.png", "game/p011_repair/p011_repair/bulb_09.png", false, true},
};

}  // namespace

void ScrollTemplate::InitData() {
  if (!ConfigDataTemplate<ScrollTemplate>::beginBuild()) return;
  for (const ScrollRow& row : kRows) {
    auto record = std::make_unique<ScrollTemplate>();
    record->key = row.key;
    record->iconFile = row.iconFile;
    record->filePath = row.filePath;
    // Set explicitly because the member's default is 0.
    record->scale = 1.0f;
    record->cancelItem = row.cancelItem;
    record->moveAble = row.moveAble;
    // Shared by all rows, so each filePath must name a picture; a skeleton item would need a
    // column of its own for the type.
    record->type = DRAGOUT_SPRITE;
    ConfigDataTemplate<ScrollTemplate>::insertRow(std::move(record));
  }
}
