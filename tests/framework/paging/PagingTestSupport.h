#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/VoHScrollLayer.h"
#include "framework/VoLayer.h"
#include "framework/VoScrollItem.h"
#include "framework/VoVScrollLayer.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace paging_test {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// A running scene with lists of plain framework layers as items (no textures needed).
class PagingTest : public framework_test::FrameworkTest {
 public:
  // A framework layer of the size, as a list entry of the same extent.
  static VoScrollItem* box(float width, float height) {
    VoLayer* layer = VoLayer::create();
    layer->setContentSize(Size(width, height));
    // Placed by their lower-left corner, so that neighbours meet without overlapping.
    layer->setAnchorPoint(Vec2::ZERO);
    return VoScrollItem::create(layer, width, height);
  }

  static VoScrollItems boxes(int count, float width, float height) {
    VoScrollItems items;
    for (int i = 0; i < count; ++i) items.push_back(box(width, height));
    return items;
  }

  // A horizontal list at the scene's origin showing a 300 x 100 window of 100-point items.
  VoHScrollLayer* hlist(int count = 6, bool clickable = false, bool lazy = false) {
    VoHScrollLayer* list = VoHScrollLayer::create();
    list->initWithItems(boxes(count, 100, 100), Rect(0, 0, 300, 100), nullptr, lazy, 255,
                        engine::Color3B::WHITE, clickable, false, true);
    watch(list);
    scene->addChild(list);
    return list;
  }

  // A vertical list at the scene's origin showing a 100 x 300 window of 100-point items.
  VoVScrollLayer* vlist(int count = 6) {
    VoVScrollLayer* list = VoVScrollLayer::create();
    list->initWithItems(boxes(count, 100, 100), Rect(0, 0, 100, 300), nullptr, false, 255,
                        engine::Color3B::WHITE, false, false, true);
    watch(list);
    scene->addChild(list);
    return list;
  }

  void watch(VoScrollLayer* list) {
    list->setOnScrollStoped([this](VoScrollLayer*) { ++stops; });
    list->setOnPageChange([this](engine::Node*, int current, int previous) {
      pageChanges.push_back(std::to_string(previous) + ">" + std::to_string(current));
    });
  }

  // One finger: down at `from`, one move to `to` per step of `steps`, up after `ms` in all.
  void drag(const Vec2& from, const Vec2& to, int ms, int steps = 1) {
    harness.touchBegin(0, from);
    for (int i = 1; i <= steps; ++i) {
      advanceMs(ms / (steps + 1));
      harness.touchMove(0, from + (to - from) * (static_cast<float>(i) / steps));
    }
    advanceMs(ms - (ms / (steps + 1)) * steps);
    harness.touchEnd(0, to);
  }

  // Enough frames for every scroll movement to end.
  void settle() { harness.stepSeconds(1.f); }

  int stops = 0;
  std::vector<std::string> pageChanges;
};

}  // namespace paging_test
