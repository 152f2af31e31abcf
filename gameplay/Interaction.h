#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {
class CallFunc;
class Node;
}  // namespace engine

class UnionData;

// The families' kinds; the scenes pass the plain numbers.
// Change: 0 press, 1 release.
using KuAniTypeChange = int;
// Idle: 0 breathing, 1 pulse, 2 wobble.
using KuAniTypeIdle = int;
// Show: 0 pop up, 1 fade in, 2 shrink in, 3 squash and stretch, 4 pop to the scale given as the
// duration.
using KuAniTypeShow = int;
// Hide: 0 shrink away towards a point, 1 fade out, 2 grow and fade out, 3 pop at the scale given
// as the duration, then hidden.
using KuAniTypeHide = int;
// Tip: 0 scale pulse, 1 glow blink, 2 texture blink, 3 dim blink, 4 shake, 5 swing, 6 show and
// blink.
using KuAniTypeTip = int;
// Move: 0, 1, 3 eased moves of different default speed, 2 quick move, 4 drop from above the
// screen.
using KuAniTypeMove = int;
// Score: 0 quick rising numbers, 1 slow rising numbers.
using KuAniTypeScore = int;

// The feedback animations every scene shares. Each family marks its running action with a fixed
// tag, by which it is recognised, stopped and (change, idle, tip, move) replaced by the next call
// of the same family; the scenes test and stop the tags by number too. All families but move and
// score act only on framework nodes and read the node's saved scale and rotation; a null node (or
// a plain engine node where a framework node is needed) or an unknown kind starts nothing and
// gives 0. Times returned are seconds from the call to the end of the sequence, delay included.
// A null start, end or cycle action is replaced by an empty one, so every sequence keeps its shape.
// The Default forms take their optional values as tagged values: null, or a value of another kind,
// selects the default given in brackets.
class Interaction {
 public:
  Interaction() = delete;

  // The action, or an empty call-function action in place of a null one, so that a sequence keeps
  // its shape whatever the caller passes.
  static engine::CallFunc* orEmpty(engine::CallFunc* action);

  static constexpr int kChangeTag = 100000;
  static constexpr int kIdleDelayTag = 99999;
  static constexpr int kIdleTag = 99998;
  static constexpr int kShowTag = 99997;
  static constexpr int kHideTag = 99996;
  static constexpr int kTipDelayTag = 99995;
  static constexpr int kTipScaleTag = 99994;
  static constexpr int kTipGlowTag = 99993;
  static constexpr int kTipTextureTag = 99992;
  static constexpr int kTipDimTag = 99991;
  static constexpr int kTipRotateTag = 99990;
  static constexpr int kMoveTag = 99989;
  static constexpr int kTipShowBlinkTag = 99988;
  // The target point that means "where the node stands now" for hide kind 0.
  static constexpr float kNoPoint = -9999.f;

  // ----- change: a press squash and a release bounce -----
  // Snaps a running change back to the saved scale first. Press saves the scale and rests at 0.9
  // of it; release bounces back to exactly the saved scale.
  static float change(engine::Node* node, KuAniTypeChange type, float delay, float duration,
                      engine::CallFunc* end);
  // delay (float, 0), duration (float, 1), end (action).
  static float changeDefault(engine::Node* node, KuAniTypeChange type, UnionData* delay = nullptr,
                             UnionData* duration = nullptr, UnionData* end = nullptr);
  static bool isChange(engine::Node* node);

  // ----- idle: a looping breath; the cycle action runs after every cycle -----
  // Stops a running idle and saves the current scale; with a start delay the loop waits in a
  // wrapper of its own tag.
  static void idle(engine::Node* node, KuAniTypeIdle type, float delay, float duration,
                   engine::CallFunc* cycle);
  // delay (float, 0), duration (float, 1), cycle (action).
  static void idleDefault(engine::Node* node, KuAniTypeIdle type, UnionData* delay = nullptr,
                          UnionData* duration = nullptr, UnionData* cycle = nullptr);
  // Stops the loop (or its pending start) and puts the saved scale back.
  static void stopIdle(engine::Node* node);
  static bool isIdle(engine::Node* node);

  // ----- show -----
  // A running show is not stopped. Kind 2 runs its start action before the delay, the others
  // after it.
  static float show(engine::Node* node, KuAniTypeShow type, float delay, float duration, float fade,
                    engine::CallFunc* start, engine::CallFunc* end);
  // delay (float, 0), duration (float, 1), fade factor (float, 0.3), start and end (actions).
  static float showDefault(engine::Node* node, KuAniTypeShow type, UnionData* delay = nullptr,
                           UnionData* duration = nullptr, UnionData* fade = nullptr,
                           UnionData* start = nullptr, UnionData* end = nullptr);
  static float showWithStartFunc(engine::Node* node, KuAniTypeShow type, engine::CallFunc* start);
  static float showWithEndFunc(engine::Node* node, KuAniTypeShow type, engine::CallFunc* end);
  static bool isShow(engine::Node* node);

  // ----- hide: ends hidden, removed from the parent when asked -----
  // A running hide is not stopped.
  static float hide(engine::Node* node, KuAniTypeHide type, float delay, float duration,
                    const engine::Vec2& target, bool remove, engine::CallFunc* start,
                    engine::CallFunc* end);
  // delay (float, 0), duration (float, 1), target (point, (-9999, -9999)), remove (bool, false),
  // start and end (actions).
  static float hideDefault(engine::Node* node, KuAniTypeHide type, UnionData* delay = nullptr,
                           UnionData* duration = nullptr, UnionData* target = nullptr,
                           UnionData* remove = nullptr, UnionData* start = nullptr,
                           UnionData* end = nullptr);
  static float hideWithStartFunc(engine::Node* node, KuAniTypeHide type, engine::CallFunc* start);
  static float hideWithEndFunc(engine::Node* node, KuAniTypeHide type, engine::CallFunc* end);
  static bool isHide(engine::Node* node);

  // ----- tip: attention hints, once or repeated after a pause until stopped -----
  // A count of 0 or less plays 3 cycles (4 for kinds 4 and 5).
  static void tip(engine::Node* node, KuAniTypeTip type, float delay, int count, bool forever,
                  float pause, float duration, engine::CallFunc* start, engine::CallFunc* end);
  // delay (float, 0), count (int, 0), forever (bool, true), pause (float, 5), duration (float, 1),
  // start and end (actions).
  static void tipDefault(engine::Node* node, KuAniTypeTip type, UnionData* delay = nullptr,
                         UnionData* count = nullptr, UnionData* forever = nullptr,
                         UnionData* pause = nullptr, UnionData* duration = nullptr,
                         UnionData* start = nullptr, UnionData* end = nullptr);
  // tipDefault without repeating.
  static void tipNotRepeat(engine::Node* node, KuAniTypeTip type, UnionData* delay = nullptr,
                           UnionData* count = nullptr, UnionData* pause = nullptr,
                           UnionData* duration = nullptr, UnionData* start = nullptr,
                           UnionData* end = nullptr);
  static void tipWithStartFunc(engine::Node* node, KuAniTypeTip type, engine::CallFunc* start);
  static void tipWithEndFunc(engine::Node* node, KuAniTypeTip type, engine::CallFunc* end);
  // Stops a pending start and the running hint, and puts back what the hint's kind changes
  // (scale, opacity, texture or rotation).
  static void stopTip(engine::Node* node);
  static bool isTip(engine::Node* node);

  // ----- move: to target + offset; any node -----
  // Stops a running (or pending) move first. A duration of 0 or less takes the kind's default;
  // the time factor stretches the move. A delayed quick move (kind 2) plays "Common:sfx_02" when
  // it starts.
  static float move(engine::Node* node, KuAniTypeMove type, const engine::Vec2& target, float delay,
                    float duration, const engine::Vec2& offset, float timeFactor,
                    engine::CallFunc* start, engine::CallFunc* end);
  // delay (float, 0), duration (float, 0), offset (point, (0, 0)), time factor (float, 1), start
  // and end (actions).
  static float moveDefault(engine::Node* node, KuAniTypeMove type, const engine::Vec2& target,
                           UnionData* delay = nullptr, UnionData* duration = nullptr,
                           UnionData* offset = nullptr, UnionData* timeFactor = nullptr,
                           UnionData* start = nullptr, UnionData* end = nullptr);
  static float moveWithStartFunc(engine::Node* node, KuAniTypeMove type, const engine::Vec2& target,
                                 engine::CallFunc* start);
  static float moveWithEndFunc(engine::Node* node, KuAniTypeMove type, const engine::Vec2& target,
                               engine::CallFunc* end);
  static float moveDelayWithEndFunc(engine::Node* node, KuAniTypeMove type,
                                    const engine::Vec2& target, float delay, engine::CallFunc* end);
  // Framework nodes only.
  static bool isMove(engine::Node* node);

  // ----- score: rising "+value" numbers beside the node, in its parent -----
  // `count` labels one after another; the end action runs as each label appears.
  static void score(engine::Node* node, KuAniTypeScore type, const engine::Vec2& offset,
                    const std::string& fontFile, int value, int count, engine::CallFunc* end);
  // offset (point, (0, 0)), font (string, "fonts/textnum.fnt"), value (int, 1), count (int, 1),
  // end (action).
  static void scoreDefault(engine::Node* node, KuAniTypeScore type, UnionData* offset = nullptr,
                           UnionData* fontFile = nullptr, UnionData* value = nullptr,
                           UnionData* count = nullptr, UnionData* end = nullptr);
};
