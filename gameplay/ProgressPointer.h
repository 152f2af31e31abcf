#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "framework/VoLayer.h"

namespace engine {
class Node;
}

class VoLayerJson;
class VoSprite;

// A timing gauge: a pointer runs once from its start to "endPos" in a fixed time past a great area
// (from the first area start to the second) and a good area (from the second to the end). The
// scene grades the step by where the pointer stopped. States: 0 before the great area, 1 in it,
// 2 in the good area, 3 at the end (close).
class ProgressPointer : public VoLayer {
 public:
  using Callback = std::function<void()>;

  // Areas in percent of the way. A duration of 0 or less completes in the first frame it runs.
  // Null when the layer or its document cannot be built.
  static ProgressPointer* create(engine::Node* owner, const std::string& text, float duration, float firstArea,
                                 float secondArea);
  ~ProgressPointer() override;

  virtual bool init(engine::Node* owner, const std::string& text, float duration, float firstArea,
                    float secondArea);
  virtual bool getNeedPause() const { return needPause_; }
  virtual void setNeedPause(bool needPause) { needPause_ = needPause; }
  virtual float getNeedPausePercent() const { return needPausePercent_; }
  virtual void setNeedPausePercent(float percent) { needPausePercent_ = percent; }

  void showProgress();
  void hideProgress();
  // Starts or resumes the pointer; a pointer that has reached the end stays there.
  void runProgress();
  void stopProgress(bool hide);
  void startUpdate();
  void endUpdate();

  int getProgressState() const { return state_; }
  bool isInGreatArea() const { return state_ == 1; }
  bool isInGoodArea() const { return state_ == 2; }
  bool isInCloseArea() const { return state_ == 3; }
  float getCurPercent() const { return curPercent_; }
  bool isShown() const { return shown_; }
  bool isUpdating() const { return updating_; }

  void setOnProgressPause(const Callback& callback) { onPause_ = callback; }
  void setOnProgressComplete(const Callback& callback) { onComplete_ = callback; }
  void setOnProgressHaveScore(const Callback& callback) { onHaveScore_ = callback; }
  // Runs once, in the first frame at or past the percent (below the great area) in which the
  // pause point does not fire.
  void setOnProgressXPointFunc(const Callback& callback, float percent);

  void initProgressJson();
  void initProgress();
  void setMarkToCenter(VoSprite* area, VoSprite* mark);

  void update(float dt) override;

  VoLayerJson* getLayout() const { return layout_; }
  VoSprite* getPointer() const { return pointer_; }
  VoSprite* getGreatArea() const { return greatArea_; }
  VoSprite* getGoodArea() const { return goodArea_; }
  const engine::Vec2& getStartPosition() const { return startPosition_; }
  const engine::Vec2& getEndPosition() const { return endPosition_; }

 protected:
  ProgressPointer() = default;

 private:
  // The pointer has reached the great area: reported once, also when a long frame carried it
  // past the great area in one go.
  void enterGreatArea();

  bool needPause_ = false;
  float needPausePercent_ = 0.f;
  engine::Node* owner_ = nullptr;
  VoLayerJson* layout_ = nullptr;
  Callback onPause_;
  Callback onComplete_;
  Callback onHaveScore_;
  Callback onXPoint_;
  bool shown_ = false;
  std::string text_;
  float firstArea_ = 0.f;
  float secondArea_ = 0.f;
  float xPoint_ = 0.f;
  bool updating_ = false;
  float elapsed_ = 0.f;
  float duration_ = 0.f;
  int state_ = 0;
  bool scoreReported_ = false;
  VoSprite* pointer_ = nullptr;
  VoSprite* greatArea_ = nullptr;
  VoSprite* goodArea_ = nullptr;
  engine::Vec2 startPosition_;
  engine::Vec2 endPosition_;
  float curPercent_ = 0.f;
};
