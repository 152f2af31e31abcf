/*
 * Copies ten fixed rows of dish thresholds into the score table, one record for each dish.
 */
#include "tables/ScoreTemplate.h"

namespace {

struct ScoreRow {
  const char* key;
  // Lowest first: the builder assigns them to threshold1 to threshold4 by position and neither
  // sorts nor checks them. "p001" thus gets 280, 330, 380 and 400.
  int32_t thresholds[4];
};

const ScoreRow kRows[] = {
    {"p001", {280, 330, 380, 400}},
    {"p002", {520, 550, 580, 600}},
    {"p003", {440, 460, 480, 500}},
    {"p004", {320, 360, 380, 400}},
    {"p005", {320, 360, 380, 400}},
    {"p006", {300, 340, 380, 400}},
    {"p007", {340, 360, 380, 400}},
    {"p008", {400, 440, 480, 500}},
    {"p009", {360, 420, 480, 500}},
    {"p010", {505, 550, 580, 600}},
};

}  // namespace

void ScoreTemplate::InitData() {
  if (!ConfigDataTemplate<ScoreTemplate>::beginBuild()) return;
  for (const ScoreRow& row : kRows) {
    auto record = std::make_unique<ScoreTemplate>();
    record->key = row.key;
    record->threshold1 = row.thresholds[0];
    record->threshold2 = row.thresholds[1];
    record->threshold3 = row.thresholds[2];
    record->threshold4 = row.thresholds[3];
    ConfigDataTemplate<ScoreTemplate>::insertRow(std::move(record));
  }
}
