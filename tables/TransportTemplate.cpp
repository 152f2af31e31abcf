/*
 * Copies a fixed list of vehicles into the table of TransportTemplate records, one heap record per
 * row. InitData first asks beginBuild whether a build is due, then fills each record completely
 * and hands it over in list order. The list is constant, so each build starts from the same
 * values.
 */
#include "tables/TransportTemplate.h"

namespace {

struct TransportRow {
  const char* key;
  float arriveTime;
  float leaveTime;
  float scrollTime;
  // The three node names share one type and rows are filled by position, so swapping two of them
  // still compiles.
  const char* startPos;
  const char* stopPos;
  const char* goPos;
  const char* driveSound;
  const char* stopSound;
  // A missing name is written as "", not null, since a std::string cannot be assigned from a null
  // pointer.
  const char* stopSound2;
  const char* skeleton;
};

// Vehicle 5 has no body and no departure: the guest walks in behind an invisible carrier.
const TransportRow kRows[] = {
    {"trans01", 1.5f, 1.5f, 2.5f, "start01_pos", "stop01_pos", "go01_pos", "P051:005", "P051:007", "", "car01"},
    {"trans02", 1.0f, 1.0f, 1.5f, "start01_pos", "stop01_pos", "go01_pos", "P051:003", "P051:007", "", "car02"},
    {"trans03", 2.0f, 2.0f, 3.5f, "start01_pos", "stop01_pos", "go01_pos", "P051:001", "P051:007", "", "car03"},
    {"trans04", 2.0f, 2.0f, 3.0f, "start02_pos", "stop02_pos", "go02_pos", "P051:011", "P051:010", "P051:013", "ufo"},
    {"trans05", 1.5f, -1.0f, 2.5f, "start03_pos", "stop03_pos", "", "P051:014", "P051:015", "", ""},
};

}  // namespace

void TransportTemplate::InitData() {
  if (!ConfigDataTemplate<TransportTemplate>::beginBuild()) return;
  for (const TransportRow& row : kRows) {
    auto record = std::make_unique<TransportTemplate>();
    record->key = row.key;
    record->arriveTime = row.arriveTime;
    record->leaveTime = row.leaveTime;
    record->scrollTime = row.scrollTime;
    record->startPos = row.startPos;
    record->stopPos = row.stopPos;
    record->goPos = row.goPos;
    record->driveSound = row.driveSound;
    record->stopSound = row.stopSound;
    record->stopSound2 = row.stopSound2;
    record->skeleton = row.skeleton;
    ConfigDataTemplate<TransportTemplate>::insertRow(std::move(record));
  }
}
