#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/EventKeyboard.h"
#include "framework/VoLayer.h"

class VoButton;

// The maker's button bar: a framework layer whose framework buttons are found by tag and share
// one click callback, with a built-in music button (tag 3102). Toolbars are the game's only
// listeners of the device's back and menu keys: every toolbar on screen hears each key, and a
// process-wide 800 ms guard lets only the first (frontmost) one that accepts it act. A back key
// clicks the toolbar's back button, tag 3103, else 3105, else 3104.
class KuToolbar : public VoLayer {
 public:
  static constexpr int kMusicButtonTag = 3102;
  static constexpr int kBackButtonTag = 3103;
  static constexpr int kBackButtonTag2 = 3105;
  static constexpr int kBackButtonTag3 = 3104;
  // A key is accepted only when more than this passed since the last accepted one.
  static constexpr int64_t kKeyGuardMilliseconds = 800;
  // The bridge action the menu key sends.
  static constexpr int kMenuKeyAction = 16;
  static constexpr const char* kDefaultMusicOnFile = "button/music_def_on.png";
  static constexpr const char* kDefaultMusicOffFile = "button/music_def_off.png";

  // A new autoreleased toolbar whose button clicks go to the callback; null when
  // initialisation fails.
  static KuToolbar* create(const VoTouchCallback& clickCallback);
  // An invisible toolbar without buttons that only serves the back key, calling the callback.
  static KuToolbar* createBackKey(const std::function<void()>& callback);
  // Switches the back key off (or on) for every toolbar; the menu key is not affected.
  static void setBackKeyEnabled(bool enabled);

  KuToolbar();
  ~KuToolbar() override;

  // Called for every button click: toggles the music for the music button, then calls the
  // click callback.
  virtual void onMenuButtonClick(engine::Node* node, VoTouchEvent* event);
  // Initialises the layer, registers the key listener and stores the click callback.
  virtual bool init(const VoTouchCallback& clickCallback);
  using VoLayer::init;

  // Adds a framework button from the image file at (x, y) whose click goes to onMenuButtonClick;
  // null when the image cannot be loaded.
  VoButton* addButton(const char* file, float x, float y, int tag, float scale = 1.f,
                      const char* selectedSuffix = nullptr, const char* selectedFile = nullptr,
                      int zOrder = 0, int touchPriority = 0);
  // The direct child with the tag when it is a framework button, else null.
  VoButton* getButtonByTag(int tag);

  // The music button's images while music plays and while it is muted ("" for the defaults).
  void setMusicButtonFile(const char* onFile, const char* offFile);
  // Shows the music button's image for the current music mute setting.
  void musicButtonStatus();
  void resetMusicButtonStatus() { musicButtonStatus(); }

  // Called whenever this toolbar accepts the back key.
  void setOnBackKey(const std::function<void()>& callback) { onBackKey_ = callback; }
  // When set, the back key also clicks a back button that is hidden.
  void setInvisibleBackKey(bool invisible) { invisibleBackKey_ = invisible; }
  bool isInvisibleBackKey() const { return invisibleBackKey_; }

  // The key handler of the toolbar's listener (key released).
  void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);

  void onEnter() override;

  static bool s_backKeyEnabled;
  static int64_t s_keyBackClickedTime;
  static int64_t s_keyMenuClickedTime;

 protected:
  void onBackKey();

  std::string musicOnFile_;
  std::string musicOffFile_;
  VoTouchCallback clickCallback_;
  std::function<void()> onBackKey_;
  bool invisibleBackKey_ = false;
};
