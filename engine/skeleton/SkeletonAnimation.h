#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGeometry.h"

namespace engine {

namespace skel {
class Atlas;
}

// A node that plays and draws a skeleton: every frame it advances the animation state by the
// frame time times its own time scale, poses the skeleton, and draws its region and mesh
// attachments with slot colours and blend modes. Children are ordinary nodes.
class SkeletonAnimation : public Node {
 public:
  using StartListener = std::function<void(int trackIndex)>;
  using EndListener = std::function<void(int trackIndex)>;
  using CompleteListener = std::function<void(int trackIndex, int loopCount)>;
  using EventListener = std::function<void(int trackIndex, const skel::Event* event)>;

  // On shared data that the node does not own unless told so; the data must outlive the node.
  static SkeletonAnimation* createWithData(const skel::SkeletonData* data, bool ownsData = false);
  // Reads the skeleton file against a loaded atlas (which must outlive the node); owns the data.
  static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, skel::Atlas* atlas, float scale = 1.f);
  // Loads atlas and skeleton itself and owns both. Null, with a log line, when either fails.
  static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                               float scale = 1.f);

  SkeletonAnimation();
  ~SkeletonAnimation() override;
  bool initWithData(const skel::SkeletonData* data, bool ownsData = false);
  bool initWithJsonFile(const std::string& jsonFile, skel::Atlas* atlas, float scale = 1.f);
  bool initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.f);

  // --- playback ---
  // Replaces what plays on the track; null (with a log line) for an unknown name.
  skel::TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
  // Queues after the track's last entry; null (with a log line) for an unknown name.
  skel::TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.f);
  skel::TrackEntry* getCurrent(int trackIndex = 0) const;
  // Empties the track (its end is reported); the pose stays.
  void clearTrack(int trackIndex = 0);
  void clearTracks();
  int getTrackCount() const;
  // The cross-fade duration from one animation to the other (ignored for unknown names).
  void setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  // Listeners for every track; each replaces the previous one of its kind.
  void setStartListener(StartListener listener) { startListener_ = std::move(listener); }
  void setEndListener(EndListener listener) { endListener_ = std::move(listener); }
  void setCompleteListener(CompleteListener listener) { completeListener_ = std::move(listener); }
  void setEventListener(EventListener listener) { eventListener_ = std::move(listener); }
  // Listeners of one entry; they run before the node-wide ones.
  void setTrackStartListener(skel::TrackEntry* entry, StartListener listener);
  void setTrackCompleteListener(skel::TrackEntry* entry, CompleteListener listener);

  // --- skeleton ---
  skel::Skeleton* getSkeleton() const { return skeleton_.get(); }
  skel::AnimationState* getState() const { return state_.get(); }
  const skel::SkeletonData* getSkeletonData() const { return data_; }
  bool isOwnsSkeletonData() const { return ownsData_; }
  skel::Bone* findBone(const std::string& name) const;
  skel::Slot* findSlot(const std::string& name) const;
  // False when no skin has that name; an empty name clears the skin.
  bool setSkin(const std::string& skinName);
  const skel::Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
  // Null attachment name hides the slot; false for an unknown slot or attachment.
  bool setAttachment(const std::string& slotName, const char* attachmentName);
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  void updateWorldTransform();

  // --- node ---
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
  // The drawn attachments' box in the parent's space: position and scale applied, rotation not.
  Rect getBoundingBox() const override;
  // The triangles of the last draw (or of now, when asked to rebuild).
  const skel::SkeletonGeometry& buildGeometry();

 protected:
  // Every state event of every track arrives here first; the default calls the node's listeners.
  virtual void onAnimationStateEvent(int trackIndex, skel::EventType type, const skel::Event* event, int loopCount);
  // Every event of an entry that has its own listeners arrives here; the default calls them.
  virtual void onTrackEntryEvent(int trackIndex, skel::EventType type, const skel::Event* event, int loopCount) {
    (void)trackIndex, (void)type, (void)event, (void)loopCount;
  }

 private:
  bool setUp(const skel::SkeletonData* data, bool ownsData);
  void addEntryListener(skel::TrackEntry* entry, std::function<void(int, skel::EventType, const skel::Event*, int)> fn);

  // Declared so that the pose and state go before the data and the data before its atlas.
  std::unique_ptr<skel::Atlas> ownAtlas_;
  std::unique_ptr<const skel::SkeletonData> ownedData_;
  const skel::SkeletonData* data_ = nullptr;
  bool ownsData_ = false;
  std::unique_ptr<skel::Skeleton> skeleton_;
  std::unique_ptr<skel::AnimationStateData> stateData_;
  std::unique_ptr<skel::AnimationState> state_;
  float timeScale_ = 1.f;
  StartListener startListener_;
  EndListener endListener_;
  CompleteListener completeListener_;
  EventListener eventListener_;
  skel::SkeletonGeometry geometry_;
  // The commands of one draw of this render: a node drawn twice (a capture into a render texture
  // and the screen) keeps both transforms. Each holds the triangles of that draw, which the
  // renderer batches with the sprites around them.
  struct DrawCommand {
    std::vector<TrianglesCommand> pages;
    std::vector<V3F_C4B_T2F> vertices;
    std::vector<uint16_t> indices;
  };
  std::deque<DrawCommand> commands_;
  size_t commandsUsed_ = 0;
  uint64_t commandsRenderCount_ = ~0ull;
  mutable std::vector<float> boundsScratch_;
};

}  // namespace engine
