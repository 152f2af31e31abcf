/*
 * Animates the percentage of nodes that implement ProgressTarget. Starting an action looks the
 * interface up and logs a warning if it is absent; each update looks it up again silently and
 * writes the value interpolated between from_ and to_. One action reads from_ from the node when
 * it starts, the other has both ends fixed at creation.
 */
#include "engine/actions/ActionProgress.h"

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// A null node gives null without a warning; only an existing node of the wrong kind is logged.
ProgressTarget* progressTargetOf(Node* node) {
  auto* target = dynamic_cast<ProgressTarget*>(node);
  if (!target && node) {
    logPrint(LogPriority::WARN, "engine", "progress action: node '%s' has no percentage",
             node->getName().c_str());
  }
  return target;
}

// A null node fails the cast too, so the call does nothing. From 80 to 20 at t 0.25 it sets 65.
void setProgress(Node* node, float from, float to, float t) {
  if (auto* progress = dynamic_cast<ProgressTarget*>(node)) progress->setPercentage(from + (to - from) * t);
}

}  // namespace

ProgressTo* ProgressTo::create(float duration, float percentage) {
  return createAutoreleasedWith<ProgressTo>(
      [&](ProgressTo* action) { return action->init(duration, percentage); });
}
bool ProgressTo::init(float duration, float percentage) {
  initWithDuration(duration);
  to_ = percentage;
  return true;
}
ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }
ProgressTo* ProgressTo::reverse() const { return clone(); }
void ProgressTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Always from the current value, also from 100: bars are moved down as well as up.
  if (ProgressTarget* progress = progressTargetOf(target)) from_ = progress->getPercentage();
}
void ProgressTo::update(float t) { setProgress(target_, from_, to_, t); }

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
  return createAutoreleasedWith<ProgressFromTo>(
      [&](ProgressFromTo* action) { return action->init(duration, fromPercentage, toPercentage); });
}
bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
  initWithDuration(duration);
  from_ = fromPercentage;
  to_ = toPercentage;
  return true;
}
ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, from_, to_); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }
void ProgressFromTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Called only for its warning; the start value is already known, so the result is not needed.
  progressTargetOf(target);
}
void ProgressFromTo::update(float t) { setProgress(target_, from_, to_, t); }

}  // namespace engine
