#include "scenes/dishes/TartRecord.h"

#include <utility>

TartRecord& TartRecord::current() {
  // Never destroyed: a layer still held at exit is not let go after the engine has gone.
  static auto* record = new TartRecord();
  return *record;
}

engine::RefPtr<VoLayer> TartRecord::takeCollectLayer() { return std::exchange(collectLayer, nullptr); }
