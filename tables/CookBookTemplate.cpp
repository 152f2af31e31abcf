/*
 * Fills the recipe-card table from ten fixed rows, which hold text keys rather than texts, so a
 * rebuild for another language enters the same values in new records.
 */
#include "tables/CookBookTemplate.h"

namespace {

struct CookBookRow {
  const char* key;
  const char* nameKey;
  const char* typeKey;
  int32_t stepCount;
  // Three ascending choices in each row, such as "58:68:88"; the builder passes the string on
  // without splitting it.
  const char* prices;
};

const CookBookRow kRows[] = {
    {"cb01", "p022:food01", "p022:type02", 4, "58:68:88"},
    {"cb02", "p022:food02", "p022:type03", 5, "148:168:208"},
    {"cb03", "p022:food03", "p022:type03", 5, "178:188:218"},
    {"cb04", "p022:food04", "p022:type03", 4, "178:188:218"},
    {"cb05", "p022:food05", "p022:type04", 5, "38:48:58"},
    {"cb06", "p022:food06", "p022:type05", 6, "38:48:58"},
    {"cb07", "p022:food07", "p022:type01", 4, "98:108:128"},
    {"cb08", "p022:food08", "p022:type01", 5, "88:108:118"},
    {"cb09", "p022:food09", "p022:type02", 5, "48:58:68"},
    {"cb10", "p022:food10", "p022:type05", 5, "28:38:48"},
};

}  // namespace

void CookBookTemplate::InitData() {
  if (!ConfigDataTemplate<CookBookTemplate>::beginBuild()) return;
  for (const CookBookRow& row : kRows) {
    auto record = std::make_unique<CookBookTemplate>();
    record->key = row.key;
    record->nameKey = row.nameKey;
    record->typeKey = row.typeKey;
    // The title and step keys are shared by all dishes, so they are set here and have no column in
    // the rows.
    record->titleKey = "p022:title";
    record->stepCount = row.stepCount;
    record->stepKey = "p022:step";
    record->prices = row.prices;
    ConfigDataTemplate<CookBookTemplate>::insertRow(std::move(record));
  }
}
