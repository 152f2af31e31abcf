#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/KuModalDialog.h"

namespace engine {
class FiniteTimeAction;
}

// The game's pop-up dialog: the modal dialog with ten show and ten close animations of its
// content, the common pop-up and close sounds, a mask that dims the window only after a delay,
// buttons of the content's layout document that pop in one after another after every show, and
// a callback once the close animation has ended. Show and close types:
//   1 springy zoom, 2 back-eased zoom, 3 small bounce, 4 bounce from nothing, 5 shrink from
//   large, 6 drop from above, 7 rise from below, 8 unfold from a line, 9 fade, 10 at once.
class KuModalDialogEx : public KuModalDialog {
 public:
  static constexpr int kFirstAnimationType = 1;
  static constexpr int kLastAnimationType = 10;
  static constexpr const char* kPopupSound = "Common:popup";
  static constexpr const char* kCloseSound = "Common:close";

  // A hidden dialog hosting the content whose buttons pop in 0.2 s apart; null when the content
  // cannot be hosted.
  static KuModalDialogEx* create(VoBase* content, bool removeOnClose);

  KuModalDialogEx();
  ~KuModalDialogEx() override;

  // Hosts the content, switches the sounds on and forgets the close-done callback.
  bool init(VoBase* content, bool removeOnClose) override;
  using KuModalDialog::init;

  void doShowAnimation(int type) override;
  void doCloseAnimation(int type) override;
  void onDialogShown() override;
  using KuModalDialog::show;
  // Shows as the base does, then (also on a dialog already visible) fades the mask in after the
  // mask duration, which the show type may just have changed.
  void show(int type) override;
  void close(int type) override;
  // Calls the close-done callback; the end of every close animation of types 1 to 10 runs it.
  virtual void onDialogClosedDone();

  void setOnDialogCloseDone(const std::function<void(KuModalDialog*)>& callback) { onCloseDone_ = callback; }
  void setAddButtonInterval(float seconds) { addButtonInterval_ = seconds; }
  // Names a sprite of the content's layout document that pops in after every show.
  void addAniButton(const std::string& name) { buttonNames_.push_back(name); }
  // Pops the named sprites in, 0.2 s after the call and the interval apart.
  void playButtonShowAni();

  float getAddButtonInterval() const { return addButtonInterval_; }
  float getMaskDuration() const { return maskDuration_; }

  // Whether the show and close animations play the pop-up and close sounds; subclasses write it
  // directly around the shows that must stay silent.
  bool soundEnabled = false;

 protected:
  std::vector<std::string> buttonNames_;
  float addButtonInterval_ = 0.f;
  std::function<void(KuModalDialog*)> onCloseDone_;

 private:
  // What an animation of either table starts from: the content node with its actions stopped,
  // its saved (x) scale, where it stands and its height; the node is null without content.
  struct AnimationStart {
    engine::Node* node = nullptr;
    float s = 1.f;
    engine::Vec2 at;
    float h = 0.f;
  };
  // Plays the sound when sounds are on and reads the content's start.
  AnimationStart startContentAnimation(const char* sound);
  // The show of `type` from 3 on: sets the content's start and adds its motion to `steps`.
  void addShowMotion(int type, const AnimationStart& start, std::vector<engine::FiniteTimeAction*>& steps);
  // The close of `type`: sets the content's start and gives its steps, none for an unknown type.
  std::vector<engine::FiniteTimeAction*> closeMotion(int type, const AnimationStart& start);
  // Gives the content its saved opacity again at once, for the shows that do not fade it in:
  // a close may have faded it out.
  void restoreContentOpacity();
};
