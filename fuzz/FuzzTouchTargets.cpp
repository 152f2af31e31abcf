// Targets that play a touch sequence on a scene, as a child's fingers would: taps, drags, several
// fingers at once, fast repeats, long presses, the back key and waits, on a scene of the registry
// entered through the real switch.
//
// The input is read as steps. Each step is a byte whose low three bits choose what it does, and
// the bytes after it that it takes (a byte missing at the end reads as 0). A point is two bytes,
// x and y across the visible screen; a node is one byte choosing among the nodes that would take
// a touch now (enabled, clickable or movable, visible and on the screen, depth first), or a point
// when there are none.
//   0 tap      point            down and up at the point
//   1 repeat   node count       count % 4 + 1 taps on the node, a frame apart
//   2 drag     point point f    a finger from one point to the other over f % 60 + 2 frames
//   3 carry    node point f     a finger from the node to the point over f % 60 + 2 frames
//   4 fingers  n point d f      n % 2 + 2 fingers down around the point, moved together by the
//                               offset d (two bytes, signed) over f % 30 + 2 frames, then lifted
//                               one by one
//   5 back                      the back key
//   6 wait     f                (f + 1) * 4 frames
//   7 hold     node f           a finger down on the node for f % 120 + 2 frames, then up
// Bit 3 of a drag's, carry's or fingers' byte ends it with a cancel instead of a lift, as the
// system does when a call comes in. A sequence plays at most kMaxSteps steps and kMaxSeconds of
// game time; the rest of the input is not read.
//
// After the sequence the scene must still be playable: a switch under way must end, and a scene
// that leads on to no other must, within kStuckSeconds, offer a node that would take a touch
// (as above) elsewhere than on the ways out its base always offers. Either failing is a
// finding, as a crash or a sanitizer's report is.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/testing/TestHarness.h"
#include "framework/VoBase.h"
#include "framework/VoButton.h"
#include "framework/VoSprite.h"
#include "fuzz/FuzzTargets.h"
#include "platform/KuPopupMenu.h"
#include "platform/VoUtils.h"
#include "shell/PBase.h"
#include "shell/Common.h"

namespace pomel_fuzz {

namespace {

constexpr int kMaxSteps = 48;
constexpr float kMaxSeconds = 30.f;
// How long a scene may go without taking a touch or leading on before it counts as stuck: longer
// than any of the game's own animations between two things to do.
constexpr float kStuckSeconds = 20.f;
// How long a switch may take before it counts as never ending.
constexpr float kSwitchSeconds = 30.f;
constexpr float kFrameSeconds = 1.f / 60.f;

// The input, read byte by byte; 0 past its end.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
  bool atEnd() const { return next_ >= size_; }
  uint8_t byte() { return next_ < size_ ? data_[next_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t next_ = 0;
};

bool visibleAndRunning(engine::Node* node) { return node->isRunning() && VoUtils::isVisibleInParent(node); }

engine::Rect screen() {
  const engine::Vec2 origin = Common::getVisibleOrigin();
  const engine::Size size = Common::getVisibleSize();
  return engine::Rect(origin.x, origin.y, size.width, size.height);
}

// The centre of the node's box in world points; its position when it has no size.
engine::Vec2 worldCentre(engine::Node* node) {
  const engine::Size size = node->getContentSize();
  if (size.width > 0.f && size.height > 0.f) {
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
  }
  engine::Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The nodes of the running scene that would take a touch now, depth first, as points to touch;
// none under the nodes left out.
void collectTouchable(engine::Node* node, const engine::Rect& area, const std::vector<engine::Node*>& leftOut,
                      std::vector<engine::Vec2>* points) {
  if (std::find(leftOut.begin(), leftOut.end(), node) != leftOut.end()) return;
  VoBase* base = VoBase::convertToVoBase(node);
  if (base && base->isEnabled() && (base->isClickAble() || base->isMoveAble()) && visibleAndRunning(node)) {
    const engine::Vec2 centre = worldCentre(node);
    if (area.containsPoint(centre)) points->push_back(centre);
  }
  for (engine::Node* child : node->getChildren()) collectTouchable(child, area, leftOut, points);
}

std::vector<engine::Vec2> touchablePoints(const std::vector<engine::Node*>& leftOut = {}) {
  std::vector<engine::Vec2> points;
  if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
    collectTouchable(scene, screen(), leftOut, &points);
  }
  return points;
}

// The ways out that every scene's base offers whatever the scene does (the menu, the camera, the
// back button): a scene that takes a touch only there is stuck all the same.
std::vector<engine::Node*> waysOut() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  auto* base = scene && !scene->getChildren().empty() ? dynamic_cast<PBase*>(scene->getChildren().front()) : nullptr;
  if (!base) return {};
  return {base->popupMenu, base->snapshotButton, base->backButton};
}

// Whether a node other than the base's ways out would take a touch now. Judged from the nodes'
// state rather than by putting a finger down: a node's own test may look at its drawn pixels,
// which a headless run does not have, and a probing finger would play.
bool offersATouch() { return !touchablePoints(waysOut()).empty(); }

// Plays the input's steps on the running scene.
class TouchSequence {
 public:
  TouchSequence(engine::TestHarness* fingers, const uint8_t* data, size_t size)
      : fingers_(fingers), input_(data, size), area_(screen()) {}

  void play() {
    for (int steps = 0; steps < kMaxSteps && !input_.atEnd() && framesLeft_ > 0; ++steps) playStep(input_.byte());
  }

 private:
  void frames(int count) {
    count = std::min(count, framesLeft_);
    framesLeft_ -= count;
    stepFrames(count);
  }

  engine::Vec2 point() {
    const float x = static_cast<float>(input_.byte()) / 255.f;
    const float y = static_cast<float>(input_.byte()) / 255.f;
    return engine::Vec2(area_.origin.x + x * area_.size.width, area_.origin.y + y * area_.size.height);
  }

  // A point from the node byte: a node's centre, or a point when no node would take a touch.
  engine::Vec2 node() {
    const uint8_t choice = input_.byte();
    const std::vector<engine::Vec2> points = touchablePoints();
    if (points.empty()) {
      const float x = static_cast<float>(choice) / 255.f;
      return engine::Vec2(area_.origin.x + x * area_.size.width, area_.getMidY());
    }
    return points[choice % points.size()];
  }

  void move(int finger, const engine::Vec2& from, const engine::Vec2& to, int count, bool cancel) {
    fingers_->touchBegin(finger, from);
    frames(1);
    for (int f = 1; f <= count; ++f) {
      fingers_->touchMove(finger, from + (to - from) * (static_cast<float>(f) / static_cast<float>(count)));
      frames(1);
    }
    if (cancel) {
      fingers_->touchCancel(finger, to);
    } else {
      fingers_->touchEnd(finger, to);
    }
    frames(1);
  }

  void playStep(uint8_t kind) {
    const bool cancel = (kind & 0x08) != 0;
    switch (kind & 0x07) {
      case 0: {
        const engine::Vec2 at = point();
        move(0, at, at, 0, false);
        break;
      }
      case 1: {
        const engine::Vec2 at = node();
        const int taps = input_.byte() % 4 + 1;
        for (int i = 0; i < taps; ++i) move(0, at, at, 0, false);
        break;
      }
      case 2: {
        const engine::Vec2 from = point();
        const engine::Vec2 to = point();
        move(0, from, to, input_.byte() % 60 + 2, cancel);
        break;
      }
      case 3: {
        const engine::Vec2 from = node();
        const engine::Vec2 to = point();
        move(0, from, to, input_.byte() % 60 + 2, cancel);
        break;
      }
      case 4:
        playFingers(cancel);
        break;
      case 5:
        fingers_->pressBack();
        frames(1);
        break;
      case 6:
        frames((input_.byte() + 1) * 4);
        break;
      default: {
        const engine::Vec2 at = node();
        fingers_->touchBegin(0, at);
        frames(input_.byte() % 120 + 2);
        fingers_->touchEnd(0, at);
        frames(1);
        break;
      }
    }
  }

  void playFingers(bool cancel) {
    const int count = input_.byte() % 2 + 2;
    const engine::Vec2 centre = point();
    const engine::Vec2 offset(static_cast<float>(static_cast<int8_t>(input_.byte())) * 4.f,
                              static_cast<float>(static_cast<int8_t>(input_.byte())) * 4.f);
    const int moves = input_.byte() % 30 + 2;
    // Spread so that two fingers on one node both land on it, as a child's hand does.
    const auto at = [&](int finger, float t) {
      return centre + engine::Vec2(static_cast<float>(finger) * 30.f, static_cast<float>(finger) * 12.f) + offset * t;
    };
    for (int finger = 1; finger <= count; ++finger) fingers_->touchBegin(finger, at(finger, 0.f));
    frames(1);
    for (int f = 1; f <= moves; ++f) {
      const float t = static_cast<float>(f) / static_cast<float>(moves);
      for (int finger = 1; finger <= count; ++finger) fingers_->touchMove(finger, at(finger, t));
      frames(1);
    }
    for (int finger = 1; finger <= count; ++finger) {
      if (cancel && finger == count) {
        fingers_->touchCancel(finger, at(finger, 1.f));
      } else {
        fingers_->touchEnd(finger, at(finger, 1.f));
      }
      frames(1);
    }
  }

  engine::TestHarness* fingers_;
  Reader input_;
  engine::Rect area_;
  int framesLeft_ = static_cast<int>(kMaxSeconds / kFrameSeconds);
};

// After the sequence: a switch under way ends, and a scene still running either takes a touch or
// leads on by itself before long.
void checkStillPlayable(GameNumber entered) {
  const std::string scene = sceneTargetName(entered);
  for (float waited = 0.f;; waited += 0.5f) {
    if (switching()) {
      if (!settleSwitch(kSwitchSeconds)) reportFinding("a switch from " + scene + " never ended");
      return;
    }
    if (runningScene() != entered) return;
    if (offersATouch()) return;
    if (waited >= kStuckSeconds) {
      reportFinding(scene + " takes no touch and leads nowhere");
      return;
    }
    stepSeconds(0.5f);
  }
}

int fuzzSceneTouches(GameNumber number, const uint8_t* data, size_t size) {
  engine::TestHarness* fingers = harness();
  if (!fingers) return 0;
  bootGame("");
  const bool entered = enterScene(number);
  if (switching() && !settleSwitch(kSwitchSeconds)) {
    reportFinding("the switch to " + sceneTargetName(number) + " never ended");
  } else if (entered && runningScene() == number) {
    TouchSequence(fingers, data, size).play();
    checkStillPlayable(number);
  }
  shutDownGame();
  return 0;
}

}  // namespace

std::vector<Target> sceneTouchTargets() {
  std::vector<Target> list;
  for (GameNumber number : registeredScenes()) {
    Target target{"touch_" + sceneTargetName(number),
                  [number](const uint8_t* data, size_t size) { return fuzzSceneTouches(number, data, size); },
                  {},
                  {},
                  "fuzz/touches"};
    target.scene = number;
    list.push_back(std::move(target));
  }
  return list;
}

}  // namespace pomel_fuzz
