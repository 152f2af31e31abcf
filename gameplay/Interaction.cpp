/*
 * Plays press, idle, show, hide, hint, move and score effects by building engine actions and
 * running them on nodes. Most effects need a framework node, whose saved scale is the base that
 * their factors multiply; move and score also take plain nodes. The Default forms unpack optional
 * tagged values and call the full method, and the shorthand forms wrap one or two values and call
 * the Default form. Action tags on the node record what is running, so the query methods can find
 * an effect and change, idle, tip and move can stop the previous one before starting.
 */
#include "gameplay/Interaction.h"

#include <memory>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Log.h"
#include "framework/VoBase.h"
#include "framework/VoSprite.h"
#include "gameplay/UnionData.h"
#include "shell/Common.h"
#include "shell/ZOrder.h"

namespace {

using engine::CallFunc;
using engine::FiniteTimeAction;
using engine::Node;
using engine::Vec2;

constexpr const char* kDefaultScoreFont = "fonts/textnum.fnt";
constexpr const char* kQuickMoveSound = "Common:sfx_02";

// An optional argument that is null or fails its type check silently falls back to the default; no
// conversion is tried. The helpers below follow the same rule.
float floatOr(UnionData* value, float fallback) {
  return value && value->isFloat() ? value->getFloat() : fallback;
}
int intOr(UnionData* value, int fallback) { return value && value->isInt() ? value->getInt() : fallback; }
bool boolOr(UnionData* value, bool fallback) {
  return value && value->isBool() ? value->getBool() : fallback;
}
Vec2 pointOr(UnionData* value, const Vec2& fallback) {
  return value && value->isVec2() ? value->getVec2() : fallback;
}
std::string stringOr(UnionData* value, const std::string& fallback) {
  return value && value->isString() ? value->getString() : fallback;
}
CallFunc* actionOr(UnionData* value) { return value && value->isCallFunc() ? value->getCallFunc() : nullptr; }

// The framework part and its node, or null for a null node or a plain engine node.
VoBase* frameworkOf(Node* node) {
  // A null result is the gate for most effects: they then do nothing, or return a duration of 0.
  VoBase* base = VoBase::convertToVoBase(node);
  return base && base->nodeInstance() ? base : nullptr;
}

// Looks for actions run directly on the node, so the tag must sit on the outermost action, not on
// a step inside a sequence.
bool runs(Node* node, int tag) { return node && node->getActionByTag(tag) != nullptr; }

// X and Y stay separate so that a node saved at 2 by -1 keeps its proportions and its mirroring.
engine::ActionInterval* scaleTo(float duration, float x, float y) {
  return engine::ScaleTo::create(duration, x, y);
}

// Tags the action and runs it on the node; with a delay above 0 the node runs a wrapper of the
// wrapper tag instead, which holds the prepared action until it fires. Stopping the wrapper first
// drops the action unrun.
void runDeferred(Node* node, engine::Action* action, int tag, float delay, int wrapperTag,
                 const std::function<void()>& beforeStart = {}) {
  // Tagged before the delay is looked at, so the action already has its own tag when the wrapper
  // starts it. During the wait only the wrapper tag is found on the node.
  action->setTag(tag);
  if (delay <= 0.f) {
    node->runAction(action);
    return;
  }
  engine::RefPtr<engine::Action> held(action);
  engine::Action* wrapper = engine::Sequence::create(
      engine::DelayTime::create(delay), CallFunc::create([node, held, beforeStart]() {
        // Called as the delay ends, just before the action starts, so a sound passed here goes
        // with the motion and not with the request.
        if (beforeStart) beforeStart();
        node->runAction(held.get());
      }));
  wrapper->setTag(wrapperTag);
  node->runAction(wrapper);
}

// A scoped tagged value for the shorthand forms.
using Temp = std::unique_ptr<UnionData>;

}  // namespace

// Lets a sequence have a fixed slot for a callback. The no-op takes no time, so the returned
// durations do not depend on whether a callback was given.
CallFunc* Interaction::orEmpty(CallFunc* action) { return action ? action : CallFunc::create([] {}); }

// ----- change -----

float Interaction::change(Node* node, KuAniTypeChange type, float delay, float duration, CallFunc* end) {
  VoBase* base = frameworkOf(node);
  if (!base) return 0.f;
  Node* n = base->nodeInstance();
  // An interrupted change leaves the node part way between sizes. The saved scale is put back
  // first, because type 0 next saves the current scale as its base.
  if (runs(n, kChangeTag)) {
    n->stopAllActionsByTag(kChangeTag);
    base->restoreSavedScale(0.f);
  }
  // Each row holds the four target factors in playing order. The press settles at 0.9 of the base
  // and the release at exactly 1.
  static const float kPress[4] = {0.85f, 0.95f, 0.87f, 0.9f};
  static const float kRelease[4] = {1.05f, 0.95f, 1.03f, 1.f};
  const float* factors = nullptr;
  // Only the press saves the scale; the release reuses it, so it should follow a press. A node at
  // scale 2 is pressed to 1.8 and released to 2; saving again on release would make 1.8 the new
  // base.
  if (type == 0) {
    base->saveCurrentScale();
    factors = kPress;
  } else if (type == 1) {
    factors = kRelease;
  } else {
    return 0.f;
  }
  const float sx = base->getSavedScaleX();
  const float sy = base->getSavedScaleY();
  const float d = duration;
  // The four steps last 0.37 of duration in total. The delay is part of the sequence, so a delay
  // of 1 with duration 1 returns 1.37.
  FiniteTimeAction* sequence = engine::Sequence::create(
      engine::DelayTime::create(delay), scaleTo(0.15f * d, factors[0] * sx, factors[0] * sy),
      scaleTo(0.1f * d, factors[1] * sx, factors[1] * sy),
      scaleTo(0.07f * d, factors[2] * sx, factors[2] * sy),
      scaleTo(0.05f * d, factors[3] * sx, factors[3] * sy), orEmpty(end));
  sequence->setTag(kChangeTag);
  n->runAction(sequence);
  return sequence->getDuration();
}

float Interaction::changeDefault(Node* node, KuAniTypeChange type, UnionData* delay, UnionData* duration,
                                 UnionData* end) {
  return change(node, type, floatOr(delay, 0.f), floatOr(duration, 1.f), actionOr(end));
}

bool Interaction::isChange(Node* node) { return runs(node, kChangeTag); }

// ----- idle -----

void Interaction::idle(Node* node, KuAniTypeIdle type, float delay, float duration, CallFunc* cycle) {
  VoBase* base = frameworkOf(node);
  if (!base) return;
  // Must come before the save: otherwise a restart in mid-swing would store the swollen or
  // shrunken size as the base, and the node would drift with repeated calls.
  stopIdle(node);
  base->saveCurrentScale();
  Node* n = base->nodeInstance();
  const float sx = base->getSavedScaleX();
  const float sy = base->getSavedScaleY();
  const float d = duration;
  std::vector<FiniteTimeAction*> steps;
  switch (type) {
    case 0:
      // One cycle lasts 3 s at duration 1 and swings 5 percent to either side of the base.
      steps = {scaleTo(1.5f * d, 1.05f * sx, 1.05f * sy), scaleTo(1.5f * d, 0.95f * sx, 0.95f * sy)};
      break;
    case 1:
      steps = {scaleTo(0.8f * d, 1.1f * sx, 1.1f * sy), scaleTo(0.8f * d, sx, sy)};
      break;
    case 2: {
      // X and Y pull against each other: at the widest row X is 1.05 and Y 0.95, and the last row
      // is the reverse. Six steps of 0.5 s make a 3 s cycle at duration 1.
      static const float kWobble[6][2] = {{1.f, 1.04f},  {1.04f, 0.99f}, {1.05f, 0.95f},
                                          {1.f, 0.96f},  {0.96f, 1.01f}, {0.95f, 1.05f}};
      for (const auto& f : kWobble) steps.push_back(scaleTo(0.5f * d, f[0] * sx, f[1] * sy));
      break;
    }
    default:
      // The earlier idle has already been stopped, so an unknown type leaves the node without one.
      return;
  }
  // Sits inside the repeated sequence, so the callback fires at the end of each cycle.
  steps.push_back(orEmpty(cycle));
  engine::Action* loop = engine::RepeatForever::create(engine::Sequence::create(steps));
  runDeferred(n, loop, kIdleTag, delay, kIdleDelayTag);
}

void Interaction::idleDefault(Node* node, KuAniTypeIdle type, UnionData* delay, UnionData* duration,
                              UnionData* cycle) {
  idle(node, type, floatOr(delay, 0.f), floatOr(duration, 1.f), actionOr(cycle));
}

void Interaction::stopIdle(Node* node) {
  VoBase* base = frameworkOf(node);
  if (!base) return;
  Node* n = base->nodeInstance();
  // The scale is put back only when an idle was found, so a call on a node without one leaves its
  // scale alone.
  if (runs(n, kIdleTag)) {
    n->stopAllActionsByTag(kIdleTag);
    base->restoreSavedScale(0.f);
  }
  if (runs(n, kIdleDelayTag)) {
    n->stopAllActionsByTag(kIdleDelayTag);
    base->restoreSavedScale(0.f);
  }
}

// An idle still waiting for its delay counts as idle too.
bool Interaction::isIdle(Node* node) { return runs(node, kIdleDelayTag) || runs(node, kIdleTag); }

// ----- show -----

float Interaction::show(Node* node, KuAniTypeShow type, float delay, float duration, float fade,
                        CallFunc* start, CallFunc* end) {
  using namespace engine;
  VoBase* base = frameworkOf(node);
  if (!base) return 0.f;
  Node* n = base->nodeInstance();
  // Uses the saved scale, not the current one, because a hide of type 0 leaves the node at scale
  // 0. Nothing is saved here, so the saved values must already be right.
  const float sx = base->getSavedScaleX();
  const float sy = base->getSavedScaleY();
  const float d = duration;
  start = orEmpty(start);
  end = orEmpty(end);
  FiniteTimeAction* sequence = nullptr;
  switch (type) {
    case 0:
      // Grows from nothing past the base to 1.1, then settles. Opacity is set to full because an
      // earlier fading hide may have left it at 0.
      n->setScale(0.f);
      n->setOpacity(255);
      sequence = Sequence::create(DelayTime::create(delay), start, Show::create(),
                                  EaseOut::create(scaleTo(0.15f * d, 1.1f * sx, 1.1f * sy), 1.f),
                                  EaseOut::create(scaleTo(0.15f * d, sx, sy), 1.f), end);
      break;
    case 1:
      // The only type that uses fade: the fade takes fade times duration, 0.3 s with the defaults.
      // The scale is not touched.
      n->setOpacity(0);
      sequence = Sequence::create(DelayTime::create(delay), start, Show::create(), FadeIn::create(fade * d), end);
      break;
    case 2:
      n->setScaleX(1.5f * sx);
      n->setScaleY(1.5f * sy);
      n->setOpacity(0);
      // Here start fires at once, before the delay; in the other types it fires after it.
      sequence = Sequence::create(start, DelayTime::create(delay), Show::create(),
                                  Spawn::create(EaseIn::create(scaleTo(0.2f * d, sx, sy), 1.f),
                                                FadeIn::create(0.2f * d)),
                                  end);
      break;
    case 3:
      n->setScale(0.f);
      n->setOpacity(255);
      // Stretches X and Y in turn, so the node wobbles like jelly before it settles. The steps
      // last 0.57 of duration in total.
      sequence = Sequence::create(DelayTime::create(delay), start, Show::create(),
                                  EaseSineOut::create(scaleTo(0.25f * d, 1.2f * sx, 1.1f * sy)),
                                  EaseSineOut::create(scaleTo(0.1f * d, 0.9f * sx, 1.2f * sy)),
                                  EaseSineOut::create(scaleTo(0.12f * d, 1.1f * sx, 0.9f * sy)),
                                  EaseSineOut::create(scaleTo(0.1f * d, sx, sy)), end);
      break;
    case 4:
      // The duration argument is the target scale here.
      n->setScale(0.f);
      n->setOpacity(255);
      // With 0.8 the node peaks at 0.88 and stays at 0.8. The saved scale is ignored and the two
      // steps last a fixed 0.3 s.
      sequence = Sequence::create(DelayTime::create(delay), start, Show::create(),
                                  EaseOut::create(ScaleTo::create(0.15f, 1.1f * d), 1.f),
                                  EaseOut::create(ScaleTo::create(0.15f, d), 1.f), end);
      break;
    default:
      return 0.f;
  }
  sequence->setTag(kShowTag);
  n->runAction(sequence);
  // Includes the delay, so a caller can use it to time what comes next.
  return sequence->getDuration();
}

float Interaction::showDefault(Node* node, KuAniTypeShow type, UnionData* delay, UnionData* duration,
                               UnionData* fade, UnionData* start, UnionData* end) {
  return show(node, type, floatOr(delay, 0.f), floatOr(duration, 1.f), floatOr(fade, 0.3f), actionOr(start),
              actionOr(end));
}

float Interaction::showWithStartFunc(Node* node, KuAniTypeShow type, CallFunc* start) {
  // The wrapper lives only for this call; the callback is unpacked and built into the sequence
  // before it is freed.
  Temp s(UnionData::create(start));
  return showDefault(node, type, nullptr, nullptr, nullptr, s.get(), nullptr);
}

float Interaction::showWithEndFunc(Node* node, KuAniTypeShow type, CallFunc* end) {
  Temp e(UnionData::create(end));
  return showDefault(node, type, nullptr, nullptr, nullptr, nullptr, e.get());
}

bool Interaction::isShow(Node* node) { return runs(node, kShowTag); }

// ----- hide -----

float Interaction::hide(Node* node, KuAniTypeHide type, float delay, float duration, const Vec2& target,
                        bool remove, CallFunc* start, CallFunc* end) {
  using namespace engine;
  VoBase* base = frameworkOf(node);
  if (!base) return 0.f;
  Node* n = base->nodeInstance();
  const float sx = base->getSavedScaleX();
  const float sy = base->getSavedScaleY();
  const float d = duration;
  FiniteTimeAction* part = nullptr;
  switch (type) {
    case 0: {
      // The kNoPoint pair means no target, so the node shrinks in place. The position is read now,
      // not after the delay: a node moved during the wait slides back to where it was.
      const Vec2 to = target == Vec2(kNoPoint, kNoPoint) ? n->getPosition() : target;
      part = Spawn::create(ScaleTo::create(0.5f * d, 0.f), MoveTo::create(0.5f * d, to));
      break;
    }
    case 1:
      part = FadeOut::create(0.5f * d);
      break;
    case 2:
      // Swells to 1.5 times the saved scale while fading, as if it bursts.
      part = Spawn::create(EaseOut::create(scaleTo(0.5f * d, 1.5f * sx, 1.5f * sy), 1.f), FadeOut::create(0.5f * d));
      break;
    // With 0.8 the node goes to 0.88, then to 0.8, and vanishes at that size. The two steps last a
    // fixed 0.3 s.
    case 3:
      // The duration argument is the scale here.
      part = Sequence::create(EaseIn::create(ScaleTo::create(0.15f, 1.1f * d), 1.f),
                              EaseIn::create(ScaleTo::create(0.15f, d), 1.f), Hide::create());
      break;
    default:
      return 0.f;
  }
  // The end callback comes before the final Hide and the removal, so the node is still attached
  // when it runs.
  std::vector<FiniteTimeAction*> steps = {DelayTime::create(delay), orEmpty(start), part, orEmpty(end),
                                          Hide::create()};
  // Has to be last: removal with cleanup stops the node's actions, so a later step would not run.
  if (remove) steps.push_back(RemoveSelf::create(true));
  FiniteTimeAction* sequence = Sequence::create(steps);
  sequence->setTag(kHideTag);
  n->runAction(sequence);
  return sequence->getDuration();
}

float Interaction::hideDefault(Node* node, KuAniTypeHide type, UnionData* delay, UnionData* duration,
                               UnionData* target, UnionData* remove, UnionData* start, UnionData* end) {
  return hide(node, type, floatOr(delay, 0.f), floatOr(duration, 1.f),
              pointOr(target, Vec2(kNoPoint, kNoPoint)), boolOr(remove, false), actionOr(start), actionOr(end));
}

float Interaction::hideWithStartFunc(Node* node, KuAniTypeHide type, CallFunc* start) {
  Temp s(UnionData::create(start));
  return hideDefault(node, type, nullptr, nullptr, nullptr, nullptr, s.get(), nullptr);
}

float Interaction::hideWithEndFunc(Node* node, KuAniTypeHide type, CallFunc* end) {
  Temp e(UnionData::create(end));
  return hideDefault(node, type, nullptr, nullptr, nullptr, nullptr, nullptr, e.get());
}

bool Interaction::isHide(Node* node) { return runs(node, kHideTag); }

// ----- tip -----

void Interaction::tip(Node* node, KuAniTypeTip type, float delay, int count, bool forever, float pause,
                      float duration, CallFunc* start, CallFunc* end) {
  using namespace engine;
  VoBase* base = frameworkOf(node);
  if (!base) return;
  // Enforces one hint per node and ends the old one before the new one starts from the node's
  // state.
  stopTip(node);
  Node* n = base->nodeInstance();
  // A count of 0 or less picks a default by type: 4 swings for the two rotating hints, 3 cycles
  // for the others.
  const int cycles = count > 0 ? count : (type == 4 || type == 5 ? 4 : 3);
  const unsigned int times = static_cast<unsigned int>(cycles);
  const float sx = base->getSavedScaleX();
  const float sy = base->getSavedScaleY();
  const float d = duration;
  FiniteTimeAction* body = nullptr;
  int tag = 0;
  switch (type) {
    case 0:
      tag = kTipScaleTag;
      // Each pulse ends at the saved scale, so the node is back at its size after the last one.
      // Three pulses last 0.9 s at duration 1.
      body = Repeat::create(Sequence::create(scaleTo(0.15f * d, 1.1f * sx, 1.1f * sy), scaleTo(0.15f * d, sx, sy)),
                            times);
      break;
    case 1:
      // A glow that rests invisible.
      tag = kTipGlowTag;
      // Rises from 0 to 76, swings between 204 and 76, then fades out. At duration 1 with three
      // cycles this lasts 7 s.
      body = Sequence::create(FadeTo::create(0.f, 0), Show::create(), FadeTo::create(0.5f * d, 76),
                              Repeat::create(Sequence::create(FadeTo::create(d, 204), FadeTo::create(d, 76)), times),
                              FadeOut::create(0.5f * d));
      break;
    case 2: {
      auto* sprite = dynamic_cast<VoSprite*>(n);
      // Only sprites can swap textures. For other nodes no hint starts, though the previous one
      // has been stopped.
      if (!sprite) return;
      tag = kTipTextureTag;
      // Each suffix that is added is taken off again within the same cycle, so no cycle ends on
      // the blink texture.
      body = Repeat::create(
          Sequence::create(DelayTime::create(0.5f * d),
                           CallFunc::create([sprite] { sprite->loadSpriteTextureAddSuffix("_", "blink", false); }),
                           DelayTime::create(0.5f * d),
                           CallFunc::create([sprite] { sprite->loadSpriteTextureRemoveSuffix("_", false); })),
          times);
      break;
    }
    case 3:
      // A node that rests opaque.
      tag = kTipDimTag;
      // The counterpart of the glow: it dips to 204, swings between 76 and 204, and returns to
      // full opacity.
      body = Sequence::create(FadeTo::create(0.f, 255), FadeTo::create(0.5f * d, 204),
                              Repeat::create(Sequence::create(FadeTo::create(d, 76), FadeTo::create(d, 204)), times),
                              FadeTo::create(0.5f * d, 255));
      break;
    case 4:
      tag = kTipRotateTag;
      // The turns are relative and cancel out: 8, then pairs of -16 and 16, then -8. The node ends
      // at its starting angle, after 1 s with four pairs at duration 1.
      body = Sequence::create(RotateBy::create(0.06f * d, 8.f),
                              Repeat::create(Sequence::create(RotateBy::create(0.11f * d, -16.f),
                                                              RotateBy::create(0.11f * d, 16.f)),
                                             times),
                              RotateBy::create(0.06f * d, -8.f));
      break;
    case 5:
      tag = kTipRotateTag;
      // The same pattern, wider and slower: four pairs last 9 s at duration 1. It shares its tag
      // with type 4 because both are undone in the same way.
      body = Sequence::create(EaseSineInOut::create(RotateBy::create(0.5f * d, 15.f)),
                              Repeat::create(Sequence::create(EaseSineInOut::create(RotateBy::create(d, -30.f)),
                                                              EaseSineInOut::create(RotateBy::create(d, 30.f))),
                                             times),
                              EaseSineInOut::create(RotateBy::create(0.5f * d, -15.f)));
      break;
    case 6:
      tag = kTipShowBlinkTag;
      // Each blink begins with Show because the endless form hides the node before its pause.
      body = Repeat::create(
          Sequence::create(Show::create(), FadeTo::create(0.5f * d, 255), FadeTo::create(0.5f * d, 127)), times);
      break;
    default:
      return;
  }
  start = orEmpty(start);
  end = orEmpty(end);
  Action* action = nullptr;
  // A single run has no use for pause, which only separates rounds of the endless form.
  if (!forever) {
    action = Sequence::create(start, body, end);
  } else if (type == 6) {
    // This hint stays hidden through the pause, while the others keep resting on screen.
    action = RepeatForever::create(Sequence::create(start, body, Hide::create(), end, DelayTime::create(pause)));
  } else {
    // Both callbacks are inside the loop, so they fire once per round and not once per hint.
    action = RepeatForever::create(Sequence::create(start, body, end, DelayTime::create(pause)));
  }
  // The tag tells stopTip which property the hint was changing and so what to put back.
  runDeferred(n, action, tag, delay, kTipDelayTag);
}

void Interaction::tipDefault(Node* node, KuAniTypeTip type, UnionData* delay, UnionData* count, UnionData* forever,
                             UnionData* pause, UnionData* duration, UnionData* start, UnionData* end) {
  // An omitted forever means true, with 5 s between rounds. The count of 0 is passed on so that
  // tip can choose its default by type.
  tip(node, type, floatOr(delay, 0.f), intOr(count, 0), boolOr(forever, true), floatOr(pause, 5.f),
      floatOr(duration, 1.f), actionOr(start), actionOr(end));
}

void Interaction::tipNotRepeat(Node* node, KuAniTypeTip type, UnionData* delay, UnionData* count, UnionData* pause,
                               UnionData* duration, UnionData* start, UnionData* end) {
  // An explicit false is needed, since leaving the value out would make the hint endless.
  Temp once(UnionData::create(false));
  tipDefault(node, type, delay, count, once.get(), pause, duration, start, end);
}

void Interaction::tipWithStartFunc(Node* node, KuAniTypeTip type, CallFunc* start) {
  Temp s(UnionData::create(start));
  tipDefault(node, type, nullptr, nullptr, nullptr, nullptr, nullptr, s.get(), nullptr);
}

void Interaction::tipWithEndFunc(Node* node, KuAniTypeTip type, CallFunc* end) {
  Temp e(UnionData::create(end));
  tipDefault(node, type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, e.get());
}

void Interaction::stopTip(Node* node) {
  VoBase* base = frameworkOf(node);
  if (!base) return;
  Node* n = base->nodeInstance();
  // A waiting hint has not touched the node yet, so there is nothing to put back.
  if (runs(n, kTipDelayTag)) n->stopAllActionsByTag(kTipDelayTag);
  // Only the first hint kind found is put back: one node runs one hint.
  if (runs(n, kTipScaleTag)) {
    // Stopping comes first, or the action's next step would overwrite the restored scale.
    n->stopAllActionsByTag(kTipScaleTag);
    base->restoreSavedScale(0.f);
  } else if (runs(n, kTipGlowTag)) {
    n->stopAllActionsByTag(kTipGlowTag);
    // The glow rests invisible, so stopping it fades the node out; the dimming hint below rests
    // opaque and fades in instead.
    base->runActionFadeOut(0.f, 0.f, false, 0, false);
  } else if (runs(n, kTipTextureTag)) {
    if (auto* sprite = dynamic_cast<VoSprite*>(n)) {
      n->stopAllActionsByTag(kTipTextureTag);
      sprite->loadSpriteTextureRemoveSuffix("_", false);
    }
  } else if (runs(n, kTipDimTag)) {
    n->stopAllActionsByTag(kTipDimTag);
    base->runActionFadeIn(0.f, 0.f, true, 0, false);
  } else if (runs(n, kTipRotateTag)) {
    n->stopAllActionsByTag(kTipRotateTag);
    // A swing cut off part way has not cancelled its turns, so the saved angle has to be put back.
    base->restoreSavedRotation(0.f);
  } else if (runs(n, kTipShowBlinkTag)) {
    n->stopAllActionsByTag(kTipShowBlinkTag);
    base->restoreSavedRotation(0.f);
  }
}

bool Interaction::isTip(Node* node) {
  for (int tag : {kTipDelayTag, kTipScaleTag, kTipGlowTag, kTipTextureTag, kTipDimTag, kTipRotateTag,
                  kTipShowBlinkTag}) {
    if (runs(node, tag)) return true;
  }
  return false;
}

// ----- move -----

float Interaction::move(Node* node, KuAniTypeMove type, const Vec2& target, float delay, float duration,
                        const Vec2& offset, float timeFactor, CallFunc* start, CallFunc* end) {
  using namespace engine;
  if (!node) return 0.f;
  // Cancels a running move as well as a waiting one, since both carry this tag. The node stays
  // where it is, and the cancelled move's end callback does not fire.
  if (runs(node, kMoveTag)) node->stopAllActionsByTag(kMoveTag);
  const Vec2 to = target + offset;
  static const float kDefaultDurations[5] = {0.2f, 0.5f, 0.1f, 0.3f, 1.f};
  // Must come before the lookup below, which uses type as the index.
  if (type < 0 || type > 4) return 0.f;
  // A duration of 0 or less picks the entry for the type, so type 3 takes 0.3 s. The time factor
  // scales given and default durations alike.
  const float d = duration > 0.f ? duration : kDefaultDurations[type];
  const float k = timeFactor;
  start = orEmpty(start);
  end = orEmpty(end);
  FiniteTimeAction* sequence = nullptr;
  if (type == 2) {
    sequence = Sequence::create(start, MoveTo::create(d * k, to), end);
  } else if (type == 4) {
    // The drop starts out of sight: with a window height of 720 and a node height of 100 the
    // centre is put at 720 + 50 + 10 = 780.
    const float top = Director::getInstance()->getWinSize().height;
    const float above = top + node->getContentSize().height / 2.f + 10.f;
    // The bounce adds up to the target: 20 below it, 30 up, 10 down. With duration and time factor
    // 1 it lasts 0.55 s.
    sequence = Sequence::create(Place::create(Vec2(to.x, above)), start,
                                EaseInOut::create(MoveTo::create(0.24f * d * k, Vec2(to.x, to.y - 20.f)), 1.f),
                                EaseInOut::create(MoveBy::create(0.18f * d * k, Vec2(0.f, 30.f)), 1.f),
                                EaseInOut::create(MoveBy::create(0.13f * d * k, Vec2(0.f, -10.f)), 1.f), end);
  } else {
    sequence = Sequence::create(start, EaseInOut::create(MoveTo::create(d * k, to), 1.f), end);
  }
  // The delay is not part of this sequence, unlike in show and hide, so it is added on return: a
  // delay of 0.5 with the default type 1 gives 1.
  const float total = sequence->getDuration();
  std::function<void()> sound;
  if (type == 2) sound = [] { Common::sound.play(kQuickMoveSound); };
  runDeferred(node, sequence, kMoveTag, delay, kMoveTag, sound);
  return delay > 0.f ? delay + total : total;
}

float Interaction::moveDefault(Node* node, KuAniTypeMove type, const Vec2& target, UnionData* delay,
                               UnionData* duration, UnionData* offset, UnionData* timeFactor, UnionData* start,
                               UnionData* end) {
  // The duration default of 0 is not a length; it makes move use its table.
  return move(node, type, target, floatOr(delay, 0.f), floatOr(duration, 0.f), pointOr(offset, Vec2::ZERO),
              floatOr(timeFactor, 1.f), actionOr(start), actionOr(end));
}

float Interaction::moveWithStartFunc(Node* node, KuAniTypeMove type, const Vec2& target, CallFunc* start) {
  Temp s(UnionData::create(start));
  return moveDefault(node, type, target, nullptr, nullptr, nullptr, nullptr, s.get(), nullptr);
}

float Interaction::moveWithEndFunc(Node* node, KuAniTypeMove type, const Vec2& target, CallFunc* end) {
  Temp e(UnionData::create(end));
  return moveDefault(node, type, target, nullptr, nullptr, nullptr, nullptr, nullptr, e.get());
}

float Interaction::moveDelayWithEndFunc(Node* node, KuAniTypeMove type, const Vec2& target, float delay,
                                        CallFunc* end) {
  // Wrapped as a tagged value because moveDefault takes its delay in that form.
  Temp wait(UnionData::create(delay));
  Temp e(UnionData::create(end));
  return moveDefault(node, type, target, wait.get(), nullptr, nullptr, nullptr, nullptr, e.get());
}

bool Interaction::isMove(Node* node) { return frameworkOf(node) && runs(node, kMoveTag); }

// ----- score -----

void Interaction::score(Node* node, KuAniTypeScore type, const Vec2& offset, const std::string& fontFile, int value,
                        int count, CallFunc* end) {
  using namespace engine;
  if (!node || count <= 0 || (type != 0 && type != 1)) return;
  // The labels become siblings of the node, so they do not follow its scale, fading or removal.
  Node* parent = node->getParent();
  if (!parent) {
    logPrint(LogPriority::DEBUG, "VoUtils", "%s: %s", "Interaction::score", "the node has no parent");
    return;
  }
  // 5 becomes "+5", while 0 stays "0" and -3 brings its own minus sign.
  const std::string text = (value > 0 ? "+" : "") + std::to_string(value);
  end = orEmpty(end);
  for (int i = 0; i < count; ++i) {
    Label* label = Label::createWithBMFont(fontFile, text, TextHAlignment::LEFT, 0.f, Vec2::ZERO);
    // Labels added in earlier rounds keep playing.
    if (!label) return;
    label->setPosition(node->getPosition() + offset);
    label->setScale(0.8f);
    // The labels are all created at once, so each stays hidden until its own delay has passed.
    label->setVisible(false);
    parent->addChild(label, ZOrder::Interaction::kScore);
    const float fi = static_cast<float>(i);
    if (type == 0) {
      // The labels start 0.35 s apart and live 0.5 s, so neighbours overlap. The callback is
      // cloned because one action cannot serve several running sequences; it fires as each label
      // appears, so a count of 3 calls it three times.
      label->runAction(Sequence::create(
          DelayTime::create(0.35f * fi), Show::create(), end->clone(),
          Spawn::create(MoveBy::create(0.5f, Vec2(0.f, 50.f)), FadeTo::create(0.5f, 30)), RemoveSelf::create(true)));
    } else {
      // The slower form starts labels 1.5 s apart. Each rises 30 units at full opacity, then
      // another 30 while fading, and is removed after 2 s.
      label->runAction(Sequence::create(
          DelayTime::create(1.5f * fi), Show::create(), end->clone(), MoveBy::create(1.f, Vec2(0.f, 30.f)),
          Spawn::create(MoveBy::create(1.f, Vec2(0.f, 30.f)), FadeTo::create(1.f, 30)), RemoveSelf::create(true)));
    }
  }
}

void Interaction::scoreDefault(Node* node, KuAniTypeScore type, UnionData* offset, UnionData* fontFile,
                               UnionData* value, UnionData* count, UnionData* end) {
  // With nothing given, this shows a single "+1" at the node's position.
  score(node, type, pointOr(offset, Vec2::ZERO), stringOr(fontFile, kDefaultScoreFont), intOr(value, 1),
        intOr(count, 1), actionOr(end));
}
