/*
 * Starts the Interaction animation helpers on nodes of a running scene and checks what they return
 * and leave behind: the total time, the action tag and the node's scale, opacity, position or
 * parent. A harness member supplies the engine clock, so a test starts an animation, moves
 * simulated time on with run() and then reads the node. Many expected numbers are multiples of the
 * pose that addNode saves, so that pose and the tables belong together. Start and end callbacks
 * count into locals of the test, which have to outlive the stepping. The score test has a fixture
 * of its own because its labels need a GL context.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/GraphicsHarness.h"
#include "engine/testing/TestHarness.h"
#include "framework/VoLayer.h"
#include "framework/VoSprite.h"
#include "gameplay/Interaction.h"
#include "gameplay/UnionData.h"

namespace {

using engine::Node;
using engine::Vec2;

// A framework sprite that records the texture swaps of the blink hint instead of loading files.
class BlinkSprite : public VoSprite {
 public:
  // The sprite comes back autoreleased, so the caller has to give it a parent or retain it before
  // the pool drains. addNode does that by adding it to the scene.
  static BlinkSprite* create() {
    auto* sprite = new BlinkSprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
  }
  // Suffix and file are joined without a separator, so an entry such as "+_blink" does not tell
  // where one ends and the other begins.
  void loadSpriteTextureAddSuffix(const char* suffix, const char* file, bool) override {
    swaps.push_back(std::string("+") + suffix + file);
  }
  // Additions and removals go into the same list, told apart by their first character, so the list
  // also proves their order.
  void loadSpriteTextureRemoveSuffix(const char* suffix, bool) override {
    swaps.push_back(std::string("-") + suffix);
  }
  // In call order: back() is the texture state the sprite was left in.
  std::vector<std::string> swaps;
};

// A running scene and a framework node resting at (200, 100), scale 2 and rotation 10 saved.
class InteractionTest : public ::testing::Test {
 public:
  // The single step gives the director a frame to take up the scene before the node joins it.
  void SetUp() override {
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    gfx.step();
    node = addNode(VoLayer::create());
  }

  template <typename T>
  T* addNode(T* n) {
    // The setters have to come before the two save calls, which record the values current at that
    // moment. Saving first would record the defaults, and the expectations of scale 2 and rotation
    // 10 would fail.
    n->setContentSize(engine::Size(40, 60));
    n->setPosition(Vec2(200, 100));
    n->setScale(2.f);
    n->setRotation(10.f);
    n->saveCurrentScale();
    n->saveCurrentRotation();
    scene->addChild(n);
    return n;
  }

  // Frames last 10 ms, so the margins of 0.05 s used around expected end times are five frames
  // wide.
  void run(float seconds) { gfx.stepSeconds(seconds, 1.f / 100.f); }

  // The action keeps a reference to the caller's int, so the int must live as long as the action
  // can still run.
  static engine::CallFunc* counter(int& calls) {
    return engine::CallFunc::create([&calls] { ++calls; });
  }

  engine::TestHarness gfx;
  // Borrowed pointers: the fixture releases neither the scene nor the node.
  engine::Scene* scene = nullptr;
  VoLayer* node = nullptr;
};

// The score numbers are bitmap-font labels, whose pages need GL.
class InteractionScoreTest : public ::testing::Test {
 public:
  // A skip in SetUp also keeps the test body from running, so the null scene and node are not
  // touched when there is no GL.
  void SetUp() override {
    if (!gfx.ok()) GTEST_SKIP() << "no headless GL";
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    gfx.step();
    // Unlike in the other fixture, no scale or rotation is set or saved here; only the position
    // counts, as the base of the label positions.
    node = VoLayer::create();
    node->setPosition(Vec2(200, 100));
    scene->addChild(node);
  }
  void run(float seconds) { gfx.stepSeconds(seconds, 1.f / 100.f); }

  engine::GraphicsHarness gfx;
  engine::Scene* scene = nullptr;
  VoLayer* node = nullptr;
};

TEST_F(InteractionTest, EachFamilyRunsUnderItsTagAndEndsInItsState) {
  struct Case {
    const char* name;
    std::function<float(Node*)> start;
    int tag;
    float total;  // the time returned
    std::function<void(Node*)> expectEnd;
  };
  // Builds an end check for a table row. The two scales are captured by value because the check is
  // stored in the table and runs long after this call has returned.
  auto scale = [](float sx, float sy) {
    return [sx, sy](Node* n) {
      EXPECT_NEAR(n->getScaleX(), sx, 1e-4);
      EXPECT_NEAR(n->getScaleY(), sy, 1e-4);
    };
  };
  auto hidden = [](Node* n) { EXPECT_FALSE(n->isVisible()); };
  // The totals are the delay plus a base time stretched by the duration factor. A press takes 0.37
  // s, so a delay of 0.5 gives 0.87, and a release at factor 2 gives 0.74. A fade in of 0.3 s at
  // factor 2 gives 0.6. End scales start from the saved 2: a press ends at 2 x 0.9 = 1.8 and the
  // growing hide at 2 x 1.5 = 3.
  const std::vector<Case> cases = {
      {"change press", [](Node* n) { return Interaction::change(n, 0, 0.5f, 1.f, nullptr); }, Interaction::kChangeTag,
       0.87f, scale(1.8f, 1.8f)},
      {"change release", [](Node* n) { return Interaction::change(n, 1, 0.f, 2.f, nullptr); },
       Interaction::kChangeTag, 0.74f, scale(2.f, 2.f)},
      {"show pop", [](Node* n) { return Interaction::show(n, 0, 0.2f, 1.f, 0.3f, nullptr, nullptr); },
       Interaction::kShowTag, 0.5f, scale(2.f, 2.f)},
      {"show fade", [](Node* n) { return Interaction::show(n, 1, 0.f, 2.f, 0.3f, nullptr, nullptr); },
       Interaction::kShowTag, 0.6f, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
      {"show shrink in", [](Node* n) { return Interaction::show(n, 2, 0.f, 1.f, 0.3f, nullptr, nullptr); },
       Interaction::kShowTag, 0.2f, scale(2.f, 2.f)},
      {"show squash", [](Node* n) { return Interaction::show(n, 3, 0.f, 1.f, 0.3f, nullptr, nullptr); },
       Interaction::kShowTag, 0.57f, scale(2.f, 2.f)},
      {"show to scale", [](Node* n) { return Interaction::show(n, 4, 0.1f, 0.7f, 0.3f, nullptr, nullptr); },
       Interaction::kShowTag, 0.4f, scale(0.7f, 0.7f)},
      {"hide shrink", [](Node* n) { return Interaction::hide(n, 0, 0.f, 1.f, Vec2(-9999, -9999), false, nullptr, nullptr); },
       Interaction::kHideTag, 0.5f,
       [hidden](Node* n) {
         hidden(n);
         // Passing (-9999, -9999) as the point must not move the node, so it is still where
         // addNode put it.
         EXPECT_EQ(n->getPosition(), Vec2(200, 100));
         EXPECT_FLOAT_EQ(n->getScaleX(), 0.f);
       }},
      {"hide fade", [](Node* n) { return Interaction::hide(n, 1, 0.25f, 1.f, Vec2(-9999, -9999), false, nullptr, nullptr); },
       Interaction::kHideTag, 0.75f, hidden},
      {"hide grow", [](Node* n) { return Interaction::hide(n, 2, 0.f, 1.f, Vec2(-9999, -9999), false, nullptr, nullptr); },
       Interaction::kHideTag, 0.5f, [hidden](Node* n) { hidden(n); EXPECT_NEAR(n->getScaleX(), 3.f, 1e-4); }},
      {"hide pop", [](Node* n) { return Interaction::hide(n, 3, 0.f, 0.5f, Vec2(-9999, -9999), false, nullptr, nullptr); },
       Interaction::kHideTag, 0.3f, [hidden](Node* n) { hidden(n); EXPECT_NEAR(n->getScaleX(), 0.5f, 1e-4); }},
      {"move ease", [](Node* n) { return Interaction::move(n, 1, Vec2(10, 20), 0.f, 0.f, Vec2(5, 5), 2.f, nullptr, nullptr); },
       Interaction::kMoveTag, 1.f, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(15, 25)); }},
      {"move quick delayed", [](Node* n) { return Interaction::move(n, 2, Vec2(10, 20), 0.3f, 0.f, Vec2::ZERO, 1.f, nullptr, nullptr); },
       Interaction::kMoveTag, 0.4f, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new node for each row, so that the end state of one family cannot satisfy or spoil the
    // check of the next.
    VoLayer* n = addNode(VoLayer::create());
    const float total = c.start(n);
    EXPECT_NEAR(total, c.total, 1e-4);
    EXPECT_NE(n->getActionByTag(c.tag), nullptr);
    // The returned time is bracketed from both sides: the tag must still be there 0.05 s before it
    // and be gone 0.05 s after it.
    run(total - 0.05f);
    EXPECT_NE(n->getActionByTag(c.tag), nullptr) << "still running shortly before its end";
    run(0.1f);
    EXPECT_EQ(n->getActionByTag(c.tag), nullptr);
    c.expectEnd(n);
  }
}

// A press shrinks to 0.9 of the saved scale, 2 to 1.8, and takes 0.37 s, so 0.5 s is enough to
// finish it.
TEST_F(InteractionTest, PressThenReleaseReturnsToTheSavedScaleAndAPressDuringAReleaseSnapsBackFirst) {
  Interaction::change(node, 0, 0.f, 1.f, nullptr);
  EXPECT_TRUE(Interaction::isChange(node));
  run(0.5f);
  EXPECT_NEAR(node->getScaleX(), 1.8f, 1e-4);
  Interaction::change(node, 1, 0.f, 1.f, nullptr);
  // Only 0.2 s of the 0.37 s release, so the next press arrives while the scale is still on its
  // way.
  run(0.2f);
  EXPECT_GT(node->getScaleX(), 1.9f);
  // The press snaps to the saved scale before it saves it again.
  Interaction::change(node, 0, 0.f, 1.f, nullptr);
  // Saving the scale of an unfinished release would make the node shrink for good over repeated
  // presses: from 1.95, say, the next press would end at 1.755 and not at 1.8.
  EXPECT_FLOAT_EQ(node->getSavedScaleX(), 2.f);
  run(0.5f);
  EXPECT_NEAR(node->getScaleX(), 1.8f, 1e-4);
  // An unknown kind stops the running change and starts nothing.
  Interaction::change(node, 1, 0.f, 1.f, nullptr);
  run(0.1f);
  // The release is only 0.1 s old here, so finding scale 2 below shows that stopping it also snaps
  // the node back.
  EXPECT_EQ(Interaction::change(node, 7, 0.f, 1.f, nullptr), 0.f);
  EXPECT_FALSE(Interaction::isChange(node));
  EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
}

TEST_F(InteractionTest, TheEndActionRunsWhenTheSequenceEndsAndTheShrinkInStartsBeforeItsDelay) {
  int starts = 0;
  int ends = 0;
  // Kind 2 has a delay of 1 s, yet its start action must have run after 0.05 s. With 0.2 s of
  // motion after the delay it ends at about 1.2 s.
  Interaction::show(node, 2, 1.f, 1.f, 0.3f, counter(starts), counter(ends));
  run(0.05f);
  EXPECT_EQ(starts, 1);
  Interaction::show(addNode(VoLayer::create()), 0, 1.f, 1.f, 0.3f, counter(starts), nullptr);
  run(0.05f);
  EXPECT_EQ(starts, 1) << "every other show starts after its delay";
  // The clock reaches 1.1 s. The second show, begun at 0.05 s with a delay of 1 s, has started by
  // then, while the first is still 0.1 s from its end.
  run(1.f);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(ends, 0);
  run(0.2f);
  EXPECT_EQ(ends, 1);
}

TEST_F(InteractionTest, HideWithRemoveTakesTheNodeOutOfItsParentAfterTheEndAction) {
  bool parentAtEnd = false;
  VoLayer* n = addNode(VoLayer::create());
  // The end action looks at the parent to prove the order: it must run while the node is still
  // attached. Reading n inside it is valid for the same reason, since the scene still holds the
  // node.
  Interaction::hide(n, 1, 0.f, 1.f, Vec2(-9999, -9999), true, nullptr,
                    engine::CallFunc::create([&] { parentAtEnd = n->getParent() != nullptr; }));
  run(0.6f);
  EXPECT_TRUE(parentAtEnd);
  EXPECT_EQ(scene->getChildren().size(), 1u);  // only the fixture's node is left
}

TEST_F(InteractionTest, TipCyclesEndAtTheirLengthAndEveryKindCarriesItsTag) {
  struct Case {
    int type;
    int tag;
    float once;  // the length of the cycles with count 0 and duration 1
  };
  // Kind 2 is absent because it swaps textures and needs a sprite; it has its own test. Kinds 4
  // and 5 share one tag, so that tag alone does not tell them apart.
  const std::vector<Case> cases = {
      {0, Interaction::kTipScaleTag, 0.9f},  {1, Interaction::kTipGlowTag, 7.f},
      {3, Interaction::kTipDimTag, 7.f},     {4, Interaction::kTipRotateTag, 1.f},
      {5, Interaction::kTipRotateTag, 9.f},  {6, Interaction::kTipShowBlinkTag, 3.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    VoLayer* n = addNode(VoLayer::create());
    int ends = 0;
    Interaction::tip(n, c.type, 0.f, 0, false, 5.f, 1.f, nullptr, counter(ends));
    EXPECT_NE(n->getActionByTag(c.tag), nullptr);
    EXPECT_TRUE(Interaction::isTip(n));
    // The end action must not have run 0.05 s before the listed length and must have run exactly
    // once 0.05 s after it.
    run(c.once - 0.05f);
    EXPECT_EQ(ends, 0);
    run(0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Interaction::isTip(n));
  }
}

TEST_F(InteractionTest, ARepeatingTipComesBackAfterItsPauseUntilStopped) {
  int ends = 0;
  // The temporary UnionData is destroyed at the end of this statement, yet the counter still fires
  // in two cycles. The helper therefore has to take the action out during the call and may not
  // keep the wrapper's pointer.
  Interaction::tipDefault(node, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          std::unique_ptr<UnionData>(UnionData::create(counter(ends))).get());
  run(0.95f);
  EXPECT_EQ(ends, 1);
  // A cycle lasts 0.9 s, so the pause runs from 0.9 to 5.9 s. The clock is now at 5.95 s, inside
  // the second cycle, which ends at about 6.8 s.
  run(5.f);
  EXPECT_EQ(ends, 1) << "the 5 s pause";
  run(0.95f);
  EXPECT_EQ(ends, 2);
  run(0.1f);
  // The hint is stopped during its second pause, when nothing moves; isTip must still turn false,
  // or a third cycle would follow.
  Interaction::stopTip(node);
  EXPECT_FALSE(Interaction::isTip(node));
  EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
}

TEST_F(InteractionTest, StopTipPutsBackWhatTheKindChanged) {
  struct Case {
    int type;
    std::function<void(Node*)> expect;
  };
  // Opacity starts at 200 in the loop below, so 0 after kind 1 and 255 after kind 3 are fixed
  // values set by the stop and not the opacity from before the hint.
  const std::vector<Case> cases = {
      {0, [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 2.f); }},
      {1, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
      {3, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
      {4, [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 10.f); }},
      {6,
       [](Node* n) {
         EXPECT_FLOAT_EQ(n->getRotation(), 10.f);
         EXPECT_LT(n->getOpacity(), 255) << "the blink's opacity stays as it was";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    BlinkSprite* n = addNode(BlinkSprite::create());
    n->setOpacity(200);
    Interaction::tip(n, c.type, 0.f, 0, true, 5.f, 1.f, nullptr, nullptr);
    // 0.27 s is well inside the first cycle, the shortest of which lasts 0.9 s, so the stop has a
    // half-finished change to undo.
    run(0.27f);
    Interaction::stopTip(n);
    EXPECT_FALSE(Interaction::isTip(n));
    gfx.step(1, 0.f);  // the opacity is put back by an instant fade
    c.expect(n);
  }
}

TEST_F(InteractionTest, TheTextureBlinkSwapsOnlyOnAFrameworkSprite) {
  BlinkSprite* sprite = addNode(BlinkSprite::create());
  Interaction::tip(sprite, 2, 0.f, 1, false, 5.f, 1.f, nullptr, nullptr);
  EXPECT_NE(sprite->getActionByTag(Interaction::kTipTextureTag), nullptr);
  // With a count of 1 and no repeat there is one swap to the blink texture and one back, both
  // within about a second.
  run(1.05f);
  EXPECT_EQ(sprite->swaps, (std::vector<std::string>{"+_blink", "-_"}));
  Interaction::tip(sprite, 2, 0.f, 0, true, 5.f, 1.f, nullptr, nullptr);
  run(0.6f);
  // Whatever phase the stop falls in, the last swap has to be a removal, or the sprite would go on
  // showing the blink texture.
  Interaction::stopTip(sprite);
  EXPECT_EQ(sprite->swaps.back(), "-_");

  // On another framework node the previous hint stops and nothing starts.
  Interaction::tip(node, 0, 0.f, 0, true, 5.f, 1.f, nullptr, nullptr);
  // Kind 2 cannot run on a layer, but it still ends the hint of kind 0 started just before, so
  // isTip is false for both reasons at once.
  Interaction::tip(node, 2, 0.f, 0, true, 5.f, 1.f, nullptr, nullptr);
  EXPECT_FALSE(Interaction::isTip(node));
}

TEST_F(InteractionTest, ADeferredIdleOrTipStoppedDuringItsDelayNeverStarts) {
  Interaction::idle(node, 1, 1.f, 1.f, nullptr);
  EXPECT_NE(node->getActionByTag(Interaction::kIdleDelayTag), nullptr);
  // isIdle already answers true during the delay, before the cycle itself exists.
  EXPECT_TRUE(Interaction::isIdle(node));
  run(0.5f);
  Interaction::stopIdle(node);
  Interaction::tip(node, 0, 1.f, 0, true, 5.f, 1.f, nullptr, nullptr);
  EXPECT_NE(node->getActionByTag(Interaction::kTipDelayTag), nullptr);
  run(0.5f);
  Interaction::stopTip(node);
  // Two more seconds pass both delays of 1 s, so a start that had survived its stop would show up
  // now.
  run(2.f);
  EXPECT_FALSE(Interaction::isIdle(node));
  EXPECT_FALSE(Interaction::isTip(node));
  EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
}

TEST_F(InteractionTest, IdleLoopsItsCycleForeverUntilStopped) {
  int cycles = 0;
  Interaction::idle(node, 1, 0.5f, 1.f, counter(cycles));
  run(0.55f);
  EXPECT_NE(node->getActionByTag(Interaction::kIdleTag), nullptr);
  EXPECT_EQ(node->getActionByTag(Interaction::kIdleDelayTag), nullptr);
  // One cycle takes 1.6 s and the first begins at 0.5 s, so cycles end at 2.1, 3.7 and 5.3 s. The
  // clock stands at 5.35 s, just after the third.
  run(1.6f * 3);
  EXPECT_EQ(cycles, 3);
  run(0.4f);
  // Stopped 0.45 s into the fourth cycle, so both scale axes really have to be put back.
  Interaction::stopIdle(node);
  EXPECT_FALSE(Interaction::isIdle(node));
  EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 2.f);
}

TEST_F(InteractionTest, TheDropFallsFromAboveTheScreenOntoTheTarget) {
  const float top = engine::Director::getInstance()->getWinSize().height;
  Node* plain = Node::create();
  plain->setContentSize(engine::Size(40, 60));
  plain->setScale(3.f);  // the unscaled height counts
  scene->addChild(plain);
  EXPECT_NEAR(Interaction::move(plain, 4, Vec2(300, 200), 0.f, 0.f, Vec2::ZERO, 1.f, nullptr, nullptr), 0.55f, 1e-4);
  // A step of zero time applies the starting position without any fall, which makes the exact
  // comparison possible.
  gfx.step(1, 0.f);
  EXPECT_EQ(plain->getPosition(), Vec2(300, top + 40));
  // The fall overshoots before it settles: 20 below the target at 0.24 s, 10 above it at 0.42 s
  // and exactly on it once the 0.55 s are over.
  run(0.24f);
  EXPECT_NEAR(plain->getPositionY(), 180.f, 0.5f);
  run(0.18f);
  EXPECT_NEAR(plain->getPositionY(), 210.f, 0.5f);
  run(0.2f);
  EXPECT_EQ(plain->getPosition(), Vec2(300, 200));
}

TEST_F(InteractionTest, ASecondMoveStopsTheFirstAlsoWhileItWaits) {
  int ends = 0;
  EXPECT_NEAR(Interaction::move(node, 0, Vec2(0, 0), 1.f, 0.5f, Vec2::ZERO, 1.f, nullptr, counter(ends)), 1.5f, 1e-4);
  run(0.5f);
  Interaction::moveWithEndFunc(node, 2, Vec2(50, 60), counter(ends));
  run(2.f);
  // Both moves count into the same variable. The first would have ended at 1.5 s, within the 2.5 s
  // stepped, so a count of 1 shows that its end action was dropped with it.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(node->getPosition(), Vec2(50, 60));
  EXPECT_TRUE(!Interaction::isMove(node));
  // Only framework nodes answer isMove.
  Node* plain = Node::create();
  scene->addChild(plain);
  Interaction::move(plain, 1, Vec2(50, 60), 0.f, 0.f, Vec2::ZERO, 1.f, nullptr, nullptr);
  // The move does run on a plain node, so a false isMove there does not mean that the node is at
  // rest.
  EXPECT_NE(plain->getActionByTag(Interaction::kMoveTag), nullptr);
  EXPECT_FALSE(Interaction::isMove(plain));
}

TEST_F(InteractionTest, NodesWithoutTheFrameworkAndUnknownKindsStartNothing) {
  Node* plain = Node::create();
  scene->addChild(plain);
  // The cast gives both list entries the type Node*; a bare nullptr beside a Node* would keep the
  // list's type from being deduced.
  for (Node* n : {static_cast<Node*>(nullptr), plain}) {
    EXPECT_EQ(Interaction::change(n, 0, 0.f, 1.f, nullptr), 0.f);
    EXPECT_EQ(Interaction::show(n, 0, 0.f, 1.f, 0.3f, nullptr, nullptr), 0.f);
    EXPECT_EQ(Interaction::hide(n, 1, 0.f, 1.f, Vec2::ZERO, false, nullptr, nullptr), 0.f);
    Interaction::idle(n, 0, 0.f, 1.f, nullptr);
    Interaction::tip(n, 0, 0.f, 0, true, 5.f, 1.f, nullptr, nullptr);
    Interaction::stopTip(n);
    Interaction::stopIdle(n);
  }
  EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
  // Only the null node is tried with move, because move accepts nodes outside the framework, as
  // the drop test shows.
  EXPECT_EQ(Interaction::move(nullptr, 0, Vec2::ZERO, 0.f, 0.f, Vec2::ZERO, 1.f, nullptr, nullptr), 0.f);
  // Here the node is a proper framework node and only the kind is unknown, so the kind alone has
  // to prevent the start.
  EXPECT_EQ(Interaction::show(node, 5, 0.f, 1.f, 0.3f, nullptr, nullptr), 0.f);
  EXPECT_EQ(Interaction::hide(node, 4, 0.f, 1.f, Vec2::ZERO, false, nullptr, nullptr), 0.f);
  EXPECT_EQ(Interaction::move(node, 5, Vec2::ZERO, 0.f, 0.f, Vec2::ZERO, 1.f, nullptr, nullptr), 0.f);
  Interaction::idle(node, 3, 0.f, 1.f, nullptr);
  Interaction::tip(node, 7, 0.f, 0, true, 5.f, 1.f, nullptr, nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(InteractionTest, OptionalValuesOfAnotherKindFallBackToTheirDefaults) {
  std::unique_ptr<UnionData> wrongDelay(UnionData::create(3));        // an int, not a float
  std::unique_ptr<UnionData> wrongDuration(UnionData::create("two"));  // a string
  std::unique_ptr<UnionData> halfDuration(UnionData::create(0.5f));
  // Neither value has the expected type, so the delay counts as 0 and the factor as 1, which
  // leaves the plain 0.37 s of a release.
  EXPECT_NEAR(Interaction::changeDefault(node, 1, wrongDelay.get(), wrongDuration.get()), 0.37f, 1e-4);
  EXPECT_NEAR(Interaction::showDefault(node, 1, nullptr, halfDuration.get()), 0.15f, 1e-4);
  EXPECT_NEAR(Interaction::hideDefault(addNode(VoLayer::create()), 0), 0.5f, 1e-4);
  // The delay of 0.5 s plus 0.3 s for kind 3. The next check halves the 0.5 s of kind 1 to 0.25 s.
  EXPECT_NEAR(Interaction::moveDelayWithEndFunc(node, 3, Vec2::ZERO, 0.5f, nullptr), 0.8f, 1e-4);
  EXPECT_NEAR(Interaction::moveDefault(node, 1, Vec2::ZERO, nullptr, nullptr, nullptr, halfDuration.get()), 0.25f,
              1e-4);
}

TEST_F(InteractionScoreTest, ScoreNumbersRiseBesideTheNodeOneAfterAnotherAndGo) {
  std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
  engine::FileUtils::getInstance()->addSearchPath(std::string(POMEL_FIXTURES_DIR) + "/labels", true);
  int shown = 0;
  Interaction::score(node, 0, Vec2(10, 0), "tiny.fnt", 1, 2, engine::CallFunc::create([&shown] { ++shown; }));
  // The search paths belong to a shared singleton, so they are put back at once, before an
  // assertion can end the test early.
  engine::FileUtils::getInstance()->setSearchPaths(paths);
  std::vector<engine::Label*> labels;
  for (Node* child : scene->getChildren()) {
    if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
  }
  // Both labels exist as soon as the call returns, hidden, as children of the scene beside the
  // node. Their place is the node's position plus the offset: 200 + 10 = 210.
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->getString(), "+1");
  EXPECT_EQ(labels[0]->getLocalZOrder(), 10000);
  EXPECT_EQ(labels[0]->getPosition(), Vec2(210, 100));
  EXPECT_FALSE(labels[0]->isVisible());
  run(0.05f);
  EXPECT_EQ(shown, 1);
  run(0.35f);
  EXPECT_EQ(shown, 2);
  run(0.5f);
  // Both labels have removed themselves by 0.9 s, which leaves the node as the scene's only child.
  EXPECT_EQ(scene->getChildren().size(), 1u);

  // A count of 0 and the unknown kind 2 must both add no label at all.
  Interaction::score(node, 0, Vec2::ZERO, "tiny.fnt", 5, 0, nullptr);
  Interaction::score(node, 2, Vec2::ZERO, "tiny.fnt", 5, 1, nullptr);
  EXPECT_EQ(scene->getChildren().size(), 1u);
}

}  // namespace
