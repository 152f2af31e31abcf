#pragma once

#include "framework/VoLayer.h"

class VoSprite;

// A row of page dots: one normal dot per page and one selected dot over the dot of the current
// page. It only shows a position (no touches, no callbacks); a paging list drives it.
class VoTrackBar : public VoLayer {
 public:
  // A new autoreleased bar, centred on its position; null when initialisation fails.
  static VoTrackBar* create();
  bool init() override;

  // Sets the two dot images (borrowed: the texts must outlive the bar), the dot scale and the gap
  // between dots, and rebuilds the dots.
  void setSpriteFile(const char* normalFile, const char* selectedFile, float scale, float spacing);
  // Sets the number of dots (ignored unless positive), rebuilds them and selects index 1.
  void setCount(int count);
  int getCount() const { return count_; }
  int getSelectedIndex() const { return selectedIndex_; }
  // Puts the selected dot over the dot of the index; an index out of range is ignored.
  void setSelectIndex(int index);

  VoBase* clone(bool copyEvents, bool cloneOthers) override;

 protected:
  // Drops every child and builds the dots again; the selected index is kept, its dot hidden.
  void recreateSprites();

  int selectedIndex_ = -1;
  int count_ = 0;
  const char* normalFile_ = nullptr;
  const char* selectedFile_ = nullptr;
  float scale_ = 1.f;
  float spacing_ = 0.f;
  VoSprite* selectedSprite_ = nullptr;  // a child, not retained
};
