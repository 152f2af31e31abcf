#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/VoBase.h"

class VoSkeletonData;

namespace engine {
class Image;
class Texture2D;
}  // namespace engine

namespace engine::skel {
class Animation;
class Atlas;
struct EventData;
class AtlasAttachmentLoader;
class RegionAttachment;
}  // namespace engine::skel

// The framework's skeleton node: the engine's skeleton animation node with the touch mixin, so
// that characters and props click, drag, press and clone like every framework node. Adds
// playback by track with plain names, a record of the animation last started on each track,
// backwards playback, bone and slot positions, and a hit test over the drawn skeleton. Most
// nodes are built on a shared holder of the skeleton-data cache (createWithFile).
class VoSkeletonAnimation : public engine::SkeletonAnimation, public VoBase {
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

  // ----- slot images -----
  // Shows an image file (or a registered replacement texture's key) on the slot in place of its
  // attachment, at the placement of the slot's setup attachment (else of what it shows).
  void setSlotTexture(const char* slot, const char* image, const char* pixelFormat = "RGBA8888",
                      bool flipY = false);
  // The same with a texture in memory.
  void setSlotTexture(const char* slot, engine::Texture2D* texture, bool flipY = false);
  // Drops the slot's replacement and shows nothing on the slot (also instead of its own image).
  void clearSlotTexture(const char* slot);
  // Writes the RGBA image (as wide as the attachment's region, at least as high) into the
  // region's rectangle of its shared atlas page, or clears it to transparent for a null image;
  // every skeleton on that page shows the change. False for a missing slot or attachment, a
  // bounding box, or an image of the wrong size.
  bool setSlotAttachmentTexture(const char* slot, const char* attachment, engine::Image* image);
  bool setSlotAttachmentTexture(const char* slot, const char* attachment, const char* imageFile);
  bool setSlotAttachmentTexture(const char* slot, const char* imageFile);

  // ----- slot opacity and fades (0 to 255) -----
  void setSlotOpacity(const char* slot, uint8_t opacity);
  // 255 for a slot the skeleton does not have.
  uint8_t getSlotOpacity(const char* slot) const;
  // Fades the slot's alpha to the opacity over the duration, by the frame time the node gets
  // (also while its time scale is 0).
  void slotFadeTo(const char* slot, float duration, uint8_t opacity);
  void slotFadeIn(const char* slot, float duration) { slotFadeTo(slot, duration, 255); }
  void slotFadeOut(const char* slot, float duration) { slotFadeTo(slot, duration, 0); }
  // Stops the slot's fade where it is.
  void stopSlotFadeTo(const char* slot);
  void stopSlotFadeTo(const engine::skel::Slot* slot);
  void clearSlotFadeTo();

  // ----- nodes that follow the skeleton (not retained: unbind before they go) -----
  // Places the node on the bone every frame (plus the offset in skeleton space), optionally
  // turning and scaling it with the bone; false when there is no such bone.
  bool bindNodeToBone(engine::Node* node, const std::string& bone, const engine::Vec2& offset = engine::Vec2::ZERO,
                      bool followRotation = false, float rotationOffset = 0.f, bool followScale = false,
                      float scaleFactor = 1.f);
  // The same on the placement point of a region attachment of the slot (the named one, else
  // the shown one, else the setup one); false when there is none or it is not a region.
  bool bindNodeToSlotAttachment(engine::Node* node, const char* slot, const char* attachment, bool followRotation,
                                bool followScale, const engine::Vec2& offset = engine::Vec2::ZERO,
                                float rotationOffset = 0.f, float scaleFactor = 1.f);
  bool bindNodeToSlotAttachment(engine::Node* node, const char* slot, bool followRotation, bool followScale,
                                const engine::Vec2& offset = engine::Vec2::ZERO, float rotationOffset = 0.f,
                                float scaleFactor = 1.f);
  // Removes the node's first binding; the node itself stays as it is.
  void removeBindNode(engine::Node* node);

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

  // A one-region atlas made in memory for one replacement image, and what was made from it.
  struct SlotTextureRecord {
    std::unique_ptr<engine::skel::Atlas> atlas;
    std::unique_ptr<engine::skel::RegionAttachment> attachment;
    std::unique_ptr<engine::skel::AtlasAttachmentLoader> loader;
    ~SlotTextureRecord();
  };
  struct BindingRecord {
    engine::Node* node;
    engine::skel::Bone* root;
    engine::skel::Bone* bone;
    engine::Vec2 offset;
    bool followRotation;
    float rotationOffset;
    bool followScale;
    float scaleFactor;
    const engine::skel::RegionAttachment* attachment;
  };
  struct SlotFadeRecord {
    engine::skel::Slot* slot;
    float speed;   // alpha per second, negative when fading out
    float target;  // alpha 0 to 1
  };
  // The attachment the slot would show without any replacement: its setup one, else its own.
  const engine::skel::Attachment* placementAttachment(const engine::skel::Slot* slot) const;
  // The named attachment of the slot, else the shown one, else the setup one.
  const engine::skel::Attachment* pickAttachment(const engine::skel::Slot* slot, const char* name) const;
  // The record whose attachment that is, or -1.
  int findSlotTextureRecord(const engine::skel::Attachment* attachment) const;
  void disposeSlotTextureRecord(int index);
  bool bind(engine::Node* node, engine::skel::Bone* bone, const engine::Vec2& offset, bool followRotation,
            float rotationOffset, bool followScale, float scaleFactor,
            const engine::skel::RegionAttachment* attachment);
  void updateBindings();
  void updateSlotFades(float dt);

  std::string skeletonDataFile_;
  std::string atlasFile_;
  engine::RefPtr<VoSkeletonData> holder_;
  // Track -> the animation's own name inside the skeleton data (which outlives the node).
  std::map<int, const char*> startedAnimations_;
  std::vector<std::unique_ptr<SlotTextureRecord>> slotTextures_;
  std::vector<BindingRecord> bindings_;
  std::vector<SlotFadeRecord> slotFades_;
};
