#include "tables/ClothTemplate.h"

#include <cstdio>

namespace {

// Ten outfits of three garments each (hat, cloth, shoe), the same for both chefs except where the
// outfit is the chef's own.
struct Outfit {
  const char* boySuit;
  const char* girlSuit;
  const char* boyPicture;  // picture number; empty for the default outfit
  const char* girlPicture;
  int32_t unlockType;
  int32_t levels[3];  // hat, cloth, shoe
};

const Outfit kOutfits[] = {
    {"cloth01", "cloth01", "", "", 0, {0, 0, 0}},
    {"cloth02", "cloth02", "01", "01", 0, {0, 0, 0}},
    {"cloth03", "cloth03", "04", "04", 1, {2, 2, 3}},
    {"cloth04", "cloth04", "07", "07", 1, {3, 4, 5}},
    {"clothboy01", "clothgirl01", "02_1", "02_2", 1, {5, 5, 6}},
    {"clothboy02", "clothgirl02", "03_1", "03_2", 1, {7, 7, 8}},
    {"clothboy03", "clothgirl03", "05_1", "05_2", 1, {9, 9, 10}},
    {"clothboy04", "clothgirl04", "06_1", "06_2", 1, {11, 11, 11}},
    {"clothboy05", "clothgirl05", "08_1", "08_2", 1, {12, 13, 13}},
    {"clothboy06", "clothgirl06", "09_1", "09_2", 1, {14, 15, 15}},
};

const char* const kParts[3] = {"hat", "cloth", "shoe"};
// The picture folders are not named like the parts.
const char* const kPictureFolders[3] = {"hat/", "suit/", "shoes/"};

}  // namespace

void ClothTemplate::InitData() {
  if (!ConfigDataTemplate<ClothTemplate>::beginBuild()) return;
  for (const char* chef : {"boy", "girl"}) {
    const bool boy = chef[0] == 'b';
    int number = 1;
    for (const Outfit& outfit : kOutfits) {
      const std::string picture = boy ? outfit.boyPicture : outfit.girlPicture;
      for (int part = 0; part < 3; ++part, ++number) {
        auto record = std::make_unique<ClothTemplate>();
        char key[16];
        std::snprintf(key, sizeof key, "%s:%03d", chef, number);
        record->key = key;
        record->part = kParts[part];
        record->suitName = boy ? outfit.boySuit : outfit.girlSuit;
        record->picture = picture.empty() ? "" : kPictureFolders[part] + picture + ".png";
        record->unlockType = outfit.unlockType;
        record->unlockLevel = outfit.levels[part];
        ConfigDataTemplate<ClothTemplate>::insertRow(std::move(record));
      }
    }
  }
}
