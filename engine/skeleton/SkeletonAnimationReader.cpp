/*
 * Turns the JSON of one animation into timelines and adds the finished animation to the skeleton
 * data. Names in the JSON are resolved to indices or pointers, so the slots, bones, IK
 * constraints, skins and events must already be in the data. Each section reader appends to a
 * shared AnimationParts, which also tracks the duration. Missing sections and empty key lists are
 * skipped, while an unknown name or an unsupported timeline type stops the read with an error
 * text, and the animation is then not added.
 */
#include "engine/skeleton/SkeletonAnimationReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJsonValues.h"

namespace engine::skel {

using namespace skeleton_json;

namespace {

// Sets how the frame blends towards the next key. Without a "curve", or with an unknown string or
// a shorter array, the frame keeps what the timeline was constructed with.
void readCurve(CurveTimeline& timeline, int frame, const Json& key) {
  const Json* curve = member(key, "curve");
  if (!curve) return;
  if (curve->is_string()) {
    if (curve->get<std::string>() == "stepped") timeline.setStepped(frame);
  } else if (curve->is_array() && curve->size() >= 4) {
    timeline.setCurve(frame, toFloat((*curve)[0]), toFloat((*curve)[1]), toFloat((*curve)[2]), toFloat((*curve)[3]));
  } else if (curve->is_number()) {
    // The next generation: cx1 in "curve", the other three in c2, c3, c4.
    timeline.setCurve(frame, toFloat(*curve), getFloat(key, "c2", 0.f), getFloat(key, "c3", 1.f),
                      getFloat(key, "c4", 1.f));
  }
}

// Anything that is not an array counts as having no keys, so callers skip it and no timeline is
// built.
int keyCount(const Json& keys) { return keys.is_array() ? static_cast<int>(keys.size()) : 0; }

}  // namespace

// The timelines of one animation in reading order, and the time of its last key.
struct SkeletonAnimationReader::AnimationParts {
  std::vector<std::unique_ptr<Timeline>> timelines;
  float duration = 0.f;

  // Takes the timeline; `stride` is the number of values per key in its frames.
  template <class T>
  void add(std::unique_ptr<T> timeline, size_t stride) {
    const std::vector<float>& frames = timeline->frames;
    // Relies on the time being the first value of each key and on keys being in time order, as
    // only the last key is looked at. Three rotate keys with stride 2 make 6 floats, and the last
    // time is at index 4.
    if (frames.size() >= stride) duration = std::max(duration, frames[frames.size() - stride]);
    timelines.push_back(std::move(timeline));
  }
};

// Keeps references to the data and the error string, so both must outlive the reader.
SkeletonAnimationReader::SkeletonAnimationReader(SkeletonData& data, float scale, std::string& error)
    : data_(data), scale_(scale), error_(error) {}

// Returns false so that a caller can record the message and leave in one statement.
bool SkeletonAnimationReader::failed(const std::string& text) {
  error_ = text;
  return false;
}

// The parts are local until every section has been read, so a failure halfway drops the timelines
// collected so far and leaves the animation list as it was.
bool SkeletonAnimationReader::read(const std::string& name, const Json& map) {
  AnimationParts parts;
  if (!readSlotTimelines(map, parts) || !readBoneTimelines(map, parts) || !readIkTimelines(map, parts) ||
      !readDeformTimelines(map, parts)) {
    return false;
  }
  const Json* drawOrder = member(map, "drawOrder");
  // Both spellings are accepted; the second is looked up only when the first is absent.
  if (!drawOrder) drawOrder = member(map, "draworder");
  if (drawOrder && keyCount(*drawOrder) && !readDrawOrderTimeline(name, *drawOrder, parts)) return false;
  if (const Json* events = member(map, "events"); events && keyCount(*events) && !readEventTimeline(*events, parts))
    return false;
  data_.animations.push_back(std::make_unique<Animation>(name, std::move(parts.timelines), parts.duration));
  return true;
}

// An absent section is a success, since an animation need not touch any slot.
bool SkeletonAnimationReader::readSlotTimelines(const Json& map, AnimationParts& parts) {
  const Json* slots = member(map, "slots");
  if (!slots || !slots->is_object()) return true;
  for (auto slotIt = slots->begin(); slotIt != slots->end(); ++slotIt) {
    int slotIndex = data_.findSlotIndex(slotIt.key());
    if (slotIndex < 0) return failed("Slot not found: " + slotIt.key());
    if (!slotIt.value().is_object()) continue;
    for (auto it = slotIt.value().begin(); it != slotIt.value().end(); ++it) {
      const Json& keys = it.value();
      if (it.key() == "attachment") {
        if (keyCount(keys)) readAttachmentTimeline(slotIndex, keys, parts);
      } else if (it.key() == "color") {
        if (keyCount(keys)) readColorTimeline(slotIndex, keys, parts);
      } else {
        return failed("Invalid timeline type for a slot: " + it.key());
      }
    }
  }
  return true;
}

void SkeletonAnimationReader::readAttachmentTimeline(int slotIndex, const Json& keys, AnimationParts& parts) {
  const int count = keyCount(keys);
  auto timeline = std::make_unique<AttachmentTimeline>(count, slotIndex);
  for (int i = 0; i < count; ++i) {
    const Json& key = keys[static_cast<size_t>(i)];
    timeline->frames[static_cast<size_t>(i)] = getFloat(key, "time", 0.f);
    // The name is optional: a key without a string there sets only its time and leaves hasName as
    // constructed.
    if (const std::string* n = getString(key, "name")) {
      timeline->names[static_cast<size_t>(i)] = *n;
      timeline->hasName[static_cast<size_t>(i)] = true;
    }
  }
  parts.add(std::move(timeline), 1);
}

void SkeletonAnimationReader::readColorTimeline(int slotIndex, const Json& keys, AnimationParts& parts) {
  const int count = keyCount(keys);
  auto timeline = std::make_unique<ColorTimeline>(count, slotIndex);
  for (int i = 0; i < count; ++i) {
    const Json& key = keys[static_cast<size_t>(i)];
    timeline->setFrame(i, getFloat(key, "time", 0.f), getColor(key, "color"));
    readCurve(*timeline, i, key);
  }
  // Five values per key: the time and four colour components.
  parts.add(std::move(timeline), 5);
}

bool SkeletonAnimationReader::readBoneTimelines(const Json& map, AnimationParts& parts) {
  const Json* bones = member(map, "bones");
  if (!bones || !bones->is_object()) return true;
  for (auto boneIt = bones->begin(); boneIt != bones->end(); ++boneIt) {
    int boneIndex = data_.findBoneIndex(boneIt.key());
    if (boneIndex < 0) return failed("Bone not found: " + boneIt.key());
    if (!boneIt.value().is_object()) continue;
    for (auto it = boneIt.value().begin(); it != boneIt.value().end(); ++it) {
      const Json& keys = it.value();
      if (it.key() == "rotate") {
        if (keyCount(keys)) readRotateTimeline(boneIndex, keys, parts);
      } else if (it.key() == "translate" || it.key() == "scale") {
        if (keyCount(keys)) readTranslateTimeline(boneIndex, it.key() == "scale", keys, parts);
      } else if (it.key() == "flipX" || it.key() == "flipY" || it.key() == "shear") {
        // Neighbouring generations' bone timelines: this runtime has no flips or shear.
        continue;
      } else {
        // Only the types passed over above are tolerated; any other unknown type fails the whole
        // animation.
        return failed("Invalid timeline type for a bone: " + it.key());
      }
    }
  }
  return true;
}

void SkeletonAnimationReader::readRotateTimeline(int boneIndex, const Json& keys, AnimationParts& parts) {
  const int count = keyCount(keys);
  auto timeline = std::make_unique<RotateTimeline>(count, boneIndex);
  for (int i = 0; i < count; ++i) {
    const Json& key = keys[static_cast<size_t>(i)];
    timeline->setFrame(i, getFloat(key, "time", 0.f), getFloat(key, "angle", 0.f));
    readCurve(*timeline, i, key);
  }
  parts.add(std::move(timeline), 2);
}

void SkeletonAnimationReader::readTranslateTimeline(int boneIndex, bool scale, const Json& keys, AnimationParts& parts) {
  const int count = keyCount(keys);
  auto timeline =
      std::make_unique<TranslateTimeline>(scale ? TimelineType::Scale : TimelineType::Translate, count, boneIndex);
  // A scale key without x or y keeps that axis (1); exporters of this generation write both.
  const float factor = scale ? 1.f : scale_, def = scale ? 1.f : 0.f;
  for (int i = 0; i < count; ++i) {
    const Json& key = keys[static_cast<size_t>(i)];
    timeline->setFrame(i, getFloat(key, "time", 0.f), getFloat(key, "x", def) * factor,
                       getFloat(key, "y", def) * factor);
    readCurve(*timeline, i, key);
  }
  parts.add(std::move(timeline), 3);
}

bool SkeletonAnimationReader::readIkTimelines(const Json& map, AnimationParts& parts) {
  const Json* iks = member(map, "ik");
  if (!iks || !iks->is_object()) return true;
  for (auto it = iks->begin(); it != iks->end(); ++it) {
    const IkConstraintData* ik = data_.findIkConstraint(it.key());
    if (!ik) return failed("IK constraint not found: " + it.key());
    int count = keyCount(it.value());
    if (!count) continue;
    // The timeline refers to its constraint by position, so the pointer found by name is turned
    // back into an index. This relies on the pointer being an element of this same list.
    int ikIndex = 0;
    while (data_.ikConstraints[static_cast<size_t>(ikIndex)].get() != ik) ++ikIndex;
    auto timeline = std::make_unique<IkConstraintTimeline>(count, ikIndex);
    for (int i = 0; i < count; ++i) {
      const Json& key = it.value()[static_cast<size_t>(i)];
      // Without "mix" the constraint works at full strength. A "bendPositive" of 0 gives direction
      // -1, any other value or none gives 1.
      timeline->setFrame(i, getFloat(key, "time", 0.f), getFloat(key, "mix", 1.f),
                         getInt(key, "bendPositive", 1) ? 1 : -1);
      readCurve(*timeline, i, key);
    }
    parts.add(std::move(timeline), 3);
  }
  return true;
}

// Keys are nested by skin, then slot, then attachment name. When "ffd" is present, "deform" is not
// looked at.
bool SkeletonAnimationReader::readDeformTimelines(const Json& map, AnimationParts& parts) {
  const Json* deform = member(map, "ffd");
  if (!deform) deform = member(map, "deform");
  if (!deform || !deform->is_object()) return true;
  for (auto skinIt = deform->begin(); skinIt != deform->end(); ++skinIt) {
    const Skin* skin = data_.findSkin(skinIt.key());
    if (!skin) return failed("Skin not found: " + skinIt.key());
    if (!skinIt.value().is_object()) continue;
    for (auto slotIt = skinIt.value().begin(); slotIt != skinIt.value().end(); ++slotIt) {
      int slotIndex = data_.findSlotIndex(slotIt.key());
      if (slotIndex < 0) return failed("Slot not found: " + slotIt.key());
      if (!slotIt.value().is_object()) continue;
      for (auto it = slotIt.value().begin(); it != slotIt.value().end(); ++it) {
        const Attachment* attachment = skin->getAttachment(slotIndex, it.key());
        // The cast below depends on this check: only meshes have vertices to deform.
        if (!isMesh(attachment)) return failed("Attachment not found: " + it.key());
        if (keyCount(it.value()))
          readDeformTimeline(slotIndex, static_cast<const MeshAttachment*>(attachment), it.value(), parts);
      }
    }
  }
  return true;
}

// Expands each key to a full array of the mesh's deform length. For a weighted mesh it holds
// offsets; for an unweighted one it holds final positions, that is, the mesh's own vertices plus
// the offsets.
void SkeletonAnimationReader::readDeformTimeline(int slotIndex, const MeshAttachment* mesh, const Json& keys, AnimationParts& parts) {
  const int count = keyCount(keys);
  const bool weighted = mesh->isWeighted();
  const size_t length = static_cast<size_t>(mesh->getDeformLength());
  auto timeline = std::make_unique<DeformTimeline>(count, slotIndex, mesh);
  for (int i = 0; i < count; ++i) {
    const Json& key = keys[static_cast<size_t>(i)];
    timeline->frames[static_cast<size_t>(i)] = getFloat(key, "time", 0.f);
    std::vector<float>& out = timeline->frameVertices[static_cast<size_t>(i)];
    const Json* keyVertices = member(key, "vertices");
    if (!keyVertices) {
      // A key without vertices means no deformation, which is all zeros for a weighted mesh and
      // the mesh's own vertices otherwise.
      out = weighted ? std::vector<float>(length, 0.f) : mesh->vertices;
    } else {
      out.assign(length, 0.f);
      std::vector<float> values = getFloats(key, "vertices", scale_);
      // The file stores only a run of changed values and where it begins. With length 6, offset 2
      // and values 3 and 4, the array is 0, 0, 3, 4, 0, 0. A negative offset counts as 0, and
      // values past the end are dropped.
      size_t start = static_cast<size_t>(std::max(0, getInt(key, "offset", 0)));
      for (size_t v = 0; v < values.size() && start + v < length; ++v) out[start + v] = values[v];
      if (!weighted)
        for (size_t v = 0; v < length; ++v) out[v] += mesh->vertices[v];
    }
    readCurve(*timeline, i, key);
  }
  parts.add(std::move(timeline), 1);
}

// Rebuilds the full order of each key from the few slots that move. With four slots and slot 0 at
// offset 2, slot 0 takes place 2, slots 1, 2 and 3 fill the rest, and the order is 1, 2, 0, 3.
bool SkeletonAnimationReader::readDrawOrderTimeline(const std::string& name, const Json& keys, AnimationParts& parts) {
  const int count = keyCount(keys);
  auto timeline = std::make_unique<DrawOrderTimeline>(count);
  const int slotCount = static_cast<int>(data_.slots.size());
  for (int i = 0; i < count; ++i) {
    const Json& key = keys[static_cast<size_t>(i)];
    timeline->frames[static_cast<size_t>(i)] = getFloat(key, "time", 0.f);
    const Json* offsets = member(key, "offsets");
    // Such a key keeps its order entry as constructed. An empty array does go through the steps
    // below and yields the setup order.
    if (!offsets || !offsets->is_array()) continue;
    std::vector<int> order(static_cast<size_t>(slotCount), -1), unchanged;
    int original = 0;
    for (const Json& entry : *offsets) {
      std::string slotName = getString(entry, "slot", "");
      int slotIndex = data_.findSlotIndex(slotName);
      if (slotIndex < 0) return failed("Slot not found: " + slotName);
      // Offsets must list slots in setup order and land on free places inside the order.
      if (slotIndex < original) return failed("Invalid draw order: " + name);
      while (original != slotIndex) unchanged.push_back(original++);
      // The offset counts from the slot's setup position. The sum is made in a wider type so that
      // a huge offset cannot overflow before the range check.
      long long place = static_cast<long long>(original) + getInt(entry, "offset", 0);
      if (place < 0 || place >= slotCount || order[static_cast<size_t>(place)] != -1)
        return failed("Invalid draw order: " + name);
      order[static_cast<size_t>(place)] = original++;
    }
    while (original < slotCount) unchanged.push_back(original++);
    // Free places are filled from the end with the unmoved slots, which keeps their relative
    // order. Every slot is either placed or in unchanged, so the list runs out exactly when the
    // places do.
    for (int k = slotCount - 1; k >= 0; --k) {
      if (order[static_cast<size_t>(k)] == -1) {
        order[static_cast<size_t>(k)] = unchanged.back();
        unchanged.pop_back();
      }
    }
    timeline->drawOrders[static_cast<size_t>(i)] = std::move(order);
  }
  parts.add(std::move(timeline), 1);
  return true;
}

// Each key names an event defined in the data; values the key leaves out come from that
// definition.
bool SkeletonAnimationReader::readEventTimeline(const Json& keys, AnimationParts& parts) {
  const int count = keyCount(keys);
  auto timeline = std::make_unique<EventTimeline>(count);
  for (int i = 0; i < count; ++i) {
    const Json& key = keys[static_cast<size_t>(i)];
    std::string eventName = getString(key, "name", "");
    const EventData* eventData = data_.findEvent(eventName);
    if (!eventData) return failed("Event not found: " + eventName);
    Event& event = timeline->events[static_cast<size_t>(i)];
    event.data = eventData;
    event.time = getFloat(key, "time", 0.f);
    event.intValue = getInt(key, "int", eventData->intValue);
    event.floatValue = getFloat(key, "float", eventData->floatValue);
    // The text and its flag are taken together from one source, so the key's string replaces the
    // definition's even when it is empty.
    if (const std::string* s = getString(key, "string")) {
      event.stringValue = *s;
      event.hasString = true;
    } else {
      event.stringValue = eventData->stringValue;
      event.hasString = eventData->hasString;
    }
    // The time is stored twice, in the event and in the frames, and add reads the duration from
    // the frames.
    timeline->frames[static_cast<size_t>(i)] = event.time;
  }
  parts.add(std::move(timeline), 1);
  return true;
}

}  // namespace engine::skel
