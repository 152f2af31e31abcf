#pragma once

#include <string>

#include "engine/actions/Flippable.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/RenderTypes.h"

namespace engine {

class GLProgram;
class GLProgramState;
class SpriteFrame;
class Texture2D;

// A textured quad: a whole image, a rectangle of it or a sheet frame (rotated and trimmed
// frames keep their original box, so trimming never moves the picture). Quads are transformed
// on the CPU and batched by the renderer with every neighbour of the same texture, program and
// blend function.
class Sprite : public Node, public Flippable {
 public:
  // A sprite without a texture (it shows a white rectangle of its texture rect).
  static Sprite* create();
  // Null when the image file cannot be loaded.
  static Sprite* create(const std::string& file);
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // Null (with a log line) when the sprite-frame cache has no such frame.
  static Sprite* createWithSpriteFrameName(const std::string& name);

  Sprite();
  ~Sprite() override;

  bool init() override;
  virtual bool initWithFile(const std::string& file);
  virtual bool initWithFile(const std::string& file, const Rect& rect);
  virtual bool initWithTexture(Texture2D* texture);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
  virtual bool initWithSpriteFrame(SpriteFrame* frame);
  virtual bool initWithSpriteFrameName(const std::string& name);

  // --- texture and frame ---
  // Shows another texture; the blend function and opacity-modify-RGB follow its alpha kind.
  virtual void setTexture(Texture2D* texture);
  // The texture of a file through the texture cache; a missing file leaves the sprite as it was.
  virtual void setTexture(const std::string& file);
  Texture2D* getTexture() const { return texture_; }
  // The rectangle of the texture shown, content size = its size.
  virtual void setTextureRect(const Rect& rect);
  virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rectRotated_; }
  // Shows a frame: its texture, rectangle, rotation, offset and original size.
  virtual void setSpriteFrame(SpriteFrame* frame);
  virtual void setSpriteFrame(const std::string& name);
  // A new frame describing what the sprite shows now.
  SpriteFrame* getSpriteFrame() const;

  // --- look ---
  void setFlippedX(bool flipped) override;
  void setFlippedY(bool flipped) override;
  bool isFlippedX() const override { return flippedX_; }
  bool isFlippedY() const override { return flippedY_; }
  void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
  const BlendFunc& getBlendFunc() const { return blendFunc_; }
  // The program drawn with; the shared state of a program batches with every sprite using it.
  void setGLProgram(GLProgram* program);
  GLProgram* getGLProgram() const;
  void setGLProgramState(GLProgramState* state);
  GLProgramState* getGLProgramState() const { return programState_; }
  bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }

  // The quad in the sprite's own space, as queued.
  const V3F_C4B_T2F_Quad& getQuad() const { return quad_; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 protected:
  // The node calls it whenever the displayed colour or opacity changed.
  void updateColor() override;
  void updateBlendFunc();
  void setVertexRect(const Rect& rect);
  void setTextureCoords(const Rect& rect);
  void updateOffsetPosition();
  void updateQuadVertices();

  RefPtr<Texture2D> texture_;
  RefPtr<GLProgramState> programState_;
  BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
  Rect rect_;
  bool rectRotated_ = false;
  Vec2 unflippedOffsetPositionFromCenter_;
  Vec2 offsetPosition_;
  bool flippedX_ = false;
  bool flippedY_ = false;
  bool opacityModifyRGB_ = true;
  V3F_C4B_T2F_Quad quad_;
};

}  // namespace engine
