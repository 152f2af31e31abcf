#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine::skel {

class Skeleton;
class RotateTimeline;
class TranslateTimeline;

enum class TimelineType { Rotate, Translate, Scale, Color, Attachment, IkConstraint, Deform, DrawOrder, Event };

// Changes a skeleton (or collects events) for the interval (lastTime, time] with weight alpha.
class Timeline {
 public:
  explicit Timeline(TimelineType type) : type_(type) {}
  virtual ~Timeline() = default;
  TimelineType getType() const { return type_; }
  virtual void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events,
                     float alpha) const = 0;

 private:
  TimelineType type_;
};

// Keys whose segment to the next key is shaped by a curve: linear, stepped or Bezier.
class CurveTimeline : public Timeline {
 public:
  CurveTimeline(TimelineType type, int frameCount);
  void setStepped(int frame);
  // Samples the Bezier curve from (0,0) to (1,1) with the two control points.
  void setCurve(int frame, float cx1, float cy1, float cx2, float cy2);
  // The curved fraction for a linear fraction p of the segment starting at `frame`. Inline, as
  // every curved timeline of every skeleton asks it once a frame.
  float getCurvePercent(int frame, float percent) const {
    if (frame < 0 || frame >= frameCount_ - 1) return percent;
    size_t i = static_cast<size_t>(frame * kCurveStride);
    float type = curves_[i];
    if (type == kCurveLinear) return percent;
    if (type == kCurveStepped) return 0.f;
    ++i;
    float x = 0.f;
    for (size_t start = i, n = i + kCurveStride - 1; i < n; i += 2) {
      x = curves_[i];
      if (x >= percent) {
        float prevX, prevY;
        if (i == start) {
          prevX = 0.f;
          prevY = 0.f;
        } else {
          prevX = curves_[i - 2];
          prevY = curves_[i - 1];
        }
        if (x == prevX) return curves_[i + 1];
        return prevY + (curves_[i + 1] - prevY) * (percent - prevX) / (x - prevX);
      }
    }
    float y = curves_[i - 1];
    if (x == 1.f) return y;
    return y + (1.f - y) * (percent - x) / (1.f - x);
  }

 private:
  static constexpr int kCurveLinear = 0, kCurveStepped = 1, kCurveBezier = 2;
  static constexpr int kBezierSegments = 10;
  static constexpr int kCurveStride = 1 + (kBezierSegments - 1) * 2;
  int frameCount_;
  // Per frame: type (0 linear, 1 stepped, 2 Bezier) then 9 sampled (x, y) points.
  std::vector<float> curves_;
};

// The index of the first frame whose time is greater than `time` (times at a stride).
int upperBoundFrame(const std::vector<float>& frames, float time, int stride);

class RotateTimeline : public CurveTimeline {
 public:
  RotateTimeline(int frameCount, int boneIndex);
  void setFrame(int frame, float time, float angle);
  void apply(Skeleton&, float, float, std::vector<const Event*>*, float) const override;
  int boneIndex;
  std::vector<float> frames;  // time, angle
};

// Translation (type Translate) or scale (type Scale): time, x, y per key.
class TranslateTimeline : public CurveTimeline {
 public:
  TranslateTimeline(TimelineType type, int frameCount, int boneIndex);
  void setFrame(int frame, float time, float x, float y);
  void apply(Skeleton&, float, float, std::vector<const Event*>*, float) const override;
  int boneIndex;
  std::vector<float> frames;
};

class ColorTimeline : public CurveTimeline {
 public:
  ColorTimeline(int frameCount, int slotIndex);
  void setFrame(int frame, float time, const Color4F& color);
  void apply(Skeleton&, float, float, std::vector<const Event*>*, float) const override;
  int slotIndex;
  std::vector<float> frames;  // time, r, g, b, a
};

class AttachmentTimeline : public Timeline {
 public:
  AttachmentTimeline(int frameCount, int slotIndex);
  void apply(Skeleton&, float, float, std::vector<const Event*>*, float) const override;
  int slotIndex;
  std::vector<float> frames;
  std::vector<std::string> names;
  std::vector<bool> hasName;  // false: the key shows no attachment
};

class IkConstraintTimeline : public CurveTimeline {
 public:
  IkConstraintTimeline(int frameCount, int ikIndex);
  void setFrame(int frame, float time, float mix, int bendDirection);
  void apply(Skeleton&, float, float, std::vector<const Event*>*, float) const override;
  int ikIndex;
  std::vector<float> frames;  // time, mix, bend direction
};

// Deforms the vertices of one mesh attachment on one slot.
class DeformTimeline : public CurveTimeline {
 public:
  DeformTimeline(int frameCount, int slotIndex, const Attachment* attachment);
  void apply(Skeleton&, float, float, std::vector<const Event*>*, float) const override;
  int slotIndex;
  const Attachment* attachment;
  std::vector<float> frames;
  std::vector<std::vector<float>> frameVertices;
};

class DrawOrderTimeline : public Timeline {
 public:
  explicit DrawOrderTimeline(int frameCount);
  void apply(Skeleton&, float, float, std::vector<const Event*>*, float) const override;
  std::vector<float> frames;
  std::vector<std::vector<int>> drawOrders;  // empty: the setup order
};

class EventTimeline : public Timeline {
 public:
  explicit EventTimeline(int frameCount);
  void apply(Skeleton&, float, float, std::vector<const Event*>*, float) const override;
  std::vector<float> frames;
  std::vector<Event> events;
};

// A named set of timelines and its duration (the last key time over all of them).
class Animation {
 public:
  Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);
  const std::string& getName() const { return name_; }
  float getDuration() const { return duration_; }
  const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return timelines_; }
  // Poses the skeleton at `time` with weight alpha, collecting events of (lastTime, time]. A
  // looping animation wraps both times into its duration first.
  void apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
             float alpha = 1.f) const;
  // The same pose, each rotation's and translation's key look-up starting at the key its caller
  // found the last time, kept in `keyHints` (sized here): the caller keeps them, as one animation's
  // timelines serve every skeleton that plays it.
  void apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
             float alpha, std::vector<int>& keyHints) const;

 private:
  void applyWith(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
                 float alpha, int* hints) const;

  std::string name_;
  std::vector<std::unique_ptr<Timeline>> timelines_;
  // The same timelines by kind: rotations, translations and scales (each in file order), then
  // every other kind in file order. Nothing but its own kind reads or writes a bone's rotation,
  // translation or scale, so the pose is the same as in file order, and the bone kinds run as
  // plain loops without a virtual call each.
  std::vector<const RotateTimeline*> rotates_;
  std::vector<const TranslateTimeline*> translates_;
  std::vector<const Timeline*> others_;
  // Per rotation, then per translation and scale: whether its key times never go down, the only
  // keys where a remembered key can stand in for the search.
  std::vector<uint8_t> keysInOrder_;
  float duration_;
};

// Subtracts or adds 360 until the angle lies within -180..180.
float wrapAngle(float degrees);

}  // namespace engine::skel
