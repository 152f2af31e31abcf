#pragma once

#include <string>

#include "engine/renderer/RenderTypes.h"
#include "framework/VoSprite.h"

namespace engine {
class Scale9Sprite;
}

// A framework sprite whose picture is drawn by a nine-slice image on its protected node, so that
// it stretches to any content size: as nine slices with cap insets, or plainly scaled. The
// sprite part itself shows nothing; the nine-slice image follows the node's colour and opacity
// and turns grey with the node.
class VoSpriteImageView : public VoSprite {
 public:
  // An image view with an empty nine-slice image; null when initialisation fails.
  static VoSpriteImageView* create();
  // An image view showing the file; a file that cannot be loaded gives an empty image.
  static VoSpriteImageView* create(const std::string& file, bool premultipliedAlpha);

  VoSpriteImageView();

  bool init() override;
  using VoSprite::initWithFile;
  bool initWithFile(const std::string& file, bool premultipliedAlpha) override;
  bool initWithFile(const std::string& file, const engine::Rect& rect, bool premultipliedAlpha) override;

  // Marks the file loaded and takes its size (or keeps the size held); returns true.
  virtual bool loadTextureAfter(const std::string& file);

  using VoSprite::loadSpriteTexture;
  // Loads the remembered file now, whatever async says.
  void loadSpriteTexture(bool async) override;
  // Image views never load in the background: nothing arrives here.
  void asyncLoadCallback(engine::Texture2D* texture, bool releaseAfter) override;
  // Shows the placeholder at its own size and marks the view unloaded.
  void loadLazySpriteTexture() override;
  void setGrayEnabled(bool gray, bool recursive = false) override;
  // Always an image view, also for a button: the title and the button behaviour stay behind.
  VoBase* clone(bool copyEvents, bool cloneOthers) override;

  // A fresh, empty nine-slice image on the protected node in place of the old one.
  void initScale9Sprite();
  // Fits the nine-slice image to the content size (resized with nine slices, scaled without).
  void refreshScale9Sprite();
  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return scale9Enabled_; }
  // The nine-slice centre rectangle (points from the image's top-left); takes effect on the
  // image at once, without a refresh.
  void setCapInsets(const engine::Rect& capInsets);
  const engine::Rect& getCapInsets() const { return capInsets_; }
  // Once on, the first non-zero content size given sticks through later sizes and loads.
  void keepContentSize(bool keep) { keepContentSize_ = keep; }
  void setContentSize(const engine::Size& size) override;

  // The blend function of the nine-slice image (the sprite part draws nothing).
  void setBlendFunc(const engine::BlendFunc& blend);
  const engine::BlendFunc& getBlendFunc() const;

  // The nine-slice image; it is replaced by every load, so do not keep it.
  engine::Scale9Sprite* getScale9Sprite() const { return scale9Image_; }

 protected:
  engine::Scale9Sprite* scale9Image_ = nullptr;  // owned by the protected node
  bool scale9Enabled_ = false;
  engine::Rect capInsets_;
  bool keepContentSize_ = false;
  engine::Size storedContentSize_;
};
