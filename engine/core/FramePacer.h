#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

// Real time of a frame loop: paces a window to a frame interval and keeps the figures a host
// reports (frames, real seconds, mean and worst frame time).
class FramePacer {
 public:
  explicit FramePacer(double intervalSeconds);

  // After a frame has been drawn and shown: notes its time and, when pacing, sleeps only the
  // rest of the interval up to the frame's deadline. A frame that ran past its deadline by more
  // than an interval moves the deadlines on instead of making the next frames hurry after it.
  void frameDone(bool pace);

  uint64_t frames() const { return frames_; }
  // Real seconds from the pacer's start to the end of the last frame.
  double seconds() const;
  // The longest frame, in real milliseconds.
  double worstMilliseconds() const;
  // "60.0 frames a second, frame time mean 16.7 ms, worst 18.1 ms" (real time).
  std::string summary() const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration interval_;
  Clock::time_point start_;
  Clock::time_point deadline_;
  Clock::time_point lastEnd_;
  Clock::duration worst_{0};
  uint64_t frames_ = 0;
};

}  // namespace engine
