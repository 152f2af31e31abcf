#pragma once

#include "engine/base/RefPtr.h"
#include "framework/VoLayer.h"

// What the tart's dough step leaves for its bake: the finished tart as a hidden layer of copies,
// the sauce used most and the tart's type. The dough step starts it afresh when it is made and
// fills it in; the bake reads it and takes the layer. In memory only: a new launch starts empty.
struct TartRecord {
  // The finished tart, "A Dish Name"; empty until the dough step ends and again once taken.
  engine::RefPtr<VoLayer> collectLayer;
  // The sauce used most, 1 to 4.
  int sauceIdx = 1;
  // The tart's type, 1 to 5, or 0 when no garnish rule was met.
  int dishType = 0;

  // The one record of the tart in play.
  static TartRecord& current();
  // Hands the layer over and forgets it: only the first call gets it.
  engine::RefPtr<VoLayer> takeCollectLayer();
};
