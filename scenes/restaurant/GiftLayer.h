#pragma once

#include <functional>

#include "shell/KuModalDialogEx.h"

class VoLayer;
class VoLayerJson;
class VoSkeletonAnimation;
class VoSprite;

namespace engine {
class Node;
}

// The restaurant level's pop-up. Each show() reads "heartLevel" and "heartCount" afresh and
// takes one of three looks: the hearts collected so far in a row of slots; the level-up, which
// raises the level at once (both keys written before anything shows), opens a gift box and hands
// the new level's gift icon to the caller, who flies it into the restaurant; or the cup at the
// top level. The pop-up is made once per scene and only hidden when closed.
class GiftLayer : public KuModalDialogEx {
 public:
  static constexpr const char* kDocument = "game/json/p055_gift.json";
  // How close() is asked to end: the gift handed over, or a plain close.
  static constexpr int kCloseHandOver = 1;
  static constexpr int kClosePlain = 0;
  // Tag of the pop-up's own pending steps (the icon's entrance, the hand-over without a tap).
  static constexpr int kPendingTag = 5501;

  // Null (logged) when the document or the dialog cannot be made.
  static GiftLayer* create();

  bool init() override;
  // Every close after a level-up hands the gift over, whatever asked for it (the OK button, the
  // back key, the icon, the delay), so that a level is never raised without its gift; otherwise
  // how 1 hands over and any other value closes plainly. A second close is ignored.
  void close(int how) override;
  // Evaluates the keys and shows the pop-up; nothing while it is visible, so that one showing
  // cannot raise the level a second time.
  virtual void show();
  using KuModalDialogEx::show;
  virtual bool getFirstShowCupLayer() const { return firstShowCupLayer_; }
  virtual void setFirstShowCupLayer(bool first) { firstShowCupLayer_ = first; }
  virtual bool getP053In() const { return p053In_; }
  virtual void setP053In(bool in) { p053In_ = in; }

  // Receives the gift icon when the gift is handed over.
  void setOnIconClick(const std::function<void(engine::Node*)>& callback) { onIconClick_ = callback; }
  // Called by a plain close while FirstShowCupLayer is set.
  void setCloseCallback(const std::function<void()>& callback) { closeCallback_ = callback; }
  static bool isMaxLevel();

  void updateData();
  void showIconLayer();
  void showCupLayerEffect();
  void onOkBtnClicked();
  void onIconClicked();

  // What the showing found, for the ones who watch it.
  bool isLevelUp() const { return levelUp_; }
  bool isTopLevel() const { return top_; }
  bool isClosing() const { return closing_; }
  VoLayerJson* getLayout() const { return layout_; }
  VoSprite* getIcon() const { return icon_; }
  VoLayer* getHeartRow() const { return heartRow_; }

 protected:
  GiftLayer() = default;
  void onDialogShown() override;
  // The layout document the pop-up is built from.
  virtual const char* getLayoutDocument() const { return kDocument; }

 private:
  bool initJson();
  void initGift();
  void onShown();
  void handOver();
  void playBoxOpening();
  // Runs the step on the pop-up after the delay, under the pending tag, so a close cancels it.
  void runPending(float seconds, const std::function<void()>& step);

  bool firstShowCupLayer_ = false;
  bool p053In_ = false;
  std::function<void(engine::Node*)> onIconClick_;
  std::function<void()> closeCallback_;
  VoLayerJson* layout_ = nullptr;  // the content, a child
  VoSprite* icon_ = nullptr;
  bool levelUp_ = false;
  bool top_ = false;
  VoLayer* openLayer_ = nullptr;
  VoLayer* closeLayer_ = nullptr;
  VoLayer* cupLayer_ = nullptr;
  VoSkeletonAnimation* boxBack_ = nullptr;
  VoSkeletonAnimation* boxFront_ = nullptr;
  VoSkeletonAnimation* boxClose_ = nullptr;
  VoLayer* heartRow_ = nullptr;
  VoLayer* heartSlot_ = nullptr;
  VoLayer* iconLayer_ = nullptr;
  bool closing_ = false;
};
