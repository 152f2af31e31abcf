#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// A node with a percentage (0 to 100) that the progress actions drive; the progress-timer node
// implements it.
class ProgressTarget {
 public:
  virtual ~ProgressTarget() = default;
  virtual void setPercentage(float percentage) = 0;
  virtual float getPercentage() const = 0;
};

// Moves the percentage from its current value to a value, up or down. A node that has no
// percentage is left alone (with a log line when the action starts).
class ProgressTo : public ActionInterval {
 public:
  static ProgressTo* create(float duration, float percentage);
  ProgressTo* clone() const override;
  // An absolute value has no opposite: a clone.
  ProgressTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, float percentage);

  float to_ = 100.f;
  float from_ = 0.f;
};

// Moves the percentage from one value to another.
class ProgressFromTo : public ActionInterval {
 public:
  static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
  ProgressFromTo* clone() const override;
  // From the end value back to the start value.
  ProgressFromTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  bool init(float duration, float fromPercentage, float toPercentage);

  float from_ = 0.f;
  float to_ = 100.f;
};

}  // namespace engine
