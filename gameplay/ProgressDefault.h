#pragma once

#include "gameplay/ProgressFillBar.h"

// The bar a scene advances by hand (each stir, cut or pour adds to it). The plain setter only grows
// it; on-complete runs when it reaches 100 % and on-hide when it has slid out.
class ProgressDefault : public ProgressFillBar {
 public:
  // Hidden, at 0 %; null when the layer or its document cannot be built.
  static ProgressDefault* create(engine::Node* owner);

  // With reset set the bar is first emptied and hidden at once, so that it slides in afresh.
  void showProgress(bool reset);
  // Grows toward p in 0.1 s; a value at or below the current one, or a full bar, is ignored.
  void setPercentage(float p);
  // Moves to p (clamped to 0..100) up or down with an ease: 0.05 s, 0.5 s to empty it, at once when
  // not animated. The first flag has no effect.
  void setPercentage(bool flag, float p, bool animated);
  void addPercentage(float difference);
  void setOnProgressHide(const Callback& callback) { onHide_ = callback; }

 protected:
  ProgressDefault();
  void onSlidOut() override;

 private:
  Callback onHide_;
};
