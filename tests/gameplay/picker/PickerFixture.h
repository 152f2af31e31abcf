#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Scene.h"
#include "framework/VoSprite.h"
#include "framework/VoVScrollLayer.h"
#include "gameplay/ScrollItem.h"
#include "gameplay/ScrollLayer.h"
#include "shell/Common.h"
#include "support/GameHarness.h"

namespace picker_test {

constexpr float kFrame = 1.f / 60.f;
// Long enough for the panel's slide in, the wait and the list's glide back to its start.
constexpr float kShowAndGlide = 1.7f;

// A panel of the lamp-repair group docked as its scene docks it, with every panel callback
// noting its event (and the item it came with) in a journal.
class PickerTest : public ::testing::Test {
 protected:
  struct Entry {
    std::string event;
    engine::Node* node;
    bool withTouch;
  };

  ScrollLayer* makePanel(const char* prefix = "burntbulb_", int count = 10, bool intro = true) {
    ScrollLayer* made = ScrollLayer::create(prefix, SCROLL_DRAG_LEFT, count, true, intro);
    EXPECT_NE(made, nullptr);
    if (!made) return nullptr;
    // Set after the items exist, as the scenes do.
    made->setScrollItemTouchBeginCallBack([this](engine::Node* n, VoTouchEvent* e) {
      note("begin", n, e);
      return true;
    });
    made->setScrollItemTouchMoveCallBack([this](engine::Node* n, VoTouchEvent* e) {
      note("move", n, e);
      if (onMove) onMove(dynamic_cast<ScrollItem*>(n));
      return true;
    });
    made->setScrollItemTouchEndCallBack([this](engine::Node* n, VoTouchEvent* e) {
      note("end", n, e);
      if (onEnd) onEnd(dynamic_cast<ScrollItem*>(n));
    });
    made->setSelectScrollItemCallBack([this](engine::Node* n, VoTouchEvent* e) { note("select", n, e); });
    made->setScrollItemDragOutCallBack([this](engine::Node* n, VoTouchEvent* e) { note("dragout", n, e); });
    made->setScrollItemClickCallBack([this](engine::Node* n, VoTouchEvent* e) { note("click", n, e); });
    made->setClickCancelItemCallBack([this](engine::Node* n, VoTouchEvent* e) { note("cancel", n, e); });
    made->setScrollLayerShowEndCallBack([this](engine::Node* n, VoTouchEvent* e) { note("shown", n, e); });
    made->setFailedSelectItemCallBack([this](engine::Node* n, VoTouchEvent* e) { note("failed", n, e); });
    const engine::Vec2 origin = Common::getVisibleOrigin();
    const engine::Size visible = Common::getVisibleSize();
    made->setPosition(origin.x + visible.width, origin.y + visible.height / 2.f);
    game.runningScene()->addChild(made, 1000);
    return made;
  }

  // A panel shown with its list back at its start, the journal emptied.
  ScrollLayer* makeShownPanel() {
    panel = makePanel();
    if (!panel) return nullptr;
    panel->show(0.f, 65.f);
    game.stepSeconds(kShowAndGlide, kFrame);
    journal.clear();
    game.clearAsked();
    return panel;
  }

  void note(const std::string& event, engine::Node* node, VoTouchEvent* touch) {
    journal.push_back({event, node, touch != nullptr});
  }

  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const Entry& e : journal) out.push_back(e.event);
    return out;
  }

  int count(const std::string& event) const {
    return static_cast<int>(std::count_if(journal.begin(), journal.end(),
                                          [&](const Entry& e) { return e.event == event; }));
  }

  // The events without the touch-move ones, which come once per finger step.
  std::vector<std::string> eventsButMoves() const {
    std::vector<std::string> out;
    for (const Entry& e : journal) {
      if (e.event != "move") out.push_back(e.event);
    }
    return out;
  }

  static engine::Vec2 iconPoint(ScrollItem* item) {
    return test_support::GameHarness::worldPoint(item->getItemIconSprite());
  }

  // Finger 0 down at `from`, then one step to each point (a frame after each), finger still down.
  void press(const engine::Vec2& from, const std::vector<engine::Vec2>& steps) {
    game.touchBegin(0, from);
    game.step(1, kFrame);
    for (const engine::Vec2& p : steps) {
      game.touchMove(0, p);
      game.step(1, kFrame);
    }
  }

  void release(const engine::Vec2& at) {
    game.touchEnd(0, at);
    game.step(1, kFrame);
  }

  // Pulls the item's icon out to the left until it is dragged out, then holds still until the
  // icon and the object have settled by the finger; the finger stays down at the returned point.
  engine::Vec2 dragOut(ScrollItem* item) {
    const engine::Vec2 start = iconPoint(item);
    std::vector<engine::Vec2> steps;
    for (int i = 1; i <= 4; ++i) steps.push_back(start + engine::Vec2(-4.f * i, 0.f));
    press(start, steps);
    game.stepSeconds(0.3f, kFrame);
    return steps.back();
  }

  // Moves finger 0 in even steps, a frame each.
  void moveTo(const engine::Vec2& from, const engine::Vec2& to, int steps = 10) {
    for (int i = 1; i <= steps; ++i) {
      game.touchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      game.step(1, kFrame);
    }
  }

  test_support::GameHarness game;
  ScrollLayer* panel = nullptr;
  std::vector<Entry> journal;
  std::function<void(ScrollItem*)> onMove;
  std::function<void(ScrollItem*)> onEnd;
};

}  // namespace picker_test
