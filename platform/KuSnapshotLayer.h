#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "framework/VoLayer.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

class VoButton;

// The photo preview: a layer over the whole window, hidden until a picture is shown, that shows
// the picture in a frame ("snapshotBg.png") with a row of buttons under it, after a white camera
// flash ("snapshotEffect.png"). While shown it takes every touch. The close button (tag 3104) and
// the back key hide it; every button click is reported to one callback, the back key as a click
// of the close button without a touch event.
class KuSnapshotLayer : public VoLayer {
 public:
  static constexpr int kCloseButtonTag = 3104;

  // A hidden preview whose button clicks go to the callback; null when initialisation fails.
  static KuSnapshotLayer* create(const VoTouchCallback& onButtonClick);

  KuSnapshotLayer();
  ~KuSnapshotLayer() override;
  virtual bool init(const VoTouchCallback& onButtonClick);
  using VoLayer::init;

  // A button of the preview; it stays disabled and hidden until the preview shows. Both a selected
  // suffix (a literal) and a selected file switch the pressed look off. (x, y) of (0, 0) lets the
  // preview place it. Null when the image cannot be loaded.
  VoButton* addButton(const char* file, int tag, float scale, float x, float y,
                      const char* selectedSuffix = nullptr, const char* selectedFile = nullptr,
                      int touchPriority = 0);
  void setOnButtonClick(const VoTouchCallback& callback) { onButtonClick_ = callback; }

  // Captures the node's rectangle (zero width: the whole visible area) and shows it.
  void snapShow(engine::Node* node, const engine::Rect& rect, bool animate, bool frameSize);
  void snapShow(engine::Node* node, bool animate, bool frameSize);
  // Shows an image file as the picture.
  void snapShow(const char* file, bool animate);
  // Lays out and shows the picture, with the flash when animate; a null picture shows nothing.
  void show(engine::Texture2D* texture, bool animate);
  // Hides the preview; with notify the callback hears of the close button.
  void hide(bool notify);
  // Enables and shows the controls (buttons saved hidden stay hidden), or the reverse.
  void setControlVisibleEnabled(bool on);
  void playCameraEffect();
  void onCameraEffectEnded();
  void onButtonClick(engine::Node* node, VoTouchEvent* event);

  void setScaleToWidth(float scale) { scaleToWidth_ = scale; }
  void setScaleToHeight(float scale) { scaleToHeight_ = scale; }
  engine::Sprite* getSnapshotSprite() const { return photo_; }

  void onEnter() override;

 private:
  // Scales the frame to the picture's sides and centres it; gives the frame's scale.
  engine::Vec2 fitFrame(float w, float h, bool portrait);
  void placeBackButton(const engine::Rect& frame, const engine::Vec2& frameScale, bool portrait);
  // The buttons in a row under the photo, spread evenly; one alone at the photo's right.
  void placeButtons(const engine::Rect& photo, const engine::Rect& frame, float buttonY);

  float scaleToWidth_ = 1.f;
  float scaleToHeight_ = 1.f;
  bool buttonsVisibilityUnsaved_ = true;
  engine::Sprite* photo_ = nullptr;  // a child once shown
  engine::Sprite* flash_ = nullptr;  // a child once made
  engine::Sprite* frame_ = nullptr;  // a child
  VoButton* backButton_ = nullptr;   // a child
  std::vector<VoButton*> buttons_;   // children
  VoTouchCallback onButtonClick_;
};
