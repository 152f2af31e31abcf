#pragma once

#include <map>
#include <string>

#include "document/VoSkeletonSlots.h"
#include "engine/base/RefPtr.h"
#include "framework/VoBase.h"

class VoSkeletonData;

namespace engine::skel {
class Animation;
struct EventData;
}  // namespace engine::skel

// The framework's skeleton node: the engine's skeleton animation node with the touch mixin, so
// that characters and props click, drag, press and clone like every framework node. Adds
// playback by track with plain names, a record of the animation last started on each track,
// backwards playback, bone and slot positions, and a hit test over the drawn skeleton; slot
// images, slot fades and bound nodes come with VoSkeletonSlots. Most nodes are built on a shared
// holder of the skeleton-data cache (createWithFile).
class VoSkeletonAnimation : public VoSkeletonSlots, public VoBase {
 public:
  // On runtime data that belongs to someone else (it must outlive the node).
  static VoSkeletonAnimation* createWithData(const engine::skel::SkeletonData* data);
  // On a cached holder, which the node retains while it lives.
  static VoSkeletonAnimation* createWithData(VoSkeletonData* holder);
  // Reads the skeleton file against a loaded atlas (which must outlive the node); owns the data.
  static VoSkeletonAnimation* createWithFile(const std::string& jsonFile, engine::skel::Atlas* atlas,
                                             float scale = 1.f);
  // Through the skeleton-data cache (loading it on first use); the scale is not applied and no
  // file names are recorded. Null when the cache cannot load the pair.
  static VoSkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale = 1.f);
  // name + ".json" and name + ".atlas".
  static VoSkeletonAnimation* createWithFile(const std::string& name, float scale = 1.f);

  VoSkeletonAnimation();
  ~VoSkeletonAnimation() override;
  bool initWithRuntimeData(const engine::skel::SkeletonData* data);
  bool initWithHolder(VoSkeletonData* holder);
  bool initWithAtlas(const std::string& jsonFile, engine::skel::Atlas* atlas, float scale);
  // Loads and owns both files itself, recording their names.
  bool initWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale);

  // ----- playback by track -----
  // Replaces what plays on the track (a negative node time scale becomes positive first);
  // null, with the track unchanged, for a name the skeleton does not have.
  engine::skel::TrackEntry* playAnimation(const char* name, bool loop, int track = 0);
  // Queues the animation after the current one on the track; null for an unknown name.
  engine::skel::TrackEntry* addAnimation(const char* name, bool loop, int track = 0, float delay = 0.f);
  // Clears the track; the pose stays.
  void stopAnimation(int track = 0);
  void stopAllAnimation();
  // Plays on track 0 from the animation's end towards its start (node time scale -1).
  engine::skel::TrackEntry* playAnimationReverse(const char* name, bool loop);
  // The skeleton's animation or event of that name, or null.
  const engine::skel::Animation* getAnimation(const char* name) const;
  const engine::skel::EventData* getEvent(const char* name) const;
  // The time (s) of the first key of that event in the animation (optionally with that text
  // value, and only in timeline `index` unless it is -1); -1 when none matches.
  float getAnimationEventTime(const char* animation, const char* event, const char* text = nullptr,
                              int index = -1) const;
  // The animation set on the track now; "" for an empty track.
  const char* getPlayingAnimationName(int track = 0) const;
  // The animation that last started on the track, kept after the track is cleared; "" when none.
  const char* getAnimationName(int track = 0) const;
  // Whether the track's entry has played to the animation's end at least once (true when empty).
  bool isSkeletonAniCompleted(int track = 0) const;
  // The loop flag of the track's current entry; false for an empty track.
  bool isAnimationLoop(int track = 0) const;
  // The cross-fade duration from one animation to the other; the last argument is not used.
  void setAnimationMix(const char* from, const char* to, float duration, int unused = 0);
  // The duration for every ordered pair of two different names of the list.
  void setAnimationMix(const char* const* names, int count, float duration, int unused = 0);
  void pauseAllAnimation();
  void resumeAllAnimation(float timeScale = 1.f);
  void pauseAnimation(engine::skel::TrackEntry* entry);
  void resumeAnimation(engine::skel::TrackEntry* entry, float timeScale = 1.f);
  // Sets the entry's current time (s).
  void seekAnimation(engine::skel::TrackEntry* entry, float time);

  // ----- bones and slots (node space unless "World") -----
  // Unknown names give (0, 0); a skeleton without a "root" bone counts the root at (0, 0).
  engine::Vec2 getBonePosition(const engine::skel::Bone* bone) const;
  engine::Vec2 getBonePosition(const char* name) const;
  engine::Vec2 getBoneWorldPosition(const char* name) const;
  engine::Vec2 getSlotPosition(const engine::skel::Slot* slot) const;
  engine::Vec2 getSlotPosition(const char* name) const;
  engine::Vec2 getSlotWorldPosition(const char* name) const;
  // Where the slot's bone origin lies within its region attachment, as an anchor point; false,
  // leaving `anchor` as it was, when the slot shows no region attachment.
  bool getSlotAnchorPoint(const engine::skel::Slot* slot, engine::Vec2& anchor) const;
  engine::Vec2 getSlotAnchorPoint(const char* name) const;
  // Anchor, position in the parent, unscaled size and the bone's own rotation of a slot's region.
  bool getSlotInfo(const engine::skel::Slot* slot, engine::Vec2& anchor, engine::Vec2& position,
                   engine::Size& size, float& rotation) const;
  bool getSlotInfo(const char* name, engine::Vec2& anchor, engine::Vec2& position, engine::Size& size,
                   float& rotation) const;

  // A custom hit rectangle of that size around the anchor point, in the node's own space.
  void setTouchAbleSize(const engine::Size& size);

  // ----- files -----
  const char* getSkeletonDataFile() const { return skeletonDataFile_.c_str(); }
  void setSkeletonDataFile(const char* name) { skeletonDataFile_ = name ? name : ""; }
  const char* getAtlasFile() const { return atlasFile_.c_str(); }
  void setAtlasFile(const char* name) { atlasFile_ = name ? name : ""; }
  // The cached holder the node is built on, or null.
  VoSkeletonData* getSkeletonDataHolder() const { return holder_; }

  // ----- mixin operations -----
  // Textures belong to the skeleton's atlas: these do nothing.
  void loadSpriteTexture(bool async) override;
  void unloadSpriteTexture() override;
  // The bounding box's size.
  engine::Size getContentScaleSize() override;
  // The bounding box in world space (the node must have a parent).
  engine::Rect getContentRectInWorld() override;
  // The drawn skeleton's rectangle in the node's own space, scale taken out.
  engine::Rect getContentRectInNode() override;
  // A copy on the same holder (or data); copies properties and clones the children.
  VoBase* clone(bool copyEvents, bool clonePlainChildren) override;
  // A bare copy on the same runtime data, without the children. It holds the cached holder this
  // node holds (the cache's, for data this node owns), so removing unused data cannot free what it
  // draws; only on data this node merely borrows does it hold none, as this node.
  virtual VoSkeletonAnimation* cloneWithSkeletonData(bool copyProperties, bool copyEvents);
  void loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool async) override;
  void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) override;
  bool containsTouchLocation(engine::Touch* touch) override;

  // ----- node -----
  void onEnter() override;
  void onExit() override;
  // With a rotation, the node-space rectangle turned into the parent; else the engine's box.
  engine::Rect getBoundingBox() const override;
  // The engine's step, then the bound nodes and the slot fades.
  void update(float dt) override;

 protected:
  void onAnimationStateEvent(int trackIndex, engine::skel::EventType type, const engine::skel::Event* event,
                             int loopCount) override;

 private:
  engine::Rect contentRectInNode() const;
  engine::Vec2 rootWorldPosition() const;
  // The copy's opacity and colour follow this node's.
  // A new node on this node's data that keeps the data alive as long as it lives.
  VoSkeletonAnimation* createOnTheSameData();
  void copyLookTo(VoSkeletonAnimation* copy) const;

  std::string skeletonDataFile_;
  std::string atlasFile_;
  engine::RefPtr<VoSkeletonData> holder_;
  // Track -> the animation's own name inside the skeleton data (which outlives the node).
  std::map<int, const char*> startedAnimations_;
};
