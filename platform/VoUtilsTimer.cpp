/*
 * Puts one-shot work on the engine's scheduler, either under a caller's node or under a
 * process-wide timer object made on first use. Every keyed delay draws its key from one counter,
 * so several delays on the same target stay separate entries. start() schedules a member selector
 * instead, which runs the bridge's pending callback.
 */
#include "platform/VoUtilsTimer.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Node.h"
#include "platform/VoBridge.h"

namespace {

VoUtilsTimer* g_sharedTimer = nullptr;
// Timers replaced by a later start keep their pending entries; they live, like the shared one,
// until the process ends (the list is never destroyed, so they stay reachable at exit).
std::vector<VoUtilsTimer*>& replacedTimers() {
  static auto* timers = new std::vector<VoUtilsTimer*>();
  return *timers;
}

}  // namespace

int VoUtilsTimer::s_delayCounter = 0;

VoUtilsTimer* VoUtilsTimer::shared() {
  if (!g_sharedTimer) g_sharedTimer = new VoUtilsTimer();
  return g_sharedTimer;
}

VoUtilsTimer* VoUtilsTimer::makeShared() {
  if (g_sharedTimer) replacedTimers().push_back(g_sharedTimer);
  g_sharedTimer = new VoUtilsTimer();
  return g_sharedTimer;
}

// The counter rises before it is used, so the first key of the process is "_utilsTimer1".
std::string VoUtilsTimer::nextDelayKey() {
  ++s_delayCounter;
  return "_utilsTimer" + std::to_string(s_delayCounter);
}

void VoUtilsTimer::delayExecute(float seconds, const std::function<void(float)>& fn) {
  shared()->execute(seconds, fn);
}

void VoUtilsTimer::delayExecute(float seconds, const std::function<void(float)>& fn,
                                engine::Node* owner) {
  if (!owner) {
    delayExecute(seconds, fn);
    return;
  }
  engine::Director::getInstance()->getScheduler()->schedule(fn, owner, 0.f, 0, seconds, false,
                                                            nextDelayKey());
}

// Interval 0, repeat 0 and a delay of `seconds` make a single call after the delay; this timer is
// the target.
void VoUtilsTimer::execute(float seconds, const std::function<void(float)>& fn) {
  engine::Director::getInstance()->getScheduler()->schedule(fn, this, 0.f, 0, seconds, false,
                                                            nextDelayKey());
}

void VoUtilsTimer::start() {
  engine::Director::getInstance()->getScheduler()->schedule(
      static_cast<engine::SEL_SCHEDULE>(&VoUtilsTimer::onTimer), this, 0.f, 0, 0.f, false);
}

void VoUtilsTimer::onTimer(float) { VoBridge::runPendingCallback(); }
