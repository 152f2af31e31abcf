#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Node;
class Timeline;

// One keyframe of a timeline track. Entering it sets its property on the bound node and, when it
// tweens, remembers the difference to the next keyframe; applying a progress within the segment
// moves the property along that difference through the keyframe's easing.
class Frame : public Ref {
 public:
  void setFrameIndex(unsigned int index) { frameIndex_ = index; }
  unsigned int getFrameIndex() const { return frameIndex_; }
  // Whether the segment from this keyframe to the next is interpolated (default true).
  void setTween(bool tween) { tween_ = tween; }
  // A tween-function number (-1 custom, 0 linear, ...) shaping this keyframe's segment.
  void setTweenType(int type) { tweenType_ = type; }
  int getTweenType() const { return tweenType_; }
  // Custom curves read Y0..Y3 of the flattened points; elastic curves read X0 as the period.
  void setEasingParams(const std::vector<float>& params) { easingParams_ = params; }
  const std::vector<float>& getEasingParams() const { return easingParams_; }

  virtual void setNode(Node* node) { node_ = node; }
  Node* getNode() const { return node_; }
  void setTimeline(Timeline* timeline) { timeline_ = timeline; }

  // Sets the property to this keyframe's value; `next` is the keyframe the segment runs to
  // (this one at the ends). `currentFrameIndex` is the frame being shown.
  virtual void onEnter(Frame* next, int currentFrameIndex) = 0;
  // Moves the property to progress `percent` (0..1) of the segment.
  void apply(float percent);
  // A fresh copy of the keyframe, not bound to any node.
  virtual Frame* clone() = 0;
  // Frame events and inner actions act when the play head passes over them.
  virtual bool actsWhenPassed() const { return false; }
  // The eased progress for a linear one (exposed for tests and subclasses).
  float tweenPercent(float percent) const;

 protected:
  virtual void onApply(float /*eased*/) {}
  void cloneProperty(const Frame* source);

  unsigned int frameIndex_ = 0;
  bool tween_ = true;
  int tweenType_ = 0;
  std::vector<float> easingParams_;
  Node* node_ = nullptr;
  Timeline* timeline_ = nullptr;
  mutable bool zeroPeriodLogged_ = false;
};

class VisibleFrame : public Frame {
 public:
  static VisibleFrame* create();
  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  void onEnter(Frame* next, int currentFrameIndex) override;
  Frame* clone() override;

 private:
  bool visible_ = true;
};

class PositionFrame : public Frame {
 public:
  static PositionFrame* create();
  void setPosition(const Vec2& position) { position_ = position; }
  const Vec2& getPosition() const { return position_; }
  void onEnter(Frame* next, int currentFrameIndex) override;
  Frame* clone() override;

 protected:
  void onApply(float eased) override;

 private:
  Vec2 position_;
  Vec2 between_;
};

class ScaleFrame : public Frame {
 public:
  static ScaleFrame* create();
  void setScaleX(float x) { scaleX_ = x; }
  void setScaleY(float y) { scaleY_ = y; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void onEnter(Frame* next, int currentFrameIndex) override;
  Frame* clone() override;

 protected:
  void onApply(float eased) override;

 private:
  float scaleX_ = 1.f, scaleY_ = 1.f;
  float betweenX_ = 0.f, betweenY_ = 0.f;
};

// Rotation skew in degrees (clockwise); equal x and y are the node's rotation.
class RotationSkewFrame : public Frame {
 public:
  static RotationSkewFrame* create();
  void setSkewX(float x) { skewX_ = x; }
  void setSkewY(float y) { skewY_ = y; }
  float getSkewX() const { return skewX_; }
  float getSkewY() const { return skewY_; }
  void onEnter(Frame* next, int currentFrameIndex) override;
  Frame* clone() override;

 protected:
  void onApply(float eased) override;

 private:
  float skewX_ = 0.f, skewY_ = 0.f;
  float betweenX_ = 0.f, betweenY_ = 0.f;
};

// The node's colour; channels are computed in float and clamped to 0..255.
class ColorFrame : public Frame {
 public:
  static ColorFrame* create();
  void setColor(const Color3B& color) { color_ = color; }
  const Color3B& getColor() const { return color_; }
  void onEnter(Frame* next, int currentFrameIndex) override;
  Frame* clone() override;

 protected:
  void onApply(float eased) override;

 private:
  Color3B color_{255, 255, 255};
  float betweenR_ = 0.f, betweenG_ = 0.f, betweenB_ = 0.f;
};

// The node's opacity, computed in float and clamped to 0..255.
class AlphaFrame : public Frame {
 public:
  static AlphaFrame* create();
  void setAlpha(uint8_t alpha) { alpha_ = alpha; }
  void onEnter(Frame* next, int currentFrameIndex) override;
  Frame* clone() override;

 protected:
  void onApply(float eased) override;

 private:
  uint8_t alpha_ = 255;
  float between_ = 0.f;
};

class AnchorPointFrame : public Frame {
 public:
  static AnchorPointFrame* create();
  void setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
  const Vec2& getAnchorPoint() const { return anchor_; }
  void onEnter(Frame* next, int currentFrameIndex) override;
  Frame* clone() override;

 protected:
  void onApply(float eased) override;

 private:
  Vec2 anchor_;
  Vec2 between_;
};

class ZOrderFrame : public Frame {
 public:
  static ZOrderFrame* create();
  void setZOrder(int z) { zOrder_ = z; }
  void onEnter(Frame* next, int currentFrameIndex) override;
  Frame* clone() override;

 private:
  int zOrder_ = 0;
};

// Shows a sprite frame (by cached name) or a whole image file on a sprite node.
class TextureFrame : public Frame {
 public:
  // What entering a texture keyframe does to its node; replaceable (the default handles sprites).
  using TextureHook = std::function<void(Node* node, const std::string& textureName)>;
  static void setTextureHook(TextureHook hook);
  static TextureHook getTextureHook();

  static TextureFrame* create();
  void setTextureName(const std::string& name) { textureName_ = name; }
  void onEnter(Frame* next, int currentFrameIndex) override;
  Frame* clone() override;

 private:
  std::string textureName_;
};

// Calls the timeline's frame-event callback when the play head arrives at its frame.
class EventFrame : public Frame {
 public:
  static EventFrame* create();
  void setEvent(const std::string& event) { event_ = event; }
  const std::string& getEvent() const { return event_; }
  void onEnter(Frame* next, int currentFrameIndex) override;
  Frame* clone() override;
  bool actsWhenPassed() const override { return true; }

 private:
  std::string event_;
  long long firedPass_ = -1;
};

// Starts the timeline of a nested document when the play head arrives at its frame.
class InnerActionFrame : public Frame {
 public:
  enum class InnerActionType { LoopAction = 0, NoLoopAction = 1, SingleFrame = 2 };

  static InnerActionFrame* create();
  void setInnerActionType(InnerActionType type) { innerActionType_ = type; }
  void setStartFrameIndex(int index) { startFrameIndex_ = index; }
  void setEndFrameIndex(int index) { endFrameIndex_ = index; }
  void setSingleFrameIndex(int index) { singleFrameIndex_ = index; }
  // With a name the range comes from the nested timeline's named ranges (the reserved name
  // meaning all of it); an unknown name keeps the stored start and end.
  void setAnimationName(const std::string& name) {
    animationName_ = name;
    enterWithName_ = true;
  }
  const std::string& getAnimationName() const { return animationName_; }
  bool isEnterWithName() const { return enterWithName_; }

  void onEnter(Frame* next, int currentFrameIndex) override;
  Frame* clone() override;
  bool actsWhenPassed() const override { return true; }

 protected:
  void cloneInnerProperty(const InnerActionFrame* source);

  InnerActionType innerActionType_ = InnerActionType::SingleFrame;
  int startFrameIndex_ = 0, endFrameIndex_ = 0, singleFrameIndex_ = 0;
  std::string animationName_;
  bool enterWithName_ = false;
};

}  // namespace engine
