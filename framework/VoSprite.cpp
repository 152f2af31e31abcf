/*
 * Implements a sprite whose image can be loaded later, replaced by a suffixed variant and let go
 * again. fileName_ and frameName_ tell the loading methods what to fetch and from where, and
 * loaded_ tells them whether there is anything to do. loadGeneration_ rises with each started load
 * and each return to the placeholder, so a background result that arrives too late is recognised
 * and dropped. A protected node, made on first use and kept apart from the children, is entered,
 * exited, cloned and drawn by explicit calls.
 */
#include "framework/VoSprite.h"

#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/WhiteTexture.h"
#include "platform/VoUtils.h"

namespace {

// The look a re-initialisation with another image must not lose.
struct SpriteLook {
  engine::Vec2 anchor;
  engine::Color3B color;
  uint8_t opacity = 255;
  bool flippedX = false;
  bool flippedY = false;

  // Copies the values, so the snapshot stays intact while the same sprite is initialised again.
  explicit SpriteLook(const engine::Sprite* sprite)
      : anchor(sprite->getAnchorPoint()),
        color(sprite->getColor()),
        opacity(sprite->getOpacity()),
        flippedX(sprite->isFlippedX()),
        flippedY(sprite->isFlippedY()) {}

  void applyTo(engine::Sprite* sprite) const {
    sprite->setAnchorPoint(anchor);
    sprite->setColor(color);
    sprite->setOpacity(opacity);
    sprite->setFlippedX(flippedX);
    sprite->setFlippedY(flippedY);
  }
};

}  // namespace

// The flag belongs to the image class and affects every PNG decoded while it is off. Its old value
// is remembered, so nested scopes restore correctly; an inactive scope changes nothing.
VoSprite::StraightAlphaScope::StraightAlphaScope(bool active)
    : active_(active), previous_(engine::Image::isPNGPremultipliedAlphaEnabled()) {
  if (active_) engine::Image::setPNGPremultipliedAlphaEnabled(false);
}

VoSprite::StraightAlphaScope::~StraightAlphaScope() {
  if (active_) engine::Image::setPNGPremultipliedAlphaEnabled(previous_);
}

// ----- creation -----

VoSprite* VoSprite::create() { return engine::createAutoreleased<VoSprite>(); }

VoSprite* VoSprite::create(const std::string& file, bool premultipliedAlpha) {
  return engine::createAutoreleasedWith<VoSprite>(
      [&](VoSprite* sprite) { return sprite->initWithFile(file, premultipliedAlpha); });
}

VoSprite* VoSprite::spriteWithFile(const std::string& file) { return create(file, true); }

// Gives the image, or the placeholder with a warning, or null with a warning when neither loads,
// so the result still needs a null check.
VoSprite* VoSprite::createOrPlaceholder(const std::string& file, bool premultipliedAlpha) {
  if (VoSprite* sprite = create(file, premultipliedAlpha)) return sprite;
  engine::Texture2D* placeholder = engine::TextureCache::getInstance()->addImage(kPlaceholderFile);
  VoSprite* sprite = placeholder ? createWithTexture(placeholder) : nullptr;
  engine::logPrint(engine::LogPriority::WARN, "VoUtils", "%s: %s", "VoSprite",
                   (file + (sprite ? std::string(" cannot be loaded; the placeholder ") + kPlaceholderFile +
                                         " is drawn instead"
                                   : std::string(" cannot be loaded, nor the placeholder ") + kPlaceholderFile))
                       .c_str());
  return sprite;
}

// Shows the placeholder and only notes the file name. With loaded_ left false, a later
// loadSpriteTexture call fetches the real image.
VoSprite* VoSprite::spriteWithoutLoad(const char* file) {
  auto* sprite = new VoSprite();
  sprite->loadLazySpriteTexture();
  if (file) sprite->fileName_ = file;
  sprite->autorelease();
  return sprite;
}

VoSprite* VoSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
  if (!frame) return nullptr;
  return engine::createAutoreleasedWith<VoSprite>(
      [&](VoSprite* sprite) { return sprite->initWithSpriteFrame(frame); });
}

VoSprite* VoSprite::createWithSpriteFrameName(const std::string& name) {
  engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (!frame) {
    engine::logPrint(engine::LogPriority::DEBUG, "VoUtils", "%s: %s", "createWithSpriteFrameName",
                     ("no sprite frame named " + name).c_str());
    return nullptr;
  }
  VoSprite* sprite = createWithSpriteFrame(frame);
  // The frame alone carries no name here; keeping it lets the sprite look the frame up again after
  // an unload.
  if (sprite) sprite->fileName_ = name;
  return sprite;
}

VoSprite* VoSprite::createWithSpriteFrame() {
  VoSprite* sprite = create();
  // Marks fileName_ as a sprite frame name, so that loading asks the frame cache and not the
  // texture cache.
  if (sprite) sprite->frameName_ = true;
  return sprite;
}

VoSprite* VoSprite::createWithTexture(engine::Texture2D* texture, const char* fileName) {
  auto* sprite = new VoSprite();
  // The sprite is not in the autorelease pool yet, so a failed start must delete it by hand.
  // Adding it to the pool earlier would lead to a second release.
  if (!sprite->initWithTexture(texture)) {
    delete sprite;
    return nullptr;
  }
  if (fileName) sprite->fileName_ = fileName;
  sprite->autorelease();
  return sprite;
}

VoSprite::VoSprite() {
  setVoInstanceType(1);
  // Children follow the sprite's fades and tints, the pressed look included.
  Sprite::setCascadeOpacityEnabled(true);
  Sprite::setCascadeColorEnabled(true);
}

VoSprite::~VoSprite() = default;

// ----- initialisation -----

bool VoSprite::initWithFile(const std::string& file, bool premultipliedAlpha) {
  loaded_ = true;
  fileName_ = file;
  // The scope has to live through the init call below. The result is computed before the
  // destructor puts the flag back.
  StraightAlphaScope straight(!premultipliedAlpha);
  return Sprite::initWithFile(file);
}

bool VoSprite::initWithFile(const std::string& file, const engine::Rect& rect, bool premultipliedAlpha) {
  loaded_ = true;
  fileName_ = file;
  StraightAlphaScope straight(!premultipliedAlpha);
  return Sprite::initWithFile(file, rect);
}

bool VoSprite::initWithSpriteFrameName(const std::string& name) {
  fileName_ = name;
  return Sprite::initWithSpriteFrameName(name);
}

bool VoSprite::initWithSpriteFrame(engine::SpriteFrame* frame) {
  loaded_ = true;
  frameName_ = true;
  return Sprite::initWithSpriteFrame(frame);
}

// ----- loading -----

void VoSprite::loadSpriteTexture(bool async) {
  // Also stops a second request while a background load is running, because that path sets loaded_
  // as soon as it starts.
  if (loaded_) return;
  ++loadGeneration_;
  if (frameName_) {
    const SpriteLook look(this);
    initWithSpriteFrameName(fileName_);
    look.applyTo(this);
    loaded_ = true;
    return;
  }
  if (async) {
    // The load holds the sprite until one of its two callbacks has run.
    retain();
    loaded_ = true;
    const uint64_t generation = loadGeneration_;
    engine::TextureCache::getInstance()->addImageAsync(
        fileName_,
        [this, generation](engine::Texture2D* texture) {
          // A load started as generation 5 finds 6 here if the sprite was unloaded or given
          // another file meanwhile. The texture is then ignored, but the reference taken for the
          // load must still be given back.
          if (generation == loadGeneration_) {
            asyncLoadCallback(texture, true);
          } else {
            release();
          }
        },
        [this](const std::string&) { asyncLoadFailCallback(); });
    return;
  }
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(fileName_);
  asyncLoadCallback(texture, false);
  loaded_ = true;
}

void VoSprite::asyncLoadCallback(engine::Texture2D* texture, bool releaseAfter) {
  // Without a texture the sprite keeps showing what it had.
  if (texture) {
    const SpriteLook look(this);
    initWithTexture(texture);
    look.applyTo(this);
  }
  // This may drop the last reference and destroy the sprite, so it has to stay the final step.
  if (releaseAfter) release();
}

void VoSprite::asyncLoadFailCallback() { release(); }

void VoSprite::loadSpriteTexture(const std::string& file, bool async, bool premultipliedAlpha) {
  fileName_ = file;
  // Lets the request pass the loaded_ check even when the sprite already shows another image.
  loaded_ = false;
  // The alpha flag can only be switched around a load that finishes inside this call. With a
  // background load the scope would end before the image was decoded.
  if (!async && !premultipliedAlpha) {
    StraightAlphaScope straight(true);
    loadSpriteTexture(false);
  } else {
    loadSpriteTexture(async);
  }
}

void VoSprite::loadLazySpriteTexture() {
  // Makes a background load still on its way outdated, so it cannot replace the placeholder later.
  // fileName_ stays, which allows the image to be loaded again.
  ++loadGeneration_;
  engine::Texture2D* placeholder = engine::TextureCache::getInstance()->addImage(kPlaceholderFile);
  // Without the placeholder the sprite still lets its image go and shows nothing.
  if (!placeholder || !initWithTexture(placeholder)) Sprite::init();
  loaded_ = false;
}

void VoSprite::unloadSpriteTexture() {
  if (!loaded_) return;
  // Initialising with the placeholder can reset the anchor, which would shift the sprite on
  // screen.
  const engine::Vec2 anchor = getAnchorPoint();
  loadLazySpriteTexture();
  setAnchorPoint(anchor);
}

void VoSprite::loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool async) {
  if (!suffix) return;
  // A leading bar means there is no suffix to append: the given file name, if there is one,
  // replaces the whole image.
  if (suffix[0] == '|') {
    // No whole file to swap to: the current image and its name stay.
    if (fileName && *fileName) loadSpriteTexture(fileName, async, true);
    return;
  }
  if (fileName_.empty()) return;
  // A null file name is turned into an empty one first, since a string must not be built from a
  // null pointer.
  const std::string name = VoUtils::addFileSuffix(fileName_, suffix, fileName ? fileName : "");
  if (name != fileName_) loadSpriteTexture(name, async, true);
}

void VoSprite::loadSpriteTextureRemoveSuffix(const char* suffix, bool async) {
  if (!suffix) return;
  // With a leading bar there is no suffix to strip from the name, so the way back is the
  // separately kept normal file name.
  if (suffix[0] == '|') {
    if (!normalFileName_.empty()) loadSpriteTexture(normalFileName_, async, true);
    return;
  }
  if (fileName_.empty()) return;
  const std::string name = VoUtils::removeFileSuffix(fileName_, suffix);
  // An unchanged name means the suffix was not there, and the image is not loaded again.
  if (name != fileName_) loadSpriteTexture(name, async, true);
}

void VoSprite::setEnabled(bool enabled, bool recursive) {
  VoBase::setEnabled(enabled, recursive);
  // Without a disabled suffix only the state changes. The swap below is synchronous, so the new
  // look is in place when the call returns.
  if (!disabledSpriteSuffix_) return;
  if (enabled) loadSpriteTextureRemoveSuffix(disabledSpriteSuffix_, false);
  else loadSpriteTextureAddSuffix(disabledSpriteSuffix_, disabledFileName_.c_str(), false);
}

// ----- content -----

engine::Size VoSprite::getContentScaleSize() {
  const engine::Size& size = getContentSize();
  return engine::Size(size.width * getScaleX(), size.height * getScaleX());
}

engine::Rect VoSprite::getContentRectInNode() {
  return engine::Rect(0.f, 0.f, getContentSize().width, getContentSize().height);
}

// The result is the upright box around the transformed sprite, so a 100 by 100 sprite turned by 45
// degrees gives about 141 by 141.
engine::Rect VoSprite::getContentRectInWorld() {
  return getNodeToWorldAffineTransform().applyRect(getContentRectInNode());
}

// The engine's shared white texture counts as no image, so clone does not copy a frame from it.
bool VoSprite::hasOwnTexture() const {
  return getTexture() && getTexture() != engine::whiteTexture();
}

VoBase* VoSprite::clone(bool copyEvents, bool cloneOthers) {
  VoSprite* copy = create();
  if (!copy) return nullptr;
  if (hasOwnTexture()) {
    // The frame the source shows (its rectangle, rotation and trim), so that a sheet frame stays
    // that frame; a whole image is a frame of the whole texture.
    copy->Sprite::initWithSpriteFrame(getSpriteFrame());
  }
  // The init above is called on the base class, which skips this class's override and its changes
  // to loaded_ and frameName_. Both are taken from the source here, so a clone of an unloaded
  // sprite can still load its image later.
  copy->fileName_ = fileName_;
  copy->frameName_ = frameName_;
  copy->loaded_ = loaded_;
  copyProperties(this, copy, copyEvents);
  copy->setOpacity(getOpacity());
  copy->setColor(getColor());
  copy->setBlendFunc(getBlendFunc());
  copy->setFlippedX(isFlippedX());
  copy->setFlippedY(isFlippedY());
  // Checked first because getProtectedNode creates the node: a source without one gives a copy
  // without one.
  if (protectedNode_) cloneSubNodes(protectedNode_, copy->getProtectedNode(), copyEvents, cloneOthers);
  cloneSubNodes(this, copy, copyEvents, cloneOthers);
  return copy;
}

// ----- protected node and life cycle -----

engine::Node* VoSprite::getProtectedNode() {
  if (!protectedNode_) {
    protectedNode_ = engine::Node::create();
    protectedNode_->setCascadeColorEnabled(true);
    protectedNode_->setCascadeOpacityEnabled(true);
    // The node is not added as a child, so it must be handed the camera mask and the displayed
    // opacity and colour explicitly. With cascading off it starts from the neutral values, 255 and
    // white.
    protectedNode_->setCameraMask(getCameraMask(), true);
    protectedNode_->updateDisplayedOpacity(isCascadeOpacityEnabled() ? getDisplayedOpacity() : 255);
    protectedNode_->updateDisplayedColor(isCascadeColorEnabled() ? getDisplayedColor()
                                                                 : engine::Color3B::WHITE);
    // It joins the sprite's life cycle where the sprite stands now.
    if (isRunning()) {
      protectedNode_->onEnter();
      protectedNode_->onEnterTransitionDidFinish();
    }
  }
  return protectedNode_;
}

// The protected node enters last, after the sprite and its children; onExit keeps the same order.
void VoSprite::onEnter() {
  doOnEnter();
  Sprite::onEnter();
  enterProtectedNode();
}

void VoSprite::onExit() {
  doOnExit();
  Sprite::onExit();
  exitProtectedNode();
}

// ----- drawing -----

void VoSprite::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                     uint32_t parentFlags) {
  // A sprite without a protected node takes the engine's ordinary drawing path.
  if (protectedNode_) visitProtectedNode(renderer, parentTransform, parentFlags);
  else Sprite::visit(renderer, parentTransform, parentFlags);
}

void VoSprite::visitProtectedNode(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                                  uint32_t parentFlags) {
  // This path does not go through Sprite::visit, so the visibility and camera checks have to be
  // made here.
  if (!isVisible() || !isVisitableByVisitingCamera()) return;
  visitAroundProtectedNode(renderer, parentTransform, parentFlags);
}
