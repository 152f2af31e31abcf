#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}
class VoBase;

// One entry of a paging list: a framework node (not retained) and the extent it takes in the
// list before the list's scale.
class VoScrollItem : public engine::Ref {
 public:
  // An autoreleased entry for the content.
  static VoScrollItem* create(VoBase* content, float width, float height);
  // One entry per file, in order: a framework sprite of the file tagged with its index, placed
  // at (x, y) and scaled, whose extent is its scaled size. Each entry carries one reference
  // for the returned list: release them when the list is no longer needed.
  static std::vector<VoScrollItem*> create(const std::vector<std::string>& files, float x,
                                           float y, float scale);

  bool init(VoBase* content, float width, float height);

  VoBase* getContentBase() const { return content_; }
  // The engine node of the content, null without content.
  engine::Node* getContentNode() const;
  float getWidth() const { return width_; }
  float getHeight() const { return height_; }
  void setWidth(float width) { width_ = width; }

 private:
  VoBase* content_ = nullptr;
  float width_ = 0.f;
  float height_ = 0.f;
};

using VoScrollItems = std::vector<VoScrollItem*>;
