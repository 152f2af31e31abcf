/*
 * Poses a skeleton at a given time from keyed timelines. Animation::apply folds a looping time
 * into the duration, then runs the rotations, the translations and scales, and last the remaining
 * timelines, which write straight into the skeleton or the list of fired events. Curved timelines
 * share one path: segment finds the keys around the time and bends the fraction between them by
 * the curve, and the caller blends the key values with it. Alpha then moves the skeleton's present
 * values towards that result, while attachments, draw order and events ignore it.
 */
#include "engine/skeleton/Animation.h"

#include <cfloat>
#include <cmath>
#include <typeinfo>

#include "engine/skeleton/Skeleton.h"

namespace engine::skel {

namespace {

// NaN fails both comparisons and comes back unchanged.
float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// The bodies of wrapAngle and upperBoundFrame, inlined into the timelines, which run them for
// every bone of every skeleton in every frame.
inline float wrapAngleInline(float degrees) {
  // Already in range, as nearly every angle is: the loops below would not change it.
  if (degrees >= -180.f && degrees <= 180.f) return degrees;
  // Infinity minus 360 is still infinity, so the loops below would never end on it.
  if (!std::isfinite(degrees)) return degrees;
  // Cuts a huge angle down first: the loops would take thousands of steps, and far enough out a
  // float no longer changes when 360 is taken off. After this, 190 becomes -170 and 540 becomes
  // 180.
  if (degrees > 1e6f || degrees < -1e6f) degrees = std::fmod(degrees, 360.f);
  while (degrees > 180.f) degrees -= 360.f;
  while (degrees < -180.f) degrees += 360.f;
  return degrees;
}

// Binary search for the first key whose time is above `time`; the result is a key index, not an
// index into the floats, and equals the key count when no key is later. With keys at 0, 1 and 2,
// time 1 gives 2: a key exactly at `time` counts as passed.
inline int upperBoundFrameInline(const std::vector<float>& frames, float time, int stride) {
  int count = static_cast<int>(frames.size()) / stride;
  int low = 0, high = count;
  while (low < high) {
    int mid = (low + high) / 2;
    if (frames[static_cast<size_t>(mid * stride)] > time) high = mid;
    else low = mid + 1;
  }
  return low;
}

// The upper bound of `time`, tried first at `*hint` (the one found last frame) when the keys are
// in order: there the bound is the one index whose key before is at most `time` and whose own key
// is above it, as the search would find. Keys out of order always take the search.
inline int upperBoundFrameFrom(const std::vector<float>& frames, float time, int stride, int* hint) {
  if (!hint) return upperBoundFrameInline(frames, time, stride);
  const int guess = *hint, count = static_cast<int>(frames.size()) / stride;
  // The range test comes first because both neighbours are read. A hint of 0, the starting value,
  // always fails it, and a hint made stale by a seek or a wrap fails the time test, so a wrong
  // hint costs a search but never changes the result.
  if (guess > 0 && guess < count && frames[static_cast<size_t>((guess - 1) * stride)] <= time &&
      time < frames[static_cast<size_t>(guess * stride)])
    return guess;
  return *hint = upperBoundFrameInline(frames, time, stride);
}

// Whether the key times never go down (NaN counts as out of order).
bool keysInOrder(const std::vector<float>& frames, size_t stride) {
  // Starts at the second key, so no key or a single key counts as in order.
  for (size_t i = stride; i < frames.size(); i += stride) {
    if (!(frames[i - stride] <= frames[i])) return false;
  }
  return true;
}
}  // namespace

float wrapAngle(float degrees) { return wrapAngleInline(degrees); }

int upperBoundFrame(const std::vector<float>& frames, float time, int stride) {
  return upperBoundFrameInline(frames, time, stride);
}

// ---------------------------------------------------------------- curves

CurveTimeline::CurveTimeline(TimelineType type, int frameCount)
    : Timeline(type), frameCount_(frameCount),
      curves_(static_cast<size_t>(frameCount > 1 ? frameCount - 1 : 0) * kCurveStride, 0.f) {}

// Writes just the first float of the segment's block, which holds the curve kind. Frames out of
// range, and the last key, which starts no segment, are ignored.
void CurveTimeline::setStepped(int frame) {
  if (frame >= 0 && frame < frameCount_ - 1) curves_[static_cast<size_t>(frame * kCurveStride)] = kCurveStepped;
}

void CurveTimeline::setCurve(int frame, float cx1, float cy1, float cx2, float cy2) {
  // The last key has no segment: its curve is ignored.
  if (frame < 0 || frame >= frameCount_ - 1) return;
  // Forward differences at h = 0.1, in float, so sampled points match the exporter's runtime.
  float tmpx = (-cx1 * 2.f + cx2) * 0.03f, tmpy = (-cy1 * 2.f + cy2) * 0.03f;
  // The third difference is constant for a cubic, so the curve can be walked by additions alone.
  // With control points at 1/3 and 2/3 the second and third differences are about zero and each
  // step adds 0.1, a straight line.
  float dddfx = ((cx1 - cx2) * 3.f + 1.f) * 0.006f, dddfy = ((cy1 - cy2) * 3.f + 1.f) * 0.006f;
  float ddfx = tmpx * 2.f + dddfx, ddfy = tmpy * 2.f + dddfy;
  float dfx = cx1 * 0.3f + tmpx + dddfx * 0.16666667f, dfy = cy1 * 0.3f + tmpy + dddfy * 0.16666667f;
  size_t i = static_cast<size_t>(frame * kCurveStride);
  curves_[i++] = kCurveBezier;
  float px = dfx, py = dfy;
  // The kind took one float, so kCurveStride - 1 remain for the x, y pairs, beginning with the
  // point at 0.1. The stride must be odd, or the last pair would run past its block.
  for (size_t n = i + kCurveStride - 1; i < n; i += 2) {
    curves_[i] = px;
    curves_[i + 1] = py;
    // Each difference is raised by the next higher one before that one changes itself; another
    // order would shift the samples off the curve.
    dfx += ddfx;
    dfy += ddfy;
    ddfx += dddfx;
    ddfy += dddfy;
    px += dfx;
    py += dfy;
  }
}

// The segment holding `time` (which lies strictly inside the keys): the previous frame index
// and the curved fraction.
template <typename T>
static inline void segment(const T& timeline, const std::vector<float>& frames, int stride, float time, int& prev, float& p,
                           int* hint = nullptr) {
  // Callers have already dealt with times before the first key and from the last key on. Without
  // that, prev could be -1 or next could equal the key count, and the reads below would leave the
  // array.
  int next = upperBoundFrameFrom(frames, time, stride, hint);
  prev = next - 1;
  float prevTime = frames[static_cast<size_t>(prev * stride)];
  float nextTime = frames[static_cast<size_t>(next * stride)];
  // Keys at 1 and 3 with time 1.5 give 0.25, which the curve of the segment starting at prev then
  // reshapes.
  p = nextTime > prevTime ? clamp01((time - prevTime) / (nextTime - prevTime)) : 0.f;
  p = timeline.getCurvePercent(prev, p);
}

// ---------------------------------------------------------------- rotate

RotateTimeline::RotateTimeline(int frameCount, int bone)
    : CurveTimeline(TimelineType::Rotate, frameCount), boneIndex(bone), frames(static_cast<size_t>(frameCount) * 2) {}

// Each key takes two floats, time then angle. The frame is not checked, so it must lie between 0
// and the frame count less one.
void RotateTimeline::setFrame(int frame, float time, float angle) {
  frames[static_cast<size_t>(frame * 2)] = time;
  frames[static_cast<size_t>(frame * 2 + 1)] = angle;
}

// The body of RotateTimeline::apply, shared with the animation's loop over its rotations.
static inline void applyRotate(const RotateTimeline& timeline, Bone* bones, float time, float alpha, int* hint) {
  const std::vector<float>& frames = timeline.frames;
  // Before the first key the bone keeps whatever rotation it has.
  if (frames.empty() || time < frames[0]) return;
  Bone& bone = bones[static_cast<size_t>(timeline.boneIndex)];
  if (time >= frames[frames.size() - 2]) {
    // Keys are offsets from the bone's setup rotation. The difference is wrapped so that mixing
    // goes the short way round: setup 0, key 170 and a bone at -170 differ by 340, which becomes
    // -20, and alpha 0.5 turns the bone to -180.
    float amount = wrapAngleInline(bone.data.rotation + frames.back() - bone.rotation);
    bone.rotation += amount * alpha;
    return;
  }
  int prev;
  float p;
  segment(timeline, frames, 2, time, prev, p, hint);
  float prevAngle = frames[static_cast<size_t>(prev * 2 + 1)];
  // Wrapped before it is scaled by p, so keys at 170 and -170 are 20 degrees apart and the middle
  // is 180, not 0.
  float change = wrapAngleInline(frames[static_cast<size_t>(prev * 2 + 3)] - prevAngle);
  float amount = wrapAngleInline(bone.data.rotation + prevAngle + change * p - bone.rotation);
  bone.rotation += amount * alpha;
}

void RotateTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha) const {
  // No hint is kept for a timeline applied on its own, so it takes the full search.
  applyRotate(*this, skeleton.getBones().data(), time, alpha, nullptr);
}

// ---------------------------------------------------------------- translate and scale

TranslateTimeline::TranslateTimeline(TimelineType type, int frameCount, int bone)
    : CurveTimeline(type, frameCount), boneIndex(bone), frames(static_cast<size_t>(frameCount) * 3) {}

void TranslateTimeline::setFrame(int frame, float time, float x, float y) {
  size_t i = static_cast<size_t>(frame * 3);
  frames[i] = time;
  frames[i + 1] = x;
  frames[i + 2] = y;
}

// The body of TranslateTimeline::apply, shared with the animation's loop over its translations
// and scales.
static inline void applyTranslate(const TranslateTimeline& timeline, Bone* bones, float time, float alpha, int* hint) {
  const std::vector<float>& frames = timeline.frames;
  if (frames.empty() || time < frames[0]) return;
  Bone& bone = bones[static_cast<size_t>(timeline.boneIndex)];
  float vx, vy;
  // From the last key's time on, its values are held and no segment is looked up.
  if (time >= frames[frames.size() - 3]) {
    vx = frames[frames.size() - 2];
    vy = frames[frames.size() - 1];
  } else {
    int prev;
    float p;
    segment(timeline, frames, 3, time, prev, p, hint);
    size_t i = static_cast<size_t>(prev * 3);
    // With three floats a key, i + 4 and i + 5 are the x and y of the following key.
    vx = frames[i + 1] + (frames[i + 4] - frames[i + 1]) * p;
    vy = frames[i + 2] + (frames[i + 5] - frames[i + 2]) * p;
  }
  // Translation keys are added to the setup position, while scale keys multiply the setup scale. A
  // setup scale of 2 with a key of 1.5 aims at 3, and alpha 0.5 brings a bone now at 2 to 2.5. A
  // type other than Translate is handled as scale.
  if (timeline.getType() == TimelineType::Translate) {
    bone.x += (bone.data.x + vx - bone.x) * alpha;
    bone.y += (bone.data.y + vy - bone.y) * alpha;
  } else {
    bone.scaleX += (bone.data.scaleX * vx - bone.scaleX) * alpha;
    bone.scaleY += (bone.data.scaleY * vy - bone.scaleY) * alpha;
  }
}

void TranslateTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha) const {
  applyTranslate(*this, skeleton.getBones().data(), time, alpha, nullptr);
}

// ---------------------------------------------------------------- colour

ColorTimeline::ColorTimeline(int frameCount, int slot)
    : CurveTimeline(TimelineType::Color, frameCount), slotIndex(slot), frames(static_cast<size_t>(frameCount) * 5) {}

void ColorTimeline::setFrame(int frame, float time, const Color4F& color) {
  size_t i = static_cast<size_t>(frame * 5);
  frames[i] = time;
  frames[i + 1] = color.r;
  frames[i + 2] = color.g;
  frames[i + 3] = color.b;
  frames[i + 4] = color.a;
}

// Colour keys are absolute: they replace the slot's colour or are mixed with it, without regard to
// a setup colour.
void ColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha) const {
  if (frames.empty() || time < frames[0]) return;
  float c[4];
  if (time >= frames[frames.size() - 5]) {
    for (int k = 0; k < 4; ++k) c[k] = frames[frames.size() - 4 + static_cast<size_t>(k)];
  } else {
    int prev;
    float p;
    segment(*this, frames, 5, time, prev, p);
    size_t i = static_cast<size_t>(prev * 5);
    // Five floats a key put the next key's red at i + 6.
    for (size_t k = 0; k < 4; ++k) c[k] = frames[i + 1 + k] + (frames[i + 6 + k] - frames[i + 1 + k]) * p;
  }
  Color4F& color = skeleton.getSlots()[static_cast<size_t>(slotIndex)].color;
  if (alpha < 1.f) {
    color.r += (c[0] - color.r) * alpha;
    color.g += (c[1] - color.g) * alpha;
    color.b += (c[2] - color.b) * alpha;
    color.a += (c[3] - color.a) * alpha;
  } else {
    color = Color4F(c[0], c[1], c[2], c[3]);
  }
}

// ---------------------------------------------------------------- attachment

AttachmentTimeline::AttachmentTimeline(int frameCount, int slot)
    : Timeline(TimelineType::Attachment), slotIndex(slot), frames(static_cast<size_t>(frameCount)),
      names(static_cast<size_t>(frameCount)), hasName(static_cast<size_t>(frameCount), false) {}

// Sets an attachment when its key is passed rather than in each frame, so one set by other code
// stays until the next key. There is nothing to blend, so alpha has no effect.
void AttachmentTimeline::apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events,
                               float alpha) const {
  if (frames.empty()) return;
  if (time < frames[0]) {
    // After a wrap the keys passed before it still count: the last one shows.
    if (lastTime > time) apply(skeleton, lastTime, FLT_MAX, events, alpha);
    return;
  }
  // A wrap that lands on or after the first key restarts the count: -1 lies before keys at 0 or
  // later, so the test below lets the current one through.
  if (lastTime > time) lastTime = -1.f;
  size_t frame = time >= frames.back() ? frames.size() - 1
                                       : static_cast<size_t>(upperBoundFrame(frames, time, 1) - 1);
  // The key was passed before lastTime, so an earlier call has dealt with it. A key exactly at
  // lastTime is set again.
  if (frames[frame] < lastTime) return;
  Slot& slot = skeleton.getSlots()[static_cast<size_t>(slotIndex)];
  // A key without a name empties the slot.
  slot.setAttachment(hasName[frame] ? skeleton.getAttachment(slotIndex, names[frame]) : nullptr);
}

// ---------------------------------------------------------------- IK

IkConstraintTimeline::IkConstraintTimeline(int frameCount, int ik)
    : CurveTimeline(TimelineType::IkConstraint, frameCount), ikIndex(ik), frames(static_cast<size_t>(frameCount) * 3) {}

void IkConstraintTimeline::setFrame(int frame, float time, float mix, int bendDirection) {
  size_t i = static_cast<size_t>(frame * 3);
  frames[i] = time;
  frames[i + 1] = mix;
  // Kept as a float to share the array with time and mix; apply casts it back.
  frames[i + 2] = static_cast<float>(bendDirection);
}

void IkConstraintTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha) const {
  if (frames.empty() || time < frames[0]) return;
  IkConstraint& ik = skeleton.ikConstraints[static_cast<size_t>(ikIndex)];
  if (time >= frames[frames.size() - 3]) {
    ik.mix += (frames[frames.size() - 2] - ik.mix) * alpha;
    ik.bendDirection = static_cast<int>(frames.back());
    return;
  }
  int prev;
  float p;
  segment(*this, frames, 3, time, prev, p);
  size_t i = static_cast<size_t>(prev * 3);
  float mix = frames[i + 1] + (frames[i + 4] - frames[i + 1]) * p;
  ik.mix += (mix - ik.mix) * alpha;
  // The bend direction cannot be blended, so it stays that of the key before until the next key is
  // reached, while the mix moves gradually.
  ik.bendDirection = static_cast<int>(frames[i + 2]);
}

// ---------------------------------------------------------------- deform

DeformTimeline::DeformTimeline(int frameCount, int slot, const Attachment* target)
    : CurveTimeline(TimelineType::Deform, frameCount), slotIndex(slot), attachment(target),
      frames(static_cast<size_t>(frameCount)), frameVertices(static_cast<size_t>(frameCount)) {}

void DeformTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha) const {
  Slot& slot = skeleton.getSlots()[static_cast<size_t>(slotIndex)];
  const Attachment* shown = slot.getAttachment();
  if (!shown) return;
  if (shown != attachment) {
    // The cast below is valid only for mesh attachments, so the other kinds must be turned away
    // here first. A new kind that is not a mesh needs adding to this test.
    if (shown->getType() == AttachmentType::Region || shown->getType() == AttachmentType::BoundingBox) return;
    if (!static_cast<const MeshAttachment*>(shown)->appliesDeform(attachment)) return;
  }
  if (frames.empty() || time < frames[0]) return;
  // The first key sets the length for the whole timeline: each key must hold this many floats,
  // since the loops index them all by it and the copy writes the last key whole.
  const size_t count = frameVertices[0].size();
  if (slot.deform.size() != count) {
    // A buffer of another length holds no pose of this mesh to mix from, so the key values are
    // taken in full.
    alpha = 1.f;
    slot.deform.resize(count);
  }
  float* out = slot.deform.data();
  if (time >= frames.back()) {
    const std::vector<float>& last = frameVertices.back();
    if (alpha < 1.f) {
      for (size_t i = 0; i < count; ++i) out[i] += (last[i] - out[i]) * alpha;
    } else {
      std::copy(last.begin(), last.end(), out);
    }
    return;
  }
  int prev;
  float p;
  segment(*this, frames, 1, time, prev, p);
  const std::vector<float>& a = frameVertices[static_cast<size_t>(prev)];
  const std::vector<float>& b = frameVertices[static_cast<size_t>(prev + 1)];
  if (alpha < 1.f) {
    for (size_t i = 0; i < count; ++i) {
      float v = a[i] + (b[i] - a[i]) * p;
      out[i] += (v - out[i]) * alpha;
    }
  } else {
    for (size_t i = 0; i < count; ++i) out[i] = a[i] + (b[i] - a[i]) * p;
  }
}

// ---------------------------------------------------------------- draw order

DrawOrderTimeline::DrawOrderTimeline(int frameCount)
    : Timeline(TimelineType::DrawOrder), frames(static_cast<size_t>(frameCount)),
      drawOrders(static_cast<size_t>(frameCount)) {}

// Rewrites the skeleton's draw order whenever a key lies at or before the time; orders switch
// whole, whatever the alpha.
void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float) const {
  if (frames.empty() || time < frames[0]) return;
  // The upper bound less one is the last key at or before the time. The test above ensures there
  // is one, so the index cannot fall below 0.
  size_t frame = time >= frames.back() ? frames.size() - 1
                                       : static_cast<size_t>(upperBoundFrame(frames, time, 1) - 1);
  std::vector<Slot>& slots = skeleton.getSlots();
  const std::vector<int>& order = drawOrders[frame];
  // An empty list stands for the setup order, which is the order of the slots themselves.
  // Otherwise entry i is the index of the slot drawn at place i, so drawOrder must already have
  // room for them all.
  if (order.empty()) {
    for (size_t i = 0; i < slots.size(); ++i) skeleton.drawOrder[i] = &slots[i];
  } else {
    for (size_t i = 0; i < order.size(); ++i) skeleton.drawOrder[i] = &slots[static_cast<size_t>(order[i])];
  }
}

// ---------------------------------------------------------------- events

EventTimeline::EventTimeline(int frameCount)
    : Timeline(TimelineType::Event), frames(static_cast<size_t>(frameCount)), events(static_cast<size_t>(frameCount)) {}

// Fires the keys after lastTime up to and including time. A key at 0 therefore needs a negative
// lastTime, or a wrap, to fire.
void EventTimeline::apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* fired,
                          float alpha) const {
  if (!fired || frames.empty()) return;
  if (lastTime > time) {
    // A wrap: first the keys after lastTime up to the end, then from the start.
    apply(skeleton, lastTime, FLT_MAX, fired, alpha);
    lastTime = -1.f;
  } else if (lastTime >= frames.back()) {
    return;
  }
  if (time < frames[0]) return;
  // The upper bound skips a key exactly at lastTime, which the previous call fired. With keys at
  // 0, 0.5 and 1, going from 0.5 to 1 starts at index 2 and fires only the last.
  size_t frame = lastTime < frames[0] ? 0 : static_cast<size_t>(upperBoundFrame(frames, lastTime, 1));
  // The list receives pointers into this timeline's own events, so they hold only while the
  // timeline lives and its events are not resized.
  for (; frame < frames.size() && time >= frames[frame]; ++frame) fired->push_back(&events[frame]);
}

// ---------------------------------------------------------------- animation

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : name_(std::move(name)), timelines_(std::move(timelines)), duration_(duration) {
  // By exact class, so that a timeline of another class keeps its own apply.
  for (const auto& timeline : timelines_) {
    // The sorted lists hold bare pointers; timelines_ remains the owner.
    const Timeline* t = timeline.get();
    if (typeid(*t) == typeid(RotateTimeline)) rotates_.push_back(static_cast<const RotateTimeline*>(t));
    else if (typeid(*t) == typeid(TranslateTimeline)) translates_.push_back(static_cast<const TranslateTimeline*>(t));
    else others_.push_back(t);
  }
  // Rotations first, then translations and scales: applyWith counts through this list, and through
  // the hints, in the same order. The result is taken once, so key times must be set before the
  // animation is built.
  for (const RotateTimeline* t : rotates_) keysInOrder_.push_back(keysInOrder(t->frames, 2));
  for (const TranslateTimeline* t : translates_) keysInOrder_.push_back(keysInOrder(t->frames, 3));
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
                      float alpha) const {
  applyWith(skeleton, lastTime, time, loop, events, alpha, nullptr);
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
                      float alpha, std::vector<int>& keyHints) const {
  // The hints belong to the caller, one for each rotation, translation and scale. A list of
  // another size is reset to 0, which forces a first search; one of equal size left by another
  // animation does no harm, as each hint is tested before use.
  if (keyHints.size() != keysInOrder_.size()) keyHints.assign(keysInOrder_.size(), 0);
  applyWith(skeleton, lastTime, time, loop, events, alpha, keyHints.data());
}

// Flattened, so that the bone kinds' bodies and their key and curve look-ups run inline in their loops.
[[gnu::flatten]] void Animation::applyWith(Skeleton& skeleton, float lastTime, float time, bool loop,
                                           std::vector<const Event*>* events, float alpha, int* hints) const {
  // With a duration of 2, moving from 1.9 to 2.1 becomes 1.9 to 0.1, and lastTime above time is
  // how the timelines recognise a wrap. A negative lastTime is kept, so that keys at 0 still fire
  // on the first call. A zero duration is left out because fmod by zero gives NaN.
  if (loop && duration_ != 0.f) {
    time = std::fmod(time, duration_);
    if (lastTime > 0.f) lastTime = std::fmod(lastTime, duration_);
  }
  Bone* bones = skeleton.getBones().data();
  // Runs on through both loops without a reset, since flags and hints for the translations follow
  // those of the rotations.
  size_t k = 0;
  for (const RotateTimeline* timeline : rotates_) {
    // Keys out of order get no hint, because the neighbour test could then accept an index the
    // search would not return.
    applyRotate(*timeline, bones, time, alpha, hints && keysInOrder_[k] ? hints + k : nullptr);
    ++k;
  }
  for (const TranslateTimeline* timeline : translates_) {
    applyTranslate(*timeline, bones, time, alpha, hints && keysInOrder_[k] ? hints + k : nullptr);
    ++k;
  }
  // These go through the virtual apply and alone receive lastTime and the event list, which the
  // bone timelines have no use for.
  for (const Timeline* timeline : others_) timeline->apply(skeleton, lastTime, time, events, alpha);
}

}  // namespace engine::skel
