#pragma once

#include <cstdint>
#include <string>

#include "engine/nodes/Sprite.h"
#include "framework/VoBase.h"
#include "framework/VoProtectedNodeHost.h"

namespace engine {
class SpriteFrame;
class Texture2D;
}  // namespace engine

// The framework's image node: an engine sprite with the touch mixin. It loads its image by file
// name at once, in the background or lazily behind a shared placeholder, swaps to the pressed and
// disabled looks by file suffix (or to a stored whole file with the suffix "|"), and carries a
// protected node: a plain node outside the child list, drawn just above the sprite's own image
// and below its children of z-order 0 and above, in the sprite's own space.
class VoSprite : public VoProtectedNodeHost<engine::Sprite>, public VoBase {
 public:
  // The image every unloaded sprite shows until its own is loaded.
  static constexpr const char* kPlaceholderFile = "base/none.png";

  // An empty sprite (no image); null when initialisation fails.
  static VoSprite* create();
  // A sprite showing the file; null when the image cannot be loaded.
  static VoSprite* create(const std::string& file, bool premultipliedAlpha);
  // The same with premultiplied alpha.
  static VoSprite* spriteWithFile(const std::string& file);
  // A sprite showing the file or, when it cannot be loaded, the placeholder picture (logged with
  // the file), so that a button made of it is still there to be tapped; null only when the
  // placeholder cannot be loaded either.
  static VoSprite* createOrPlaceholder(const std::string& file, bool premultipliedAlpha);
  // A sprite that shows the placeholder and loads the file only when asked to.
  static VoSprite* spriteWithoutLoad(const char* file);
  // A sprite showing the frame, whose later loads go through the sprite-frame cache; null for a
  // null frame.
  static VoSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
  // The same for a frame of the sprite-frame cache; null when the cache has no such frame.
  static VoSprite* createWithSpriteFrameName(const std::string& name);
  // An empty sprite whose later loads go through the sprite-frame cache.
  static VoSprite* createWithSpriteFrame();
  // A sprite showing the whole texture, remembering fileName (when not null) for later loads.
  static VoSprite* createWithTexture(engine::Texture2D* texture, const char* fileName = nullptr);

  VoSprite();
  ~VoSprite() override;

  using engine::Sprite::initWithFile;

  // Where a background load ends: shows the texture (keeping anchor, opacity, colour and flips)
  // and, with releaseAfter, gives back the reference the load held.
  virtual void asyncLoadCallback(engine::Texture2D* texture, bool releaseAfter);
  // Where a failed background load ends: gives back the load's reference, nothing more.
  virtual void asyncLoadFailCallback();
  // Shows the placeholder and marks the sprite unloaded; the file name stays for a later load.
  virtual void loadLazySpriteTexture();
  // Shows the file (loaded from now on, also when the image cannot be read); false on failure.
  virtual bool initWithFile(const std::string& file, bool premultipliedAlpha);
  virtual bool initWithFile(const std::string& file, const engine::Rect& rect, bool premultipliedAlpha);
  // Shows a frame of the sprite-frame cache and remembers its name; false when there is none.
  bool initWithSpriteFrameName(const std::string& name) override;
  // Loads the remembered file (or frame) unless it is loaded already; in the background when
  // asked, else at once.
  void loadSpriteTexture(bool async) override;
  // Loads another file; without async and premultipliedAlpha its alpha stays straight.
  virtual void loadSpriteTexture(const std::string& file, bool async, bool premultipliedAlpha);
  void loadSpriteTextureAddSuffix(const char* suffix, const char* fileName, bool async) override;
  void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) override;
  // Shows the placeholder instead of the image, keeping the anchor point.
  void unloadSpriteTexture() override;
  // The content size times the node's (x) scale.
  engine::Size getContentScaleSize() override;
  engine::Rect getContentRectInWorld() override;
  engine::Rect getContentRectInNode() override;
  // Also shows or takes back the disabled look, when the mixin has one.
  void setEnabled(bool enabled, bool recursive = false) override;
  VoBase* clone(bool copyEvents, bool cloneOthers) override;

  bool initWithSpriteFrame(engine::SpriteFrame* frame) override;

  // The remembered file (or frame) name, "" when none.
  const char* getSpriteFileName() const { return fileName_.c_str(); }
  void setSpriteFileName(const std::string& name) { fileName_ = name; }
  // Whether the remembered image has been shown or requested.
  bool isSpriteLoaded() const { return loaded_; }
  bool isSpriteFrameName() const { return frameName_; }

  // The protected node, made on first use (retained, never a child).
  engine::Node* getProtectedNode();
  // The drawing pass with the protected node between the sprite's image and its children of
  // z-order 0 and above.
  void visitProtectedNode(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                          uint32_t parentFlags);

  void onEnter() override;
  void onExit() override;
  void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
             uint32_t parentFlags) override;

 protected:
  // While one of these lives (and is active), decoded images keep straight alpha; the engine's
  // switch goes back to what it was.
  class StraightAlphaScope {
   public:
    explicit StraightAlphaScope(bool active);
    ~StraightAlphaScope();
    StraightAlphaScope(const StraightAlphaScope&) = delete;
    StraightAlphaScope& operator=(const StraightAlphaScope&) = delete;

   private:
    bool active_;
    bool previous_;
  };

  // Whether the sprite shows something other than the engine's stand-in for "no texture".
  bool hasOwnTexture() const;

  std::string fileName_;
  bool loaded_ = true;
  bool frameName_ = false;
  // Counts load requests, so that a background load overtaken by a later load or an unload
  // does not put its older image back when it arrives.
  uint64_t loadGeneration_ = 0;
};
