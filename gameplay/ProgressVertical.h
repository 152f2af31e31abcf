#pragma once

#include "gameplay/ProgressFillBar.h"

// The upright bar that fills by itself while it runs, a fixed number of percentage points every
// frame whatever the frame time, and reports when it is full.
class ProgressVertical : public ProgressFillBar {
 public:
  // Hidden, at 0 %; null when the layer or its document cannot be built.
  static ProgressVertical* create(engine::Node* owner);

  void showProgress();
  // Grows toward p at one second for the whole bar; a value at or below the current one is ignored.
  void setPercentage(float p);
  // Moves to p (clamped to 0..100) up or down with an ease in 0.05 s, 0.5 s to empty it.
  void setPercentage(bool flag, float p);
  void addPercentage(float difference);
  // Also makes a filled bar fillable again.
  void resetProgress() override;

  // Starts or resumes the filling; nothing while it runs or once it is full.
  void runProcess();
  void pauseProcess() { running_ = false; }
  // Percentage points per frame: r when 0 <= r <= 1, else 0.1.
  void setScaleRate(float rate);
  float getScaleRate() const { return rate_; }
  bool isComplete() const { return complete_; }
  bool isRunning() const { return running_; }
  bool isFillScheduled() const { return scheduled_; }
  // The timer's percentage as a fraction.
  float getCurRate() const;
  void updateProcess(float dt);
  void update(float dt) override;

 protected:
  ProgressVertical();

 private:
  bool scheduled_ = false;
  bool running_ = false;
  bool complete_ = false;
  float rate_ = 0.005f;
};
