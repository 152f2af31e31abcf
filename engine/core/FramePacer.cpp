/*
 * Holds a frame loop to a moving deadline and times each frame from the end of the one before,
 * sleep included. The clock starts in the constructor, so setup done between it and the first
 * frameDone counts as part of the first frame. The report methods read only what frameDone last
 * stored.
 */
#include "engine/core/FramePacer.h"

#include <cstdio>
#include <thread>

namespace engine {

FramePacer::FramePacer(double intervalSeconds)
    : interval_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(intervalSeconds))),
      start_(Clock::now()),
      deadline_(start_ + interval_),
      lastEnd_(start_) {}

void FramePacer::frameDone(bool pace) {
  if (pace) {
    const Clock::time_point now = Clock::now();
    if (now < deadline_) {
      std::this_thread::sleep_until(deadline_);
      // Stepping from the old deadline rather than from now keeps oversleep from adding up.
      deadline_ += interval_;
    } else if (now - deadline_ > interval_) {
      // With a 16 ms interval, a frame 20 ms late restarts from now, while one 10 ms late leaves 6
      // ms to the next deadline.
      deadline_ = now + interval_;
    } else {
      deadline_ += interval_;
    }
  }
  const Clock::time_point end = Clock::now();
  const Clock::duration took = end - lastEnd_;
  if (took > worst_) worst_ = took;
  lastEnd_ = end;
  ++frames_;
}

double FramePacer::seconds() const { return std::chrono::duration<double>(lastEnd_ - start_).count(); }

double FramePacer::worstMilliseconds() const { return std::chrono::duration<double, std::milli>(worst_).count(); }

std::string FramePacer::summary() const {
  const double total = seconds();
  const double rate = total > 0.0 ? static_cast<double>(frames_) / total : 0.0;
  const double mean = frames_ > 0 ? total * 1000.0 / static_cast<double>(frames_) : 0.0;
  const double worst = worstMilliseconds();
  char text[128];
  std::snprintf(text, sizeof text, "%.1f frames a second, frame time mean %.1f ms, worst %.1f ms", rate, mean, worst);
  return text;
}

}  // namespace engine
