#pragma once

#include "framework/VoLayer.h"

namespace engine {
class Node;
}

class VoLayerJson;
class VoSprite;

// A cooking gauge with one or two markers travelling the bar "bar_02" over a set time; each marker
// tells the area it is in: not yet good, half good, good, still good later, burnt, and the end.
class ProgressSpecial : public VoLayer {
 public:
  // Null when the layer or its document cannot be built. A time of 0 or less fills at once.
  static ProgressSpecial* create(engine::Node* owner, bool twoMarkers, float time);
  ~ProgressSpecial() override;
  bool init(engine::Node* owner, bool twoMarkers, float time);

  // Slide once each, never over each other.
  void showProgress();
  void hideProgress();

  void runMark(bool second);
  void pauseMark(bool second);
  void runAllMark();
  void pauseAllMark();

  // Clamped to 0..100; the marker glides there in 0.1 s.
  void setPercent(float percent, bool second);
  // Adds to the running markers; their flags and sprites follow at the next frame.
  void addPercent(float amount, bool flag);
  float getPercent(bool second) const { return mark(second).percent; }
  void setTime(float time, bool second) { mark(second).time = time; }
  float getTime(bool second) const { return mark(second).time; }
  float getTotalTime() const { return marks_[0].time; }
  float getGoogArea() const { return goodStart_; }

  bool isInOperateArea(bool second) const { return mark(second).operate; }
  bool isInNotGoodArea(bool second) const { return mark(second).notGood; }
  bool isInHalfGoodArea(bool second) const { return mark(second).halfGood; }
  bool isInGoodArea(bool second) const { return mark(second).good; }
  bool isInGoodLaterArea(bool second) const { return mark(second).goodLater; }
  bool isInBurntArea(bool second) const { return mark(second).burnt; }
  bool isEnd(bool second) const { return mark(second).end; }
  bool isRunning(bool second) const { return mark(second).running; }
  bool isBusy() const { return busy_; }
  bool isMarkScheduled() const { return scheduled_; }

  void updateState();
  void update(float dt) override;

  void initProgressJson();
  void initProgress();
  void initMark();

  VoLayerJson* getLayout() const { return layout_; }
  VoSprite* getMarkSprite(bool second) const { return mark(second).sprite; }

 protected:
  ProgressSpecial() = default;

 private:
  struct Mark {
    VoSprite* sprite = nullptr;
    float percent = 0.f;
    float full = 100.f;
    float time = 0.f;
    bool running = false;
    bool operate = false;
    bool notGood = false;
    bool halfGood = false;
    bool good = false;
    bool goodLater = false;
    bool burnt = false;
    bool end = false;
  };

  Mark& mark(bool second) { return marks_[second ? 1 : 0]; }
  const Mark& mark(bool second) const { return marks_[second ? 1 : 0]; }
  float barWidth() const;
  float markX(const Mark& mark, float percent) const;
  void playSlide(const char* name);

  engine::Node* owner_ = nullptr;
  VoLayerJson* layout_ = nullptr;
  VoLayer* progress_ = nullptr;
  bool busy_ = false;
  float operateStart_ = 0.5f;
  float operateEnd_ = 1.0f;
  float notGoodStart_ = 0.f;
  float notGoodEnd_ = 0.5f;
  float halfGoodStart_ = 0.5f;
  float halfGoodEnd_ = 0.65f;
  float goodStart_ = 0.65f;
  float goodEnd_ = 0.85f;
  float burntStart_ = 0.85f;
  float burntEnd_ = 1.0f;
  bool twoMarkers_ = false;
  bool scheduled_ = false;
  float time_ = 0.f;
  Mark marks_[2];
};
