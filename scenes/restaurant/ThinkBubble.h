#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "framework/VoLayer.h"

class VoSkeletonAnimation;
class VoSprite;

// The thought bubble over a restaurant character: an animated bubble skeleton with one picture
// on its bone "guadian" (the seat a waiting guest wants, the dish a seated guest wishes, a face).
// It pops up, idles, and answers a tap with its tap animation and a sound before it reports the
// tap to its owner. While a finger is on it, it holds the restaurant's one-touch interlock in
// the save data (P051TouchedOneItem set, P051SceneCanMove cleared), so the floors do not scroll
// under it and no other restaurant item takes that touch.
class ThinkBubble : public VoLayer {
 public:
  // Kinds that are no dish index.
  static constexpr int kNoPicture = -1;
  static constexpr int kSeat = -2;
  static constexpr int kHappyFace = -3;
  static constexpr int kChefFace = -4;
  // The tag of the press and release scaling of the skeleton.
  static constexpr int kPressActionTag = 6111114;

  using ClickCallback = std::function<void(engine::Node* bubble, VoTouchEvent* event)>;

  // A bubble of the kind (a dish index 0 to 9, or one of the kinds above), already appearing.
  // A direction of -1 mirrors the bubble while its picture keeps its own facing. Null, with a
  // log line, when its skeleton cannot be built. The caller places and adds it.
  static ThinkBubble* create(int kind, float direction);

  // Pops the bubble up again; it takes taps once "aniApp" has played.
  void showBubble();
  // Disables the bubble and fades it out (it stays in its parent).
  void hideBubble();
  // The tap feedback alone: the tap animation and sound, the picture hidden.
  void doThinkBubbleClickAction();
  // Runs after a tap released on the bubble, with the bubble and the release.
  void setOnThinkBubbleClickCallBack(const ClickCallback& callback) { clickCallback_ = callback; }

  int getType() const { return kind_; }
  // Whether a touch may start on the bubble.
  void setCanClick(bool clickable) { clickable_ = clickable; }
  bool getCanClick() const { return clickable_; }
  // Whether the bubble may report a click now (the owner asks before acting on a tap on the
  // character itself).
  virtual bool getCanBubbleCall();
  virtual void setCanBubbleCall(bool canCall);

  // Rebuilds the bubble on the general bubble skeletons with the guest icons, for another kind.
  void changeBubble(int kind);

  VoSkeletonAnimation* getSkeleton() const { return skeleton_.get(); }
  // Null for kind -1, and when the kind's picture is missing.
  VoSprite* getPicture() const { return picture_.get(); }

  void onEnterTransitionDidFinish() override;
  // A bubble removed for good while it still holds the interlock gives it back.
  void cleanup() override;

 protected:
  ThinkBubble() = default;
  bool initWithKind(int kind, float direction);

 private:
  bool onThinkBubbleBegin(engine::Node* node, VoTouchEvent* event);
  bool onThinkBubbleMove(engine::Node* node, VoTouchEvent* event);
  void onThinkBubbleEnd(engine::Node* node, VoTouchEvent* event);

  // Puts a picture on the skeleton's bone; null (logged) when the file does not load.
  VoSprite* addPicture(const char* file, float scale);
  void scaleSkeletonTo(float scale);
  // Whether the world point lies on the bubble's skeleton.
  bool isOnSkeleton(const engine::Vec2& world);

  bool canBubbleCall_ = false;
  engine::RefPtr<VoSkeletonAnimation> skeleton_;
  ClickCallback clickCallback_;
  engine::RefPtr<VoSprite> picture_;
  int kind_ = 0;
  bool clickable_ = false;
  engine::Vec2 touchStart_;
  bool cancelled_ = false;
  // The interlock is held until the step after a reported tap gives it back.
  bool releasePending_ = false;
};
