#pragma once

#include <cstdint>
#include <string>

#include "framework/VoSpriteImageView.h"

namespace engine {
class Label;
}

// How a button answers a click: 1 bounces on click; 2 squashes while pressed and bounces on
// release or when the finger leaves; any other value does nothing.
using ClickAniType = int32_t;
// What a button does while it idles on screen: 1 a bounce every 5 s; 2 breathing; 3 an
// alternating squash; any other value nothing.
using NormalAniType = int32_t;

// The framework's image button: an image view that plays a click sound and a click animation,
// can idle with an animation while it is on screen, can squash while the finger holds it, and
// can carry a title label on its protected node. A button keeps the first non-zero content size
// it is given through later image loads.
class VoButton : public VoSpriteImageView {
 public:
  // Action tags of the button's animations, so that one kind can stop another.
  static constexpr int kClickBounceTag = 6387;
  static constexpr int kIdleTag = 6388;
  static constexpr int kJumpTag = 6389;
  static constexpr int kPressTag = 6390;
  static constexpr int kReleaseTag = 6391;

  // An empty button; null when initialisation fails.
  static VoButton* create();
  // A button showing the file.
  static VoButton* create(const std::string& file);

  VoButton();

  bool doEventTouchAble(engine::Node* node, VoTouchEvent* event) override;
  void doEventClick(engine::Node* node, VoTouchEvent* event) override;
  bool doEventWillMoveTo(engine::Node* node, VoTouchEvent* event) override;
  void doEventTouchEnded(engine::Node* node, VoTouchEvent* event) override;

  virtual ClickAniType getClickAniType() const { return clickAniType_; }
  virtual NormalAniType getNormalAniType() const { return normalAniType_; }
  virtual const std::string& getClickSoundName() const { return clickSoundName_; }
  // A key of the sound-effect registry played on every click; "" plays nothing.
  virtual void setClickSoundName(const std::string& name) { clickSoundName_ = name; }

  void setClickAniType(ClickAniType type);
  // Also starts (or stops) the idle animation on a running button.
  void setNormalAniType(NormalAniType type);
  // Starts the click bounce; false (and nothing) while one is running.
  bool playClickAniScale();
  // Restarts the idle animation of the idle type.
  void playNormalAni();
  // Hops up and down forever, with a pause between hops.
  void playJumpAni();
  // Whether the press-and-hold animation shows the button squashed.
  bool isPressed() const { return pressed_; }

  // ----- title -----
  // Shows the text in the title label (made in the default font on first use); "" or null
  // hides the label.
  void setTitle(const char* text);
  // Makes the title in a TrueType font; does nothing when the button has a title already.
  void setTitle(const char* text, const std::string& fontFile, float fontSize,
                const engine::Color3B& color);
  // Makes the title in a system font; does nothing when the button has a title already.
  void setTitleSystemFont(const char* text, const std::string& fontName, float fontSize,
                          const engine::Color3B& color);
  void setTitleFont(const std::string& fontFile);
  void setTitleColor(const engine::Color3B& color);
  void setTitleFontSize(float fontSize);
  // The title label, or null before the first use of a title.
  engine::Label* getTitleControl() const { return titleLabel_; }
  // Makes the hidden default title label when there is none.
  void checkLabelControl();

  // Defaults for buttons built afterwards.
  static void setDefaultClickAniType(ClickAniType type) { s_defaultClickAniType = type; }
  static void setDefaultNormalAniType(NormalAniType type) { s_defaultNormalAniType = type; }
  static void setDefaultClickSoundName(const std::string& name) { s_defaultClickSoundName = name; }

  void onEnterTransitionDidFinish() override;

  static ClickAniType s_defaultClickAniType;
  static NormalAniType s_defaultNormalAniType;
  static std::string s_defaultClickSoundName;

 protected:
  // Adds a title label made elsewhere to the protected node, centred and shown.
  void placeTitle(engine::Label* label, const engine::Color3B& color);
  void runSquash();
  void stopActionIfRunning(int tag);

  engine::Label* titleLabel_ = nullptr;  // owned by the protected node
  ClickAniType clickAniType_;
  NormalAniType normalAniType_;
  std::string clickSoundName_;
  bool pressed_ = false;
};
