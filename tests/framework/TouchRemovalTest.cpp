#include <random>
#include <string>

#include "framework/VoBase.h"
#include "framework/VoLayer.h"
#include "framework/VoTouchEvent.h"
#include "tests/framework/FrameworkTestSupport.h"

// Game code removes nodes from their own touch callbacks ("tap the coin and it goes"). These
// tests remove the node, or its parent, from every kind of callback while fingers come and go,
// and check that nothing is used after it is freed (run under AddressSanitizer) and that no
// touch lock or claimed touch is left behind for the nodes that stay.
namespace framework_test {
namespace {

enum class Kind { TouchAble, Click, DoubleClick, WillMoveTo, Moving, MoveEnded, Ended, Cancelled };
enum class Victim { Node, Parent };

constexpr Kind kKinds[] = {Kind::TouchAble, Kind::Click,     Kind::DoubleClick, Kind::WillMoveTo,
                           Kind::Moving,    Kind::MoveEnded, Kind::Ended,       Kind::Cancelled};

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::TouchAble: return "touch-able";
    case Kind::Click: return "click";
    case Kind::DoubleClick: return "double click";
    case Kind::WillMoveTo: return "will move to";
    case Kind::Moving: return "moving";
    case Kind::MoveEnded: return "move ended";
    case Kind::Ended: return "ended";
    case Kind::Cancelled: return "cancelled";
  }
  return "?";
}

class TouchRemovalTest : public FrameworkTest {
 public:
  // A parent layer holding the node; only the tree holds either of them, so a removal frees it.
  // The callback of `kind` removes the victim; every other callback of the node is set too, so
  // that the handlers go on past the removal.
  VoLayer* addVictim(Kind kind, Victim victim, bool zoom) {
    VoLayer* parent = addLayer(Vec2(0, 0));
    parent->setContentSize(engine::Size(400, 400));
    VoLayer* node = addLayer(Vec2(100, 100), parent);
    auto remove = [this, victim](engine::Node* n) {
      ++removals;
      engine::Node* target = victim == Victim::Node ? n : n->getParent();
      if (target) target->removeFromParent();
    };
    auto touch = [remove, kind](Kind k) {
      return [remove, kind, k](engine::Node* n, VoTouchEvent*) {
        if (k == kind) remove(n);
      };
    };
    auto able = [remove, kind](Kind k) {
      return [remove, kind, k](engine::Node* n, VoTouchEvent*) {
        if (k == kind) remove(n);
        return true;
      };
    };
    node->setOnTouchAble(able(Kind::TouchAble));
    node->setOnClick(touch(Kind::Click));
    node->setOnDoubleClick(touch(Kind::DoubleClick));
    node->setOnWillMoveTo(able(Kind::WillMoveTo));
    node->setOnMoving(touch(Kind::Moving));
    node->setOnMoveEnded(touch(Kind::MoveEnded));
    node->setOnTouchEnded(touch(Kind::Ended));
    node->setOnTouchCancelled(touch(Kind::Cancelled));
    // Click and move together, so that a tap clicks and a drag moves.
    node->setClickAble(true);
    if (zoom) node->setZoomAble(true);
    harness.step();  // the pool lets go: the tree holds the only references
    return node;
  }

  // A node that stays: it must still take a tap once the storm is over.
  bool probeTakesATap() {
    VoLayer* probe = addLayer(Vec2(600, 100));
    int clicks = 0;
    probe->setOnClick([&clicks](engine::Node*, VoTouchEvent*) { ++clicks; });
    harness.step();
    advanceMs(1000);
    harness.tap(7, Vec2(650, 150));
    probe->removeFromParent();
    return clicks == 1;
  }

  int removals = 0;
};

TEST_F(TouchRemovalTest, EveryCallbackMayRemoveItsNodeOrItsParent) {
  // One gesture that reaches each callback kind, finished in the usual way.
  for (Kind kind : kKinds) {
    for (Victim victim : {Victim::Node, Victim::Parent}) {
      removals = 0;
      addVictim(kind, victim, false);
      if (kind == Kind::DoubleClick) {
        harness.tap(0, Vec2(150, 150));
        advanceMs(100);
      }
      harness.touchBegin(0, Vec2(150, 150));
      if (kind == Kind::WillMoveTo || kind == Kind::Moving || kind == Kind::MoveEnded) {
        harness.touchMove(0, Vec2(190, 150));
        harness.touchMove(0, Vec2(230, 150));
      }
      if (kind == Kind::Cancelled) {
        harness.touchCancel(0, Vec2(150, 150));
      } else {
        harness.touchEnd(0, Vec2(150, 150));
      }
      harness.step();
      const std::string what = std::string(kindName(kind)) +
                               (victim == Victim::Node ? " removes the node" : " removes the parent");
      EXPECT_EQ(removals, 1) << what;
      EXPECT_EQ(VoBase::globalMovingTouchId, -1) << what;
      EXPECT_TRUE(probeTakesATap()) << what;
      scene->removeAllChildren();
      advanceMs(1000);
    }
  }
}

TEST_F(TouchRemovalTest, RemovalInsideACallbackEndsThatTouchForTheNode) {
  VoLayer* parent = addLayer(Vec2(0, 0));
  VoLayer* node = addLayer(Vec2(100, 100), parent);
  node->retain();
  std::vector<std::string> seen;
  node->setOnMoving([&seen](engine::Node* n, VoTouchEvent*) {
    seen.push_back("moving");
    n->removeFromParent();
  });
  node->setOnMoveEnded([&seen](engine::Node*, VoTouchEvent*) { seen.push_back("moveEnded"); });
  node->setOnTouchEnded([&seen](engine::Node*, VoTouchEvent*) { seen.push_back("ended"); });
  harness.touchBegin(0, Vec2(150, 150));
  harness.touchMove(0, Vec2(190, 150));
  EXPECT_FALSE(node->isTouching());
  parent->addChild(node);  // back in the tree while the finger is still down
  harness.touchMove(0, Vec2(230, 150));
  harness.touchEnd(0, Vec2(230, 150));
  EXPECT_EQ(seen, (std::vector<std::string>{"moving"}));
  EXPECT_EQ(VoBase::globalMovingTouchId, -1);
  node->release();
}

TEST_F(TouchRemovalTest, NodeThatListensWithoutAutomaticRegistrationGivesUpTheLock) {
  VoLayer* node = addLayer();
  node->setAutoRegisterTouchEventListener(false);
  node->setOnClick([](engine::Node*, VoTouchEvent*) {});
  node->addTouchEventListener(true, false);
  node->setOnMoving([](engine::Node* n, VoTouchEvent*) { n->removeFromParent(); });
  harness.step();
  harness.touchBegin(0, Vec2(150, 150));
  EXPECT_EQ(VoBase::globalMovingTouchId, 0);
  harness.touchMove(0, Vec2(190, 150));
  EXPECT_EQ(VoBase::globalMovingTouchId, -1);
  harness.touchEnd(0, Vec2(190, 150));
  EXPECT_TRUE(probeTakesATap());
}

TEST_F(TouchRemovalTest, StormOfFingersWithRemovalsInEveryCallbackKind) {
  std::mt19937 random(20240611u);
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int round = 0; round < 400; ++round) {
    const Kind kind = kKinds[pick(8)];
    const Victim victim = pick(2) ? Victim::Node : Victim::Parent;
    addVictim(kind, victim, pick(2) == 1);
    bool down[3] = {false, false, false};
    for (int event = 0; event < 24; ++event) {
      const int finger = pick(3);
      const Vec2 point(100.f + pick(220), 100.f + pick(220));
      if (!down[finger]) {
        harness.touchBegin(finger, point);
        down[finger] = true;
      } else {
        switch (pick(4)) {
          case 0: harness.touchEnd(finger, point); down[finger] = false; break;
          case 1: harness.touchCancel(finger, point); down[finger] = false; break;
          default: harness.touchMove(finger, point); break;
        }
      }
      if (pick(6) == 0) harness.step();
      advanceMs(pick(300));
    }
    for (int finger = 0; finger < 3; ++finger) {
      if (down[finger]) harness.touchEnd(finger, Vec2(150, 150));
    }
    harness.step();
    ASSERT_EQ(VoBase::globalMovingTouchId, -1) << "round " << round << ", " << kindName(kind);
    scene->removeAllChildren();
    harness.step();
  }
  EXPECT_GT(removals, 0);
  EXPECT_TRUE(probeTakesATap());
}

}  // namespace
}  // namespace framework_test
