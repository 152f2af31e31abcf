#pragma once

#include <algorithm>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {

// An action that lasts a given time. Each step adds dt to the elapsed time and applies
// update(elapsed / duration) clamped to [0, 1]; the first step after starting applies 0 (the
// time before the action was started does not count). A zero duration finishes in one step.
// Subclasses override update (and startWithTarget for their starting values), clone and reverse.
class ActionInterval : public FiniteTimeAction {
 public:
  float getElapsed() const { return static_cast<float>(elapsed_); }
  bool isDone() const override { return done_; }
  void step(float dt) override;
  void startWithTarget(Node* target) override;
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override = 0;

  // Sets the duration and resets the clock; what subclasses' init functions call first.
  bool initWithDuration(float duration);

 protected:
  // Summing float frame times drifts a little below the exact total (0.1f + 0.1f + 0.1f < 0.3f);
  // without a tolerance an action would need one more frame than its duration says.
  static constexpr double kDoneTolerance = 1e-6;

  // Moves the clock on by dt: the progress to apply now, and whether this step ends the run.
  // Inline, for the classes that step themselves to reach their update without a virtual call.
  float advanceClock(float dt, bool& done) {
    if (firstTick_) {
      firstTick_ = false;
      elapsed_ = 0.0;
    } else {
      elapsed_ += dt;
    }
    if (duration_ <= 0.f) {
      done = true;
      return 1.f;
    }
    done = elapsed_ + kDoneTolerance * std::max(1.0, static_cast<double>(duration_)) >= duration_;
    return done ? 1.f : std::clamp(static_cast<float>(elapsed_ / duration_), 0.f, 1.f);
  }

  double elapsed_ = 0.0;
  bool firstTick_ = true;
  bool done_ = false;
};

// Runs two actions one after the other (longer lists nest pairs). Instant actions at the seams run
// exactly once per run, even when one long step jumps over them or an overshooting ease swings
// back over a seam. Each start re-reads the lengths of the parts (see refreshDuration).
class Sequence : public ActionInterval {
 public:
  // Null when either action is null.
  static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
  // The actions up to the first null (a trailing nullptr ends the list); null when there is none.
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <typename... Rest>
  static Sequence* create(FiniteTimeAction* first, Rest... rest) {
    return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
  }
  ~Sequence() override;

  Sequence* clone() const override;
  Sequence* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  float refreshDuration() override;

 protected:
  bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
  void setSplit(float d1, float d2);
  // Applies progress to one half; an instant half fires once per run of the sequence.
  void apply(int index, float t);

  RefPtr<FiniteTimeAction> actions_[2];
  bool instant_[2] = {false, false};
  bool fired_[2] = {false, false};
  float split_ = 0.f;
  int last_ = -1;
};

// Runs an action a number of times in a row; the runs share the length read when it starts.
class Repeat : public ActionInterval {
 public:
  // Null when the action is null.
  static Repeat* create(FiniteTimeAction* action, unsigned int times);
  ~Repeat() override;

  Repeat* clone() const override;
  Repeat* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  float refreshDuration() override;

 protected:
  bool init(FiniteTimeAction* action, unsigned int times);

  RefPtr<FiniteTimeAction> inner_;
  bool innerInstant_ = false;
  unsigned int times_ = 0;
  unsigned int total_ = 0;
  bool innerRunning_ = false;
};

// Runs an interval action again and again; it is never done. Time left over when one run ends is
// carried into the next, so a loop keeps its rhythm at any frame rate.
class RepeatForever final : public ActionInterval {
 public:
  // Null when the action is null.
  static RepeatForever* create(ActionInterval* action);
  ~RepeatForever() override;

  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return false; }

 protected:
  bool init(ActionInterval* action);

  RefPtr<ActionInterval> inner_;
};

// Runs two actions at the same time; the shorter one is padded with a delay, so both end together.
class Spawn : public ActionInterval {
 public:
  static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
  // The actions up to the first null; null when there is none.
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <typename... Rest>
  static Spawn* create(FiniteTimeAction* first, Rest... rest) {
    return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
  }
  ~Spawn() override;

  Spawn* clone() const override;
  Spawn* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 protected:
  bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

  void apply(FiniteTimeAction* action, bool instant, bool& fired, float t);

  RefPtr<FiniteTimeAction> one_;
  RefPtr<FiniteTimeAction> two_;
  bool oneInstant_ = false, twoInstant_ = false;
  bool oneFired_ = false, twoFired_ = false;
};

// Waits; in a sequence it spaces the other actions.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  DelayTime* clone() const override;
  DelayTime* reverse() const override;
  void update(float t) override;
};

// Turns the rotation (x and y rotation skew) to an angle the shortest way round.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  static RotateTo* create(float duration, float degreesX, float degreesY);
  RotateTo* clone() const override;
  // An absolute turn has no opposite: a clone.
  RotateTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, float degreesX, float degreesY);

  Vec2 dst_, start_, diff_;
};

// Turns by an angle. Several turns on one node at once add up.
class RotateBy final : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaDegrees);
  static RotateBy* create(float duration, float deltaX, float deltaY);
  RotateBy* clone() const override;
  RotateBy* reverse() const override;
  void startWithTarget(Node* target) override;
  // The step of every interval, reaching update without a virtual call: a busy scene runs turns
  // on many nodes at once.
  void step(float dt) override;
  void update(float t) override;

 protected:
  bool init(float duration, float deltaX, float deltaY);

  Vec2 delta_, start_, previous_;
};

// Moves by an offset. Moves that run together on one node add up: each applies only its own
// change since its previous step.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  MoveBy* clone() const override;
  MoveBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, const Vec2& delta);

  Vec2 delta_, start_, previous_;
};

// Moves to a position (the offset is taken when it starts; it adds up with other moves).
class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  MoveTo* clone() const override;
  // An absolute move has no opposite: a clone.
  MoveTo* reverse() const override;
  void startWithTarget(Node* target) override;

 protected:
  bool init(float duration, const Vec2& position);

  Vec2 end_;
};

// Skews to the given angles.
class SkewTo : public ActionInterval {
 public:
  static SkewTo* create(float duration, float skewX, float skewY);
  SkewTo* clone() const override;
  // An absolute skew has no opposite: a clone.
  SkewTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, float skewX, float skewY);

  Vec2 start_, end_, delta_;
};

// Skews by the given angles.
class SkewBy : public ActionInterval {
 public:
  static SkewBy* create(float duration, float deltaX, float deltaY);
  SkewBy* clone() const override;
  SkewBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, float deltaX, float deltaY);

  Vec2 start_, delta_;
};

// Hops along an offset in a number of parabolic jumps of a height. Adds up with other moves.
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
  JumpBy* clone() const override;
  JumpBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, const Vec2& delta, float height, int jumps);

  Vec2 delta_, start_, previous_;
  float height_ = 0.f;
  int jumps_ = 1;
};

// Hops to a position.
class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
  JumpTo* clone() const override;
  // An absolute jump has no opposite: a clone.
  JumpTo* reverse() const override;
  void startWithTarget(Node* target) override;

 protected:
  bool init(float duration, const Vec2& position, float height, int jumps);

  Vec2 end_;
};

// A cubic Bezier path: two control points and the end point.
struct BezierConfig {
  Vec2 endPosition;
  Vec2 controlPoint_1;
  Vec2 controlPoint_2;
};

// Follows a Bezier path whose points are offsets from the start. Adds up with other moves.
class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  BezierBy* clone() const override;
  BezierBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, const BezierConfig& config);

  BezierConfig config_;
  Vec2 start_, previous_;
};

// Follows a Bezier path whose points are positions in the parent.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  BezierTo* clone() const override;
  // An absolute path has no opposite: a clone.
  BezierTo* reverse() const override;
  void startWithTarget(Node* target) override;

 protected:
  bool init(float duration, const BezierConfig& config);

  BezierConfig toConfig_;
};

// Scales to the given x and y scales.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;
  // An absolute scale has no opposite: a clone.
  ScaleTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, float scaleX, float scaleY);

  Vec2 start_, end_, delta_;
};

// Scales by factors of the starting scale. Several scale-bys on one node at once add up.
class ScaleBy : public ActionInterval {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);
  ScaleBy* clone() const override;
  // Scales by the inverse factors (a zero factor, which cannot be undone, reverses to 1).
  ScaleBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, float factorX, float factorY);

  Vec2 factor_, start_, delta_, previous_;
};

// Blinks the node a number of times, then gives back its visibility as it was at the start.
class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, int times);
  Blink* clone() const override;
  Blink* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 protected:
  bool init(float duration, int times);

  int times_ = 1;
  bool originalVisible_ = true;
};

// Fades the opacity to a value (kept within 0..255 when an ease overshoots).
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  FadeTo* clone() const override;
  // An absolute fade has no opposite: a clone.
  FadeTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, uint8_t opacity);

  uint8_t to_ = 255;
  uint8_t from_ = 255;
};

// Fades the opacity to 255.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
  FadeTo* reverse() const override;
};

// Fades the opacity to 0.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
  FadeTo* reverse() const override;
};

// Tints the colour to the given one.
class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
  static TintTo* create(float duration, const Color3B& color);
  TintTo* clone() const override;
  // An absolute tint has no opposite: a clone.
  TintTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, const Color3B& color);

  Color3B to_, from_;
};

// Tints the colour by signed amounts per channel (kept within 0..255).
class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  TintBy* clone() const override;
  TintBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

  int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
  int16_t fromR_ = 0, fromG_ = 0, fromB_ = 0;
};

}  // namespace engine
