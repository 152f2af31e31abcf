#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// An image stretched to any size in nine slices: the four corners keep their size, the edges
// stretch along one axis and the centre along both. Cap insets are the centre rectangle in the
// image (points from its top-left); a zero rectangle means the middle third on both axes. With
// nine slices off the whole image is stretched. Drawn as up to nine quads in one command.
class Scale9Sprite : public Node {
 public:
  enum class State { NORMAL, GRAY };

  // An empty nine-slice sprite (it draws nothing until it gets an image).
  static Scale9Sprite* create();
  // Null (logged) when the image cannot be loaded.
  static Scale9Sprite* create(const std::string& file);
  static Scale9Sprite* create(const std::string& file, const Rect& rect);
  static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
  static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
  // A rectangle of a texture; `rotated` for a sheet frame stored a quarter turn clockwise.
  static Scale9Sprite* createWithTexture(Texture2D* texture, const Rect& rect = Rect::ZERO,
                                         const Rect& capInsets = Rect::ZERO, bool rotated = false);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
  // Null (logged) when the sprite-frame cache has no such frame.
  static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

  Scale9Sprite();
  ~Scale9Sprite() override;

  bool init() override;
  // A zero rectangle means the whole image. False (logged) when the image cannot be loaded.
  virtual bool initWithFile(const std::string& file, const Rect& rect = Rect::ZERO,
                            const Rect& capInsets = Rect::ZERO);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect = Rect::ZERO, const Rect& capInsets = Rect::ZERO,
                               bool rotated = false);
  virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
  virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

  // The centre rectangle of the image (points from its top-left).
  virtual void setCapInsets(const Rect& capInsets);
  const Rect& getCapInsets() const { return capInsets_; }
  // The effective insets on each side, in image points.
  float getInsetLeft() const;
  float getInsetTop() const;
  float getInsetRight() const;
  float getInsetBottom() const;

  // The size drawn; the same as the content size.
  void setPreferredSize(const Size& size) { setContentSize(size); }
  // The image's own size before stretching.
  const Size& getOriginalSize() const { return originalSize_; }
  void setContentSize(const Size& size) override;

  // Nine slices (on) or the whole image stretched (off).
  virtual void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return scale9Enabled_; }
  // Grey draws the image through the grey program of the program cache.
  virtual void setState(State state);
  State getState() const { return state_; }

  // The image shown and its rectangle in the texture (points from the top-left).
  Texture2D* getTexture() const { return texture_; }
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rotated_; }
  // The blend function; by default the texture's alpha kind decides it.
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return blendFunc_; }
  bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }

  // The quads as they are drawn, in the node's own space (for tests and tools).
  const V3F_C4B_T2F_Quad* getQuads();
  size_t getQuadCount();

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  void updateColor() override { colorsDirty_ = true; }

 private:
  void rebuild();
  void applyColors();
  // Texture coordinates of a point of the image given from its top-left, in points.
  void uvAt(float fx, float fy, float* u, float* v) const;

  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool rotated_ = false;
  Size originalSize_;
  Rect capInsets_;
  bool scale9Enabled_ = true;
  State state_ = State::NORMAL;
  BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
  bool blendSet_ = false;
  bool opacityModifyRGB_ = true;

  bool quadsDirty_ = true;
  bool colorsDirty_ = true;
  V3F_C4B_T2F_Quad quads_[9];
  size_t quadCount_ = 0;
  QuadCommand command_;
};

}  // namespace engine
