/*
 * Builds engine action sequences and runs them on the node behind the mixin. The fade-in variants
 * all end in runActionFadeTo, which takes negative opacities as codes for a target looked up per
 * node. Fading in or out walks down the children until it meets a node that cascades opacity,
 * since the engine carries the fade on from there. The move, delay and repeat methods act on the
 * node alone and return the running action, or null when there is no node.
 */
#include "framework/VoNodeActions.h"

#include <vector>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Node.h"
#include "framework/VoBase.h"

using engine::Node;
using engine::Vec2;

namespace {

// Every action part is the part of a VoBase (its constructor is open to VoBase alone).
VoBase& host(VoNodeActions& actions) { return static_cast<VoBase&>(actions); }

Node* nodeOf(VoNodeActions& actions) { return host(actions).nodeInstance(); }

// (delay, step) as one action; a delay of 0 still spaces nothing out.
engine::Sequence* delayThen(float delay, engine::FiniteTimeAction* step) {
  // The closing null ends the variadic list of steps.
  return engine::Sequence::create(engine::DelayTime::create(delay), step, nullptr);
}

// The fade of one node: a negative opacity first sets the node to 0 and fades to the current
// opacity (-1), the saved one (-2, given by the caller) or its low 8 bits.
void fadeNodeTo(Node* node, float duration, int opacity, int savedOpacity, float delay, bool show,
                bool stopFirst) {
  // This stops every action on the node, including moves and pending delayed calls, not just
  // earlier fades.
  if (stopFirst) node->stopAllActions();
  int target = opacity;
  // The target is read before the opacity is cleared, or -1 would fade to 0. With opacity 180, -1
  // clears the node and fades back to 180; -3 gives 253. Clearing happens at once, before the
  // delay, while a target of 0 or more fades from the present opacity.
  if (opacity < 0) {
    if (opacity == -1) target = node->getOpacity();
    else if (opacity == -2) target = savedOpacity;
    else target = opacity & 0xFF;
    node->setOpacity(0);
  }
  // The zero delay fills the place of Show when nothing is to be shown: a null there would end the
  // list early and drop the fade.
  engine::FiniteTimeAction* middle =
      show ? static_cast<engine::FiniteTimeAction*>(engine::Show::create())
           : static_cast<engine::FiniteTimeAction*>(engine::DelayTime::create(0.f));
  node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), middle,
                                           engine::FadeTo::create(duration,
                                                                  static_cast<uint8_t>(target)),
                                           nullptr));
}

void fadeNodeOut(Node* node, float duration, float delay, bool hide, bool stopFirst) {
  if (stopFirst) node->stopAllActions();
  std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(delay),
                                               engine::FadeOut::create(duration)};
  // Hide comes last, so the node stays visible until its fade is over.
  if (hide) steps.push_back(engine::Hide::create());
  node->runAction(engine::Sequence::create(steps));
}

// A layer without cascade has no pixels of its own: it is only shown or hidden.
bool isBareLayer(VoBase& base, Node* node) {
  return base.getVoInstanceType() == 2 && !node->isCascadeOpacityEnabled();
}

}  // namespace

void VoNodeActions::runActionFadeTo(float duration, int opacity, float delay, bool show,
                                    int depth, bool stopFirst) {
  VoBase& base = host(*this);
  Node* node = base.nodeInstance();
  if (!node) return;
  if (isBareLayer(base, node)) {
    // Only a hidden bare layer needs an action; its children carry the visible fade.
    if (show && !node->isVisible()) node->runAction(delayThen(delay, engine::Show::create()));
  } else {
    fadeNodeTo(node, duration, opacity, base.getSavedOpacity(), delay, show, stopFirst);
  }
  // With cascade on, the children already follow this node's opacity, and fading them as well
  // would apply the fade twice.
  if (node->isCascadeOpacityEnabled()) return;
  // Depth limits showing, not fading: with depth 1 the node and its direct children are shown,
  // while deeper levels fade but keep their visibility.
  const bool showChildren = show && depth > 0;
  for (Node* child : node->getChildren()) {
    if (VoBase* framework = VoBase::convertToVoBase(child)) {
      framework->runActionFadeTo(duration, opacity, delay, showChildren, depth - 1, stopFirst);
    } else {
      // A plain child has no saved opacity, so 255 stands in for it when the code is -2.
      fadeNodeTo(child, duration, opacity, 255, delay, showChildren, stopFirst);
    }
  }
}

void VoNodeActions::runActionFadeIn(float duration, float delay, bool show, int depth,
                                    bool stopFirst) {
  // Needed because runActionFadeTo clears the opacity only for negative codes; without it a node
  // already at 255 would show no fade.
  host(*this).setOpacityAndChildren(0);
  runActionFadeTo(duration, 255, delay, show, depth, stopFirst);
}

void VoNodeActions::runActionFadeInCurrentOpacity(float duration, float delay, bool show,
                                                  int depth, bool stopFirst) {
  // The code is passed down unresolved, so each node reached fades to its own opacity rather than
  // to this node's.
  runActionFadeTo(duration, -1, delay, show, depth, stopFirst);
}

void VoNodeActions::runActionFadeInSavedOpacity(float duration, float delay, bool show, int depth,
                                                bool stopFirst) {
  runActionFadeTo(duration, -2, delay, show, depth, stopFirst);
}

void VoNodeActions::runActionFadeOut(float duration, float delay, bool hide, int depth,
                                     bool stopFirst) {
  VoBase& base = host(*this);
  Node* node = base.nodeInstance();
  if (!node) return;
  if (isBareLayer(base, node)) {
    // A bare layer hides only once its children have finished: delay 0.5 and duration 1 hide it
    // after 1.5 seconds.
    if (hide) node->runAction(delayThen(delay + duration, engine::Hide::create()));
  } else {
    fadeNodeOut(node, duration, delay, hide, stopFirst);
  }
  if (node->isCascadeOpacityEnabled()) return;
  for (Node* child : node->getChildren()) {
    if (VoBase* framework = VoBase::convertToVoBase(child)) {
      // Each level uses up one depth: with depth 1 the direct framework children hide, and those
      // below them fade out but stay visible.
      framework->runActionFadeOut(duration, delay, hide && depth > 0, depth - 1, stopFirst);
    } else if (child->isVisible()) {
      // Plain children hide with the caller's flag, whatever the depth.
      fadeNodeOut(child, duration, delay, hide, stopFirst);
    }
  }
}

engine::Action* VoNodeActions::runActionMoveTo(float duration, const Vec2& point, float delay) {
  Node* node = nodeOf(*this);
  if (!node) return nullptr;
  engine::FiniteTimeAction* move = engine::MoveTo::create(duration, point);
  // The caller gets the whole sequence when there is a delay, and the bare MoveTo otherwise.
  if (delay > 0.f) return node->runAction(delayThen(delay, move));
  return node->runAction(move);
}

engine::Action* VoNodeActions::runActionMoveIn(float duration, const Vec2& offset, float delay) {
  Node* node = nodeOf(*this);
  if (!node) return nullptr;
  // The position is read before the jump and becomes the destination: home (100, 50) with offset
  // (0, 200) starts at (100, 250) and ends at (100, 50). Called during another move, it takes the
  // position of that moment as home.
  const Vec2 home = node->getPosition();
  node->setPosition(home + offset);
  // The jump takes effect at once, so the node is hidden until the delay has passed.
  node->setVisible(false);
  return node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                  engine::Show::create(),
                                                  engine::MoveTo::create(duration, home), nullptr));
}

engine::Action* VoNodeActions::runActionMoveOut(float duration, const Vec2& offset, float delay) {
  Node* node = nodeOf(*this);
  if (!node) return nullptr;
  const Vec2 home = node->getPosition();
  // The last move takes no time and comes after Hide, so the return home is not seen and the node
  // is in place when next shown.
  return node->runAction(engine::Sequence::create(
      engine::DelayTime::create(delay), engine::MoveTo::create(duration, home + offset),
      engine::Hide::create(), engine::MoveTo::create(0.f, home), nullptr));
}

engine::Action* VoNodeActions::runActionDelayRemoveSelf(float delay) {
  Node* node = nodeOf(*this);
  if (!node) return nullptr;
  return node->runAction(delayThen(delay, engine::RemoveSelf::create(true)));
}

engine::Action* VoNodeActions::runActionDelay(float delay, const std::function<void()>& function) {
  Node* node = nodeOf(*this);
  if (!node) return nullptr;
  // The call is lost if the node's actions are stopped during the delay, which a fade with
  // stopFirst does.
  return node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                  engine::CallFunc::create(function), nullptr));
}

engine::Action* VoNodeActions::runActionRepeat(float delay, unsigned int count,
                                               const std::function<void()>& function) {
  Node* node = nodeOf(*this);
  if (!node) return nullptr;
  // The delay comes before each call: delay 2 and count 3 call the function after 2, 4 and 6
  // seconds.
  auto* once = engine::Sequence::create(engine::DelayTime::create(delay),
                                        engine::CallFunc::create(function), nullptr);
  return node->runAction(engine::Repeat::create(once, count));
}

engine::Action* VoNodeActions::runActionRepeatForever(float delay,
                                                      const std::function<void()>& function) {
  Node* node = nodeOf(*this);
  if (!node) return nullptr;
  auto* once = engine::Sequence::create(engine::DelayTime::create(delay),
                                        engine::CallFunc::create(function), nullptr);
  return node->runAction(engine::RepeatForever::create(once));
}
