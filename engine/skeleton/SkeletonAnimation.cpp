/*
 * Takes or loads skeleton data, plays animations on one pose of it and hands the posed triangles
 * to the renderer. The init overloads end in setUp, which builds the pose and the animation state;
 * until it has succeeded both are null, and the forwarding methods return null, zero or false, or
 * do nothing. Each update advances the clocks, lets the state write the local pose and then
 * recomputes the world transforms, which draw and getBoundingBox read. State events pass through
 * onAnimationStateEvent to the node's listeners, while listeners for a single entry are chained on
 * the entry itself.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cfloat>

#include "engine/platform/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonTextureGlue.h"

namespace engine {

SkeletonAnimation* SkeletonAnimation::createWithData(const skel::SkeletonData* data, bool ownsData) {
  return createAutoreleasedWith<SkeletonAnimation>(
      [&](SkeletonAnimation* node) { return node->initWithData(data, ownsData); });
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, skel::Atlas* atlas, float scale) {
  return createAutoreleasedWith<SkeletonAnimation>(
      [&](SkeletonAnimation* node) { return node->initWithJsonFile(jsonFile, atlas, scale); });
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
  return createAutoreleasedWith<SkeletonAnimation>(
      [&](SkeletonAnimation* node) { return node->initWithJsonFile(jsonFile, atlasFile, scale); });
}

SkeletonAnimation::SkeletonAnimation() = default;

// This body runs before the members are destroyed, so the node's listeners and the skeleton still
// exist if an event arrives during the reset. A virtual call made from here resolves to this
// class's onAnimationStateEvent, so an override in a subclass is no longer reached.
SkeletonAnimation::~SkeletonAnimation() {
  // Entries may call back into the node while they go; drop the state first.
  state_.reset();
}

// Builds the parts in the order they depend on each other: the pose, the mix durations, then the
// state constructed from them. Null data or a failed Node::init returns false before the data and
// pose members are touched.
bool SkeletonAnimation::setUp(const skel::SkeletonData* data, bool ownsData) {
  if (!data || !Node::init()) return false;
  data_ = data;
  ownsData_ = ownsData;
  // Filled only when the node has to delete the data; data_ points to it in both cases, so other
  // code need not ask who owns it.
  if (ownsData) ownedData_.reset(data);
  skeleton_ = std::make_unique<skel::Skeleton>(*data);
  // Data read on a worker thread may still lack its page textures: they come at the first draw.
  geometry_.setPageResolver(&skel::loadPageTexture);
  stateData_ = std::make_unique<skel::AnimationStateData>(*data);
  state_ = std::make_unique<skel::AnimationState>(*stateData_);
  // The lambda holds a plain pointer to the node, so the state must not outlive it. Going through
  // the virtual method lets a subclass see the events of all tracks.
  state_->setListener([this](skel::AnimationState&, int track, skel::EventType type, const skel::Event* event,
                             int loops) { onAnimationStateEvent(track, type, event, loops); });
  return true;
}

bool SkeletonAnimation::initWithData(const skel::SkeletonData* data, bool ownsData) {
  if (!data) {
    logPrint(LogPriority::WARN, "skeleton", "skeleton node without skeleton data");
    return false;
  }
  return setUp(data, ownsData);
}

bool SkeletonAnimation::initWithJsonFile(const std::string& jsonFile, skel::Atlas* atlas, float scale) {
  if (!atlas) {
    logPrint(LogPriority::WARN, "skeleton", "skeleton %s without an atlas", jsonFile.c_str());
    return false;
  }
  skel::SkeletonJson json(*atlas);
  // The scale has to be set before the read, because lengths are converted while the file is being
  // read.
  json.setScale(scale);
  std::unique_ptr<skel::SkeletonData> data = json.readSkeletonDataFile(jsonFile);
  if (!data) {
    logPrint(LogPriority::WARN, "skeleton", "skeleton not read: %s: %s", jsonFile.c_str(), json.getError().c_str());
    return false;
  }
  return setUp(data.release(), true);
}

bool SkeletonAnimation::initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
  skel::PageTextureLoader loader = skel::textureCachePageLoader();
  // Kept in a member and not in a local, since the atlas must live as long as the skeleton data
  // read against it. The overload that takes an atlas pointer then does the rest.
  ownAtlas_ = skel::Atlas::createFromFile(atlasFile, &loader);
  if (!ownAtlas_) return false;
  return initWithJsonFile(jsonFile, ownAtlas_.get(), scale);
}

// ---------------------------------------------------------------- playback

skel::TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
  return state_ ? state_->setAnimation(trackIndex, name, loop) : nullptr;
}

skel::TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
  return state_ ? state_->addAnimation(trackIndex, name, loop, delay) : nullptr;
}

skel::TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
  return state_ ? state_->getCurrent(trackIndex) : nullptr;
}

void SkeletonAnimation::clearTrack(int trackIndex) {
  if (state_) state_->clearTrack(trackIndex);
}

void SkeletonAnimation::clearTracks() {
  if (state_) state_->clearTracks();
}

int SkeletonAnimation::getTrackCount() const { return state_ ? state_->getTrackCount() : 0; }

void SkeletonAnimation::setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration) {
  if (stateData_) stateData_->setMix(fromAnimation, toAnimation, duration);
}

// Sends each event to the one listener of its kind. Only Complete passes on the loop count and
// only Event passes on the event; an unset listener is skipped.
void SkeletonAnimation::onAnimationStateEvent(int trackIndex, skel::EventType type, const skel::Event* event,
                                              int loopCount) {
  // Copies, since a listener may set a new one of its kind while it runs.
  switch (type) {
    case skel::EventType::Start:
      if (auto copy = startListener_) copy(trackIndex);
      break;
    case skel::EventType::End:
      if (auto copy = endListener_) copy(trackIndex);
      break;
    case skel::EventType::Complete:
      if (auto copy = completeListener_) copy(trackIndex, loopCount);
      break;
    case skel::EventType::Event:
      if (auto copy = eventListener_) copy(trackIndex, event);
      break;
  }
}

// Wraps the entry's present listener in a new one that calls the old one first and then fn. Calls
// therefore add up: after two calls on one entry, both functions run, in the order they were
// added.
void SkeletonAnimation::addEntryListener(skel::TrackEntry* entry,
                                         std::function<void(int, skel::EventType, const skel::Event*, int)> fn) {
  if (!entry) return;
  skel::AnimationListener previous = entry->listener;
  // With no listener to wrap, the chain starts with onTrackEntryEvent, so that hook runs once per
  // event however many functions are added later.
  if (!previous) {
    previous = [this](skel::AnimationState&, int track, skel::EventType type, const skel::Event* event, int loops) {
      onTrackEntryEvent(track, type, event, loops);
    };
  }
  entry->listener = [previous, fn](skel::AnimationState& state, int track, skel::EventType type,
                                   const skel::Event* event, int loops) {
    previous(state, track, type, event, loops);
    fn(track, type, event, loops);
  };
}

void SkeletonAnimation::setTrackStartListener(skel::TrackEntry* entry, StartListener listener) {
  // The chained function receives every kind of event, so it filters for its own. An empty
  // listener is accepted and simply never called.
  addEntryListener(entry, [listener](int track, skel::EventType type, const skel::Event*, int) {
    if (type == skel::EventType::Start && listener) listener(track);
  });
}

void SkeletonAnimation::setTrackCompleteListener(skel::TrackEntry* entry, CompleteListener listener) {
  addEntryListener(entry, [listener](int track, skel::EventType type, const skel::Event*, int loops) {
    if (type == skel::EventType::Complete && listener) listener(track, loops);
  });
}

// ---------------------------------------------------------------- skeleton

skel::Bone* SkeletonAnimation::findBone(const std::string& name) const {
  return skeleton_ ? skeleton_->findBone(name) : nullptr;
}

skel::Slot* SkeletonAnimation::findSlot(const std::string& name) const {
  return skeleton_ ? skeleton_->findSlot(name) : nullptr;
}

bool SkeletonAnimation::setSkin(const std::string& skinName) {
  if (!skeleton_) return false;
  if (skinName.empty()) {
    skeleton_->setSkin(nullptr);
    return true;
  }
  return skeleton_->setSkinByName(skinName);
}

const skel::Attachment* SkeletonAnimation::getAttachment(const std::string& slotName,
                                                         const std::string& attachmentName) const {
  return skeleton_ ? skeleton_->getAttachment(slotName, attachmentName) : nullptr;
}

bool SkeletonAnimation::setAttachment(const std::string& slotName, const char* attachmentName) {
  return skeleton_ && skeleton_->setAttachment(slotName, attachmentName);
}

void SkeletonAnimation::setToSetupPose() {
  if (skeleton_) skeleton_->setToSetupPose();
}

void SkeletonAnimation::setBonesToSetupPose() {
  if (skeleton_) skeleton_->setBonesToSetupPose();
}

void SkeletonAnimation::setSlotsToSetupPose() {
  if (skeleton_) skeleton_->setSlotsToSetupPose();
}

void SkeletonAnimation::updateWorldTransform() {
  if (skeleton_) skeleton_->updateWorldTransform();
}

// ---------------------------------------------------------------- node

void SkeletonAnimation::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void SkeletonAnimation::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

void SkeletonAnimation::update(float dt) {
  // This check covers state_ as well, since setUp creates the two together.
  if (!skeleton_) return;
  const float delta = dt * timeScale_;
  skeleton_->update(delta);
  state_->update(delta);
  state_->apply(*skeleton_);
  skeleton_->updateWorldTransform();
}

const skel::SkeletonGeometry& SkeletonAnimation::buildGeometry() {
  // Colour and opacity bytes become factors from 0 to 1, for example 51 becomes 0.2.
  Color4F tint(displayedColor_.r / 255.f, displayedColor_.g / 255.f, displayedColor_.b / 255.f,
               displayedOpacity_ / 255.f);
  if (skeleton_) geometry_.build(*skeleton_, tint);
  return geometry_;
}

void SkeletonAnimation::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
  if (!renderer || !skeleton_) return;
  buildGeometry();
  if (geometry_.getBatches().empty()) return;
  // The first draw of a new render starts again at the first stored command, reusing its buffers.
  // Further draws in the same render take the next one, because the renderer still holds pointers
  // to the earlier ones.
  if (renderer->getRenderCount() != commandsRenderCount_) {
    commandsRenderCount_ = renderer->getRenderCount();
    commandsUsed_ = 0;
  }
  // Growing a deque at its end does not move the existing elements, so command pointers already
  // given to the renderer stay valid.
  if (commandsUsed_ == commands_.size()) commands_.emplace_back();
  DrawCommand& draw = commands_[commandsUsed_++];
  // Copied: a second draw in the same render rebuilds the geometry before the renderer reads it.
  draw.vertices.assign(geometry_.getVertices().begin(), geometry_.getVertices().end());
  draw.indices.assign(geometry_.getIndices().begin(), geometry_.getIndices().end());
  GLProgramState* state =
      GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
  const auto& batches = geometry_.getBatches();
  // Sized for the worst case before the loop, so the page commands don't move while they are being
  // filled.
  draw.pages.resize(batches.size());
  size_t used = 0;
  for (size_t b = 0; b < batches.size(); ++b) {
    const skel::SkeletonDrawBatch& batch = batches[b];
    // Batches without a texture or without triangles produce no command; used counts the ones that
    // do, which keeps the filled commands together at the front.
    if (!batch.texture || batch.indexCount == 0) continue;
    if (batch.firstIndex + batch.indexCount > draw.indices.size() || batch.vertexBase >= draw.vertices.size()) continue;
    const uint16_t* indices = draw.indices.data() + batch.firstIndex;
    // The page's vertices run from its base to the last one its triangles name.
    uint32_t last = 0;
    for (uint32_t i = 0; i < batch.indexCount; ++i) last = std::max<uint32_t>(last, indices[i]);
    const size_t available = draw.vertices.size() - batch.vertexBase;
    // Indices count from the batch's vertexBase, so the highest one plus one is the vertex count,
    // limited to what follows the base. With 20 vertices, a base of 10 and a highest index of 7,
    // that is min(8, 10) = 8.
    const size_t count = std::min<size_t>(static_cast<size_t>(last) + 1, available);
    draw.pages[used++].init(globalZOrder_, batch.texture->getName(), state, batch.blend,
                            draw.vertices.data() + batch.vertexBase, count, indices, batch.indexCount, transform);
  }
  // The unused tail is cut before any pointer is handed over. From here on the vector must not be
  // resized until the renderer is done with the commands.
  draw.pages.resize(used);
  for (TrianglesCommand& page : draw.pages) renderer->addCommand(&page);
}

// Measures the vertices themselves, using the bone transforms left by the last update, so a pose
// changed by hand counts only after updateWorldTransform.
Rect SkeletonAnimation::getBoundingBox() const {
  if (!skeleton_) return Rect(position_, Size::ZERO);
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  std::vector<float>& world = boundsScratch_;
  for (const skel::Slot& slot : skeleton_->getSlots()) {
    const skel::Attachment* attachment = slot.getAttachment();
    // Bounding box attachments are not drawn and must not widen the box. Everything that is
    // neither that nor a region is treated as a mesh below.
    if (!attachment || attachment->getType() == skel::AttachmentType::BoundingBox) continue;
    size_t count;
    if (attachment->getType() == skel::AttachmentType::Region) {
      count = 4;
      world.resize(8);
      static_cast<const skel::RegionAttachment*>(attachment)->computeWorldVertices(skeleton_->x, skeleton_->y,
                                                                                   slot.bone, world.data());
    } else {
      const auto* mesh = static_cast<const skel::MeshAttachment*>(attachment);
      count = static_cast<size_t>(mesh->getVertexCount());
      world.resize(count * 2);
      mesh->computeWorldVertices(skeleton_->x, skeleton_->y, slot, world.data());
    }
    for (size_t i = 0; i < count; ++i) {
      // Scaling comes before the comparison so that a negative scale still gives an ordered box: x
      // from 1 to 3 at scale -2 becomes -6 to -2.
      float x = world[i * 2] * scaleX_, y = world[i * 2 + 1] * scaleY_;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  // Nothing drawn: an empty box at the node's position.
  if (minX > maxX) return Rect(position_, Size::ZERO);
  return Rect(position_.x + minX, position_.y + minY, maxX - minX, maxY - minY);
}

}  // namespace engine
