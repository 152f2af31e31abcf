/*
 * Joins the engine's skeleton animation and the framework's touch mixin in one node, with queries
 * for tracks, bones, slots and hit rectangles on top. The ways to create a node differ in who
 * keeps the skeleton data alive: a retained cache holder, the node itself or an outside owner, and
 * copies are made by the same distinction. Playback looks a name up in the data before touching a
 * track. Direction and pausing share the node's single time scale, so playing, reversing and
 * resuming affect one another. Start events feed a per-track record of names that outlasts the
 * entries.
 */
#include "document/VoSkeletonAnimation.h"

#include <cmath>
#include <cstring>

#include "document/VoSkeletonData.h"
#include "document/VoSkeletonDataCache.h"
#include "engine/core/Touch.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
namespace skel = engine::skel;

namespace {

// Null for a missing slot, an empty slot or an attachment of another kind. The type test has to
// come before the cast, which checks nothing itself.
const skel::RegionAttachment* regionOf(const skel::Slot* slot) {
  if (!slot) return nullptr;
  const skel::Attachment* attachment = slot->getAttachment();
  if (!attachment || attachment->getType() != skel::AttachmentType::Region) return nullptr;
  return static_cast<const skel::RegionAttachment*>(attachment);
}

}  // namespace

// ---------------------------------------------------------------- creation

VoSkeletonAnimation* VoSkeletonAnimation::createWithData(const skel::SkeletonData* data) {
  return engine::createAutoreleasedWith<VoSkeletonAnimation>(
      [data](VoSkeletonAnimation* node) { return node->initWithRuntimeData(data); });
}

VoSkeletonAnimation* VoSkeletonAnimation::createWithData(VoSkeletonData* holder) {
  return engine::createAutoreleasedWith<VoSkeletonAnimation>(
      [holder](VoSkeletonAnimation* node) { return node->initWithHolder(holder); });
}

VoSkeletonAnimation* VoSkeletonAnimation::createWithFile(const std::string& jsonFile, skel::Atlas* atlas,
                                                         float scale) {
  return engine::createAutoreleasedWith<VoSkeletonAnimation>(
      [&](VoSkeletonAnimation* node) { return node->initWithAtlas(jsonFile, atlas, scale); });
}

VoSkeletonAnimation* VoSkeletonAnimation::createWithFile(const std::string& jsonFile,
                                                         const std::string& atlasFile, float) {
  VoSkeletonData* holder = VoSkeletonDataCache::getInstance()->addSkeletonData(jsonFile.c_str(), atlasFile.c_str());
  return holder ? createWithData(holder) : nullptr;
}

// The scale is handed on, but the overload that takes two file names ignores it.
VoSkeletonAnimation* VoSkeletonAnimation::createWithFile(const std::string& name, float scale) {
  return createWithFile(name + ".json", name + ".atlas", scale);
}

VoSkeletonAnimation::VoSkeletonAnimation() {
  setVoInstanceType(3);
  // Children (a bite mark, a label) follow the character's fades and tints.
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
}

VoSkeletonAnimation::~VoSkeletonAnimation() {
  // The replacement images come off the slots while the data they were placed on is still held.
  disposeSlotTextures();
  // The engine part still holds a pose on the holder's data, but nothing of it reads the data
  // while it goes, so the holder may go first.
  holder_ = nullptr;
}

bool VoSkeletonAnimation::initWithRuntimeData(const skel::SkeletonData* data) { return initWithData(data, false); }

// The holder is retained only after the data was accepted, so a failed init leaves holder_ empty.
// Later holder_ also tells createOnTheSameData that the data is shared.
bool VoSkeletonAnimation::initWithHolder(VoSkeletonData* holder) {
  if (!holder || !initWithData(holder->getSkeletonData(), false)) return false;
  holder_ = holder;
  return true;
}

bool VoSkeletonAnimation::initWithAtlas(const std::string& jsonFile, skel::Atlas* atlas, float scale) {
  return initWithJsonFile(jsonFile, atlas, scale);
}

// The names are recorded only once both files have loaded. createOnTheSameData needs them to find
// the same pair in the cache when this node owns its data.
bool VoSkeletonAnimation::initWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale) {
  if (!initWithJsonFile(jsonFile, atlasFile, scale)) return false;
  skeletonDataFile_ = jsonFile;
  atlasFile_ = atlasFile;
  return true;
}

// ---------------------------------------------------------------- playback

skel::TrackEntry* VoSkeletonAnimation::playAnimation(const char* name, bool loop, int track) {
  // Undoes the backwards direction left by playAnimationReverse: -1 becomes 1. It happens before
  // the name is checked, so an unknown name turns the direction too. A scale of 0 stays 0, and a
  // paused node stays paused.
  if (getTimeScale() < 0.f) setTimeScale(std::fabs(getTimeScale()));
  if (!name || !getAnimation(name)) return nullptr;
  return setAnimation(track, name, loop);
}

// Unlike playAnimation, this leaves the node's time scale as it is, so a queued animation runs in
// whatever direction the node already has.
skel::TrackEntry* VoSkeletonAnimation::addAnimation(const char* name, bool loop, int track, float delay) {
  if (!name || !getAnimation(name)) return nullptr;
  return SkeletonAnimation::addAnimation(track, name, loop, delay);
}

void VoSkeletonAnimation::stopAnimation(int track) { clearTrack(track); }

void VoSkeletonAnimation::stopAllAnimation() { clearTracks(); }

// Starts the animation normally, jumps to just before its end with one large update, then turns
// the node's time scale negative. For a 2 s animation the jump is 1.99 s, or 19999.99 s when
// looping.
skel::TrackEntry* VoSkeletonAnimation::playAnimationReverse(const char* name, bool loop) {
  skel::TrackEntry* entry = playAnimation(name, loop, 0);
  if (!entry) return nullptr;
  const float duration = entry->animation->getDuration();
  // The jump must run at normal speed: playAnimation keeps a scale of 0 from pauseAllAnimation,
  // and with it the entry would not move towards its end.
  setTimeScale(1.f);
  // A looping entry runs far into its loops so that going backwards never passes time 0.
  update(loop ? duration * 10000.f - 0.01f : duration - 0.01f);
  setTimeScale(-1.f);
  return entry;
}

const skel::Animation* VoSkeletonAnimation::getAnimation(const char* name) const {
  const skel::SkeletonData* data = getSkeletonData();
  return data && name ? data->findAnimation(name) : nullptr;
}

const skel::EventData* VoSkeletonAnimation::getEvent(const char* name) const {
  const skel::SkeletonData* data = getSkeletonData();
  return data && name ? data->findEvent(name) : nullptr;
}

// Searches timelines in their stored order and keys in order within each, so the result is the
// first match found, not necessarily the earliest time across several event timelines. The index
// counts timelines of every type; one that names another type of timeline gives -1.
float VoSkeletonAnimation::getAnimationEventTime(const char* animationName, const char* eventName, const char* text,
                                                 int index) const {
  const skel::Animation* animation = getAnimation(animationName);
  if (!animation || !eventName) return -1.f;
  const auto& timelines = animation->getTimelines();
  // With 3 timelines, -1 searches 0 to 2 and 1 searches only that one, while -2 and 3 are refused.
  // Past this test the index is a valid position.
  if (index < -1 || index >= static_cast<int>(timelines.size())) return -1.f;
  const size_t first = index == -1 ? 0 : static_cast<size_t>(index);
  const size_t last = index == -1 ? timelines.size() : first + 1;
  for (size_t t = first; t < last; ++t) {
    if (timelines[t]->getType() != skel::TimelineType::Event) continue;
    const auto* timeline = static_cast<const skel::EventTimeline*>(timelines[t].get());
    // Event k fires at frame time k, so the loop stops at the shorter of the two arrays.
    for (size_t k = 0; k < timeline->events.size() && k < timeline->frames.size(); ++k) {
      const skel::Event& key = timeline->events[k];
      if (!key.data || key.data->name != eventName) continue;
      // A null text accepts any key of the event; with a text given, a key that carries no string
      // does not match.
      if (text && (!key.getString() || std::strcmp(key.getString(), text) != 0)) continue;
      return timeline->frames[k];
    }
  }
  return -1.f;
}

const char* VoSkeletonAnimation::getPlayingAnimationName(int track) const {
  skel::TrackEntry* entry = getCurrent(track);
  return entry && entry->animation ? entry->animation->getName().c_str() : "";
}

const char* VoSkeletonAnimation::getAnimationName(int track) const {
  auto found = startedAnimations_.find(track);
  return found == startedAnimations_.end() ? "" : found->second;
}

// Compares the entry's running time with one length of the animation. A 2 s animation reversed
// without looping starts at 1.99 and so counts as not completed, while a looping one starts far
// beyond 2 and counts as completed.
bool VoSkeletonAnimation::isSkeletonAniCompleted(int track) const {
  skel::TrackEntry* entry = getCurrent(track);
  if (!entry || !entry->animation) return true;
  return entry->time >= entry->animation->getDuration();
}

bool VoSkeletonAnimation::isAnimationLoop(int track) const {
  if (track >= getTrackCount()) return false;
  skel::TrackEntry* entry = getCurrent(track);
  return entry && entry->loop;
}

// Sets one direction only; the way back needs its own call. A null name is ignored, which also
// lets the list overload pass over null entries.
void VoSkeletonAnimation::setAnimationMix(const char* from, const char* to, float duration, int) {
  if (from && to) setMix(from, to, duration);
}

// Three names give six calls, both directions of each pair. Positions are compared, not names, so
// a name listed twice also gets a mix with itself. A count of 0 or less does nothing.
void VoSkeletonAnimation::setAnimationMix(const char* const* names, int count, float duration, int unused) {
  if (!names) return;
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j)
      if (i != j) setAnimationMix(names[i], names[j], duration, unused);
}

void VoSkeletonAnimation::pauseAllAnimation() { setTimeScale(0.f); }

// Overwrites the whole scale, direction included: a node that was playing backwards goes on
// forwards at the default 1 and needs -1 to continue in reverse.
void VoSkeletonAnimation::resumeAllAnimation(float timeScale) { setTimeScale(timeScale); }

// Stops this entry alone through its own time scale; the node's scale and the other tracks are
// untouched.
void VoSkeletonAnimation::pauseAnimation(skel::TrackEntry* entry) {
  if (entry) entry->timeScale = 0.f;
}

void VoSkeletonAnimation::resumeAnimation(skel::TrackEntry* entry, float timeScale) {
  if (entry) entry->timeScale = timeScale;
}

void VoSkeletonAnimation::seekAnimation(skel::TrackEntry* entry, float time) {
  if (entry) entry->time = time;
}

void VoSkeletonAnimation::onAnimationStateEvent(int trackIndex, skel::EventType type, const skel::Event* event,
                                                int loopCount) {
  SkeletonAnimation::onAnimationStateEvent(trackIndex, type, event, loopCount);
  // Other events leave the record alone, which is why getAnimationName still answers after a track
  // was cleared.
  if (type != skel::EventType::Start) return;
  // A start listener may already have replaced the entry: record what is current now.
  skel::TrackEntry* entry = getCurrent(trackIndex);
  // Stores a pointer to the name, not a copy, so it is good only while the skeleton data lives.
  if (entry && entry->animation) startedAnimations_[trackIndex] = entry->animation->getName().c_str();
}

// ---------------------------------------------------------------- bones and slots

Vec2 VoSkeletonAnimation::rootWorldPosition() const {
  const skel::Bone* root = findBone("root");
  return root ? Vec2(root->worldX, root->worldY) : Vec2::ZERO;
}

// The root bone's world position is added to the bone's own: a root at (5, 0) and a bone at (20,
// 30) give (25, 30).
Vec2 VoSkeletonAnimation::getBonePosition(const skel::Bone* bone) const {
  if (!bone) return Vec2::ZERO;
  return rootWorldPosition() + Vec2(bone->worldX, bone->worldY);
}

Vec2 VoSkeletonAnimation::getBonePosition(const char* name) const {
  return name ? getBonePosition(findBone(name)) : Vec2::ZERO;
}

// An unknown name converts (0, 0), so the answer is the node's own origin in the world, not the
// world's (0, 0).
Vec2 VoSkeletonAnimation::getBoneWorldPosition(const char* name) const {
  return convertToWorldSpace(getBonePosition(name));
}

// A slot's position is that of its bone; the offset of the attachment within the slot is not
// counted.
Vec2 VoSkeletonAnimation::getSlotPosition(const skel::Slot* slot) const {
  return slot ? getBonePosition(&slot->bone) : Vec2::ZERO;
}

Vec2 VoSkeletonAnimation::getSlotPosition(const char* name) const {
  return name ? getSlotPosition(findSlot(name)) : Vec2::ZERO;
}

Vec2 VoSkeletonAnimation::getSlotWorldPosition(const char* name) const {
  return convertToWorldSpace(getSlotPosition(name));
}

bool VoSkeletonAnimation::getSlotAnchorPoint(const skel::Slot* slot, Vec2& anchor) const {
  const skel::RegionAttachment* region = regionOf(slot);
  if (!region) return false;
  const float a = static_cast<float>(region->rotation * 0.017453292222222222);
  const float w = region->width * region->scaleX, h = region->height * region->scaleY;
  // A region of no size has no inside to place the bone origin in.
  if (w == 0.f || h == 0.f) return false;
  const float c = std::cos(a), s = std::sin(a);
  // The region's centre lies at (x, y) from the bone, turned by its rotation. Turning (-x, -y)
  // back by that angle gives the bone origin in the region's own axes; dividing by the size and
  // adding 0.5 counts it from the corner. Unrotated, a 100 by 50 region at (20, -10) gives (0.3,
  // 0.7).
  anchor.x = (-region->x * c - region->y * s) / w + 0.5f;
  anchor.y = (region->x * s - region->y * c) / h + 0.5f;
  return true;
}

// Gives (0, 0) on failure, which can also be a real anchor; the overload returning bool tells the
// two apart.
Vec2 VoSkeletonAnimation::getSlotAnchorPoint(const char* name) const {
  Vec2 anchor = Vec2::ZERO;
  if (name) getSlotAnchorPoint(findSlot(name), anchor);
  return anchor;
}

bool VoSkeletonAnimation::getSlotInfo(const skel::Slot* slot, Vec2& anchor, Vec2& position, Size& size,
                                      float& rotation) const {
  const skel::RegionAttachment* region = regionOf(slot);
  if (!region) return false;
  // The result is not checked: a region of zero size still returns true, with the anchor as the
  // caller left it.
  getSlotAnchorPoint(slot, anchor);
  size = Size(region->width, region->height);
  // Adds the node's position without applying its scale or rotation to the slot's offset.
  position = getPosition() + getSlotPosition(slot);
  rotation = slot->bone.rotation;
  return true;
}

bool VoSkeletonAnimation::getSlotInfo(const char* name, Vec2& anchor, Vec2& position, Size& size,
                                      float& rotation) const {
  return name && getSlotInfo(findSlot(name), anchor, position, size, rotation);
}

// A size of 100 by 40 with the anchor at (0.5, 0.5) gives a rectangle from (-50, -20). The anchor
// is read once, so call this again after changing it.
void VoSkeletonAnimation::setTouchAbleSize(const Size& size) {
  const Vec2& anchor = getAnchorPoint();
  setCustomizeTouchRect(Rect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height), true);
}

// ---------------------------------------------------------------- mixin

void VoSkeletonAnimation::loadSpriteTexture(bool) {}
void VoSkeletonAnimation::unloadSpriteTexture() {}
void VoSkeletonAnimation::loadSpriteTextureAddSuffix(const char*, const char*, bool) {}
void VoSkeletonAnimation::loadSpriteTextureRemoveSuffix(const char*, bool) {}

// Turns the engine's box in the parent back into node space. Under a negative scale the box's far
// edge becomes the near one, so that edge is taken before negating. With position 100, scale -2
// and a box from 80 to 140, the edge 140 becomes 40, then -40, then -20, and the width 60 becomes
// 30.
Rect VoSkeletonAnimation::contentRectInNode() const {
  // The base must be named here: this class's own getBoundingBox calls back into this function
  // when the node is rotated.
  Rect box = SkeletonAnimation::getBoundingBox();
  const float sx = getScaleX(), sy = getScaleY();
  if (sx < 0.f) box.origin.x += box.size.width;
  if (sy < 0.f) box.origin.y += box.size.height;
  box.origin = box.origin - getPosition();
  if (sx < 0.f) box.origin.x = -box.origin.x;
  if (sy < 0.f) box.origin.y = -box.origin.y;
  // A node scaled to nothing keeps its box unscaled rather than dividing by zero.
  if (sx != 0.f) {
    box.origin.x /= std::fabs(sx);
    box.size.width /= std::fabs(sx);
  }
  if (sy != 0.f) {
    box.origin.y /= std::fabs(sy);
    box.size.height /= std::fabs(sy);
  }
  return box;
}

Rect VoSkeletonAnimation::getContentRectInNode() { return contentRectInNode(); }

Rect VoSkeletonAnimation::getBoundingBox() const {
  // The node's transform puts scale and position in again, which is why the rectangle passed to it
  // must be free of both.
  if (getRotationSkewX() != 0.f) return getNodeToParentAffineTransform().applyRect(contentRectInNode());
  return SkeletonAnimation::getBoundingBox();
}

Size VoSkeletonAnimation::getContentScaleSize() { return getBoundingBox().size; }

// The box is already in the parent's space, so the parent's transform is the one to apply. Without
// a parent it is returned unconverted.
Rect VoSkeletonAnimation::getContentRectInWorld() {
  engine::Node* parent = getParent();
  return parent ? parent->getNodeToWorldAffineTransform().applyRect(getBoundingBox()) : getBoundingBox();
}

bool VoSkeletonAnimation::containsTouchLocation(engine::Touch* touch) {
  // The mixin's test: the custom rectangle when set, else the content rectangle in node space.
  return VoBase::containsTouchLocation(touch);
}

void VoSkeletonAnimation::copyLookTo(VoSkeletonAnimation* copy) const {
  copy->setOpacity(getOpacity());
  copy->setColor(getColor());
}

VoSkeletonAnimation* VoSkeletonAnimation::createOnTheSameData() {
  // A copy holds its reference on shared data like any other node of it, so that removing
  // unused data cannot free what the copy draws.
  if (holder_) return createWithData(holder_);
  // Data this node owns dies with it: the copy takes the cache's instead, which also spares
  // reading the files a second time.
  if (isOwnsSkeletonData()) return createWithFile(skeletonDataFile_, atlasFile_, 1.f);
  // The data is only borrowed, so the copy borrows it as well and its owner must outlive both
  // nodes.
  return createWithData(getSkeletonData());
}

VoBase* VoSkeletonAnimation::clone(bool copyEvents, bool clonePlainChildren) {
  VoSkeletonAnimation* copy = createOnTheSameData();
  if (!copy) return nullptr;
  // A copy made through the cache keeps its file names empty, like every cached node.
  if (holder_ || !isOwnsSkeletonData()) {
    copy->skeletonDataFile_ = skeletonDataFile_;
    copy->atlasFile_ = atlasFile_;
  }
  copyProperties(this, copy, copyEvents);
  copyLookTo(copy);
  cloneSubNodes(this, copy, copyEvents, clonePlainChildren);
  return copy;
}

VoSkeletonAnimation* VoSkeletonAnimation::cloneWithSkeletonData(bool copyProperties, bool copyEvents) {
  VoSkeletonAnimation* copy = createOnTheSameData();
  if (!copy) return nullptr;
  // Unlike clone, this records the names in every case, also on a copy made through the cache.
  copy->skeletonDataFile_ = skeletonDataFile_;
  copy->atlasFile_ = atlasFile_;
  if (copyProperties) {
    // The class name is required: the bool parameter copyProperties hides the function of that
    // name.
    VoBase::copyProperties(this, copy, copyEvents);
    copyLookTo(copy);
  }
  return copy;
}

// ---------------------------------------------------------------- node

void VoSkeletonAnimation::onEnter() {
  // Both bases need to hear of entering and leaving; the mixin's step comes before the engine's in
  // onEnter and onExit alike.
  doOnEnter();
  SkeletonAnimation::onEnter();
}

void VoSkeletonAnimation::onExit() {
  doOnExit();
  SkeletonAnimation::onExit();
}

void VoSkeletonAnimation::update(float dt) {
  SkeletonAnimation::update(dt);
  // Runs after the engine's step so that bound nodes follow this frame's pose, not the last one.
  // It gets dt as passed in, without the node's time scale applied here.
  updateSlots(dt);
}
