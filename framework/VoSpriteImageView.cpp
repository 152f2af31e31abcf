/*
 * Shows a picture through a nine-slice image under the protected node. A load puts in a fresh
 * image, fills it and ends in loadTextureAfter(), which settles the size and the loaded state;
 * sizes given to setContentSize() reach the image through refreshScale9Sprite(). The slicing flag,
 * cap insets and grey state are kept on the view, so that initScale9Sprite() can give them to each
 * new image.
 */
#include "framework/VoSpriteImageView.h"

#include "engine/nodes/Scale9Sprite.h"

namespace {

bool isZero(const engine::Size& size) { return size == engine::Size::ZERO; }

}  // namespace

VoSpriteImageView* VoSpriteImageView::create() { return engine::createAutoreleased<VoSpriteImageView>(); }

VoSpriteImageView* VoSpriteImageView::create(const std::string& file, bool premultipliedAlpha) {
  return engine::createAutoreleasedWith<VoSpriteImageView>(
      [&](VoSpriteImageView* view) { return view->initWithFile(file, premultipliedAlpha); });
}

VoSpriteImageView::VoSpriteImageView() = default;

bool VoSpriteImageView::init() {
  if (!VoSprite::init()) return false;
  initScale9Sprite();
  Sprite::setCascadeColorEnabled(true);
  Sprite::setCascadeOpacityEnabled(true);
  return true;
}

void VoSpriteImageView::initScale9Sprite() {
  if (scale9Image_) scale9Image_->removeFromParent();
  scale9Image_ = engine::Scale9Sprite::create();
  // With its anchor at the lower left, the image grows from the node's origin over the content
  // area when it is resized or scaled.
  scale9Image_->setAnchorPoint(engine::Vec2::ZERO);
  scale9Image_->setScale9Enabled(scale9Enabled_);
  scale9Image_->setCapInsets(capInsets_);
  scale9Image_->setCascadeColorEnabled(true);
  scale9Image_->setCascadeOpacityEnabled(true);
  // A greyed view stays grey through a reload of its picture (a pressed or disabled look).
  if (isGrayEnabled()) scale9Image_->setState(engine::Scale9Sprite::State::GRAY);
  getProtectedNode()->addChild(scale9Image_);
}

bool VoSpriteImageView::initWithFile(const std::string& file, bool premultipliedAlpha) {
  return initWithFile(file, engine::Rect::ZERO, premultipliedAlpha);
}

bool VoSpriteImageView::initWithFile(const std::string& file, const engine::Rect& rect,
                                     bool premultipliedAlpha) {
  if (!init()) return false;
  {
    StraightAlphaScope straight(!premultipliedAlpha);
    // The insets go with the image: a new image must not fall back to the default thirds.
    scale9Image_->initWithFile(file, rect, capInsets_);
  }
  // The result of the image's own load is not used: once init() has succeeded, the call reports
  // true.
  return loadTextureAfter(file);
}

bool VoSpriteImageView::loadTextureAfter(const std::string& file) {
  loaded_ = true;
  fileName_ = file;
  if (!keepContentSize_ || isZero(storedContentSize_)) {
    // The Node call goes past the override below, so the picture's own size is not stored as if a
    // caller had asked for it.
    Node::setContentSize(scale9Image_ ? scale9Image_->getContentSize() : engine::Size::ZERO);
  } else {
    setContentSize(storedContentSize_);
  }
  if (scale9Image_) {
    scale9Image_->setColor(engine::Color3B::WHITE);
    scale9Image_->setOpacity(255);
  }
  return true;
}

void VoSpriteImageView::setContentSize(const engine::Size& size) {
  // With keeping on and 200 by 100 stored, a call with 64 by 64 changes no size, but the refit
  // below still runs; loadTextureAfter() relies on that to fit a new picture.
  if (!keepContentSize_ || isZero(storedContentSize_)) {
    storedContentSize_ = size;
    Node::setContentSize(size);
  }
  refreshScale9Sprite();
}

void VoSpriteImageView::refreshScale9Sprite() {
  if (!scale9Image_) return;
  const engine::Size& size = getContentSize();
  if (scale9Enabled_) {
    // For a content size of 200 by 100 and a 50 by 50 picture, slicing sets scale 1 and size 200
    // by 100, while the plain way below keeps 50 by 50 and scales by 4 and 2. The scale is reset
    // here because the plain way may have left one.
    scale9Image_->setScale(1.f);
    scale9Image_->setContentSize(size);
    return;
  }
  const engine::Size natural = scale9Image_->getOriginalSize();
  scale9Image_->setContentSize(natural);
  // An empty image has no size to divide by, so its scale is left alone.
  if (natural.width > 0.f && natural.height > 0.f) {
    scale9Image_->setScale(size.width / natural.width, size.height / natural.height);
  }
}

void VoSpriteImageView::setScale9Enabled(bool enabled) {
  scale9Enabled_ = enabled;
  if (scale9Image_) scale9Image_->setScale9Enabled(enabled);
  refreshScale9Sprite();
}

void VoSpriteImageView::setCapInsets(const engine::Rect& capInsets) {
  capInsets_ = capInsets;
  if (scale9Image_) scale9Image_->setCapInsets(capInsets);
}

void VoSpriteImageView::setBlendFunc(const engine::BlendFunc& blend) {
  if (scale9Image_) scale9Image_->setBlendFunc(blend);
}

const engine::BlendFunc& VoSpriteImageView::getBlendFunc() const {
  return scale9Image_ ? scale9Image_->getBlendFunc() : Sprite::getBlendFunc();
}

void VoSpriteImageView::loadSpriteTexture(bool) {
  if (loaded_) return;
  // A load made now overtakes any background load the sprite part might still wait for.
  ++loadGeneration_;
  initScale9Sprite();
  scale9Image_->initWithFile(fileName_, engine::Rect::ZERO, capInsets_);
  loadTextureAfter(fileName_);
}

void VoSpriteImageView::asyncLoadCallback(engine::Texture2D*, bool) {}

void VoSpriteImageView::loadLazySpriteTexture() {
  ++loadGeneration_;
  if (!scale9Image_) initScale9Sprite();
  if (!scale9Image_->initWithFile(kPlaceholderFile)) {
    // Without the placeholder the view still lets its picture go.
    initScale9Sprite();
  }
  // Again past the override, so that the placeholder's size does not replace a stored one.
  Node::setContentSize(scale9Image_->getContentSize());
  loaded_ = false;
}

void VoSpriteImageView::setGrayEnabled(bool gray, bool recursive) {
  if (scale9Image_) {
    scale9Image_->setState(gray ? engine::Scale9Sprite::State::GRAY : engine::Scale9Sprite::State::NORMAL);
  }
  VoBase::setGrayEnabled(gray, recursive);
}

VoBase* VoSpriteImageView::clone(bool copyEvents, bool cloneOthers) {
  auto* copy = engine::createAutoreleased<VoSpriteImageView>();
  if (!copy) return nullptr;
  if (!fileName_.empty() && loaded_) {
    copy->initWithFile(fileName_, true);
  } else {
    copy->fileName_ = fileName_;
    // Unloaded like its source, so that loading the copy later loads its picture.
    if (!fileName_.empty()) copy->loaded_ = false;
  }
  // A view whose size came from its picture has none stored: the copy keeps its own picture's.
  if (!isZero(storedContentSize_)) copy->setContentSize(storedContentSize_);
  copyProperties(this, copy, copyEvents);
  copy->setOpacity(getOpacity());
  copy->setColor(getColor());
  if (scale9Image_) copy->setBlendFunc(scale9Image_->getBlendFunc());
  // Copied only after the size: until here the copy has keeping off and so accepts the size set
  // above.
  copy->keepContentSize_ = keepContentSize_;
  copy->setCapInsets(capInsets_);
  // This comes after the insets because it ends in a refit, which then works with the copy's final
  // size and insets.
  copy->setScale9Enabled(scale9Enabled_);
  cloneSubNodes(this, copy, copyEvents, cloneOthers);
  return copy;
}
