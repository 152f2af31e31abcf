#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/renderer/Renderer.h"

namespace engine {

class Image;
class Sprite;
class Texture2D;

// A node that owns a texture to draw into: nodes visited between begin and end land in the
// texture instead of the screen. In queue-render mode (the default) what is drawn between begin
// and end is carried out when the renderer next renders, at the render texture's place in the
// queue; with it off, begin and end act on the texture at once. The node shows its texture
// through a sprite covering its content box (0, 0)-(width, height).
class RenderTexture : public Node {
 public:
  enum class DepthStencil { NONE, DEPTH24_STENCIL8 };

  // RGBA 8 bits a channel; null when the size is not positive or no framebuffer can be made.
  static RenderTexture* create(int width, int height, DepthStencil depthStencil = DepthStencil::NONE);
  RenderTexture();
  ~RenderTexture() override;
  bool initWithWidthAndHeight(int width, int height, DepthStencil depthStencil);

  // Starts drawing into the texture.
  void begin();
  // Starts drawing into the texture after clearing it (colour components 0 to 1).
  void beginWithClear(float r, float g, float b, float a);
  void beginWithClear(float r, float g, float b, float a, float depth);
  void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
  // Ends drawing into the texture.
  void end();
  // Clears the colour (begin with a clear, then end).
  void clear(float r, float g, float b, float a);
  // Visits a node into the texture with its parent's world transform; call between begin and end.
  void visitNode(Node* node);

  void setQueueRenderMode(bool queued) { queueRenderMode_ = queued; }
  bool isQueueRenderMode() const { return queueRenderMode_; }

  // A new image of the texture's pixels (retained: the caller releases it); upright (rows from
  // the top of the picture) when `flipImage`, else in GL order (the bottom row first). Draws
  // still queued are not in it: render first. Null without pixels.
  Image* newImage(bool flipImage = true);
  // The same into an existing image, which takes the texture's size.
  bool readIntoImage(Image* image, bool flipImage = true);
  // Saves the picture (upright) as PNG or JPEG by extension; `isRGBA` false drops alpha.
  bool saveToFile(const std::string& path, bool isRGBA = true);

  // Attaches the texture to the framebuffer again, after its image was replaced in place (a
  // new size re-makes the depth-stencil buffer too).
  void rebindTexture();

  Sprite* getSprite() const { return sprite_; }
  Texture2D* getTexture() const { return texture_; }
  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }

  // The offset that parallax nodes add to their absolute position while a node tree is
  // captured into a texture (the captured root was moved; parallax layers must follow it).
  static void setDrawingOffset(const Vec2& offset);
  static const Vec2& getDrawingOffset();

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

 public:
  // One queued begin/end pass (internal to the render texture).
  struct Pass;

 private:
  Pass* nextPass();
  void beginInternal(bool clearColor, float r, float g, float b, float a, bool clearDepth, float depth,
                     bool clearStencil, int stencil);
  void onBegin();
  void onClear(const Pass& pass);
  void onEnd();

  int width_ = 0;
  int height_ = 0;
  DepthStencil depthStencil_ = DepthStencil::NONE;
  unsigned int framebuffer_ = 0;
  unsigned int depthStencilBuffer_ = 0;
  RefPtr<Texture2D> texture_;
  RefPtr<Sprite> sprite_;
  bool queueRenderMode_ = true;

  // State saved by begin and put back by end.
  int previousFramebuffer_ = 0;
  Rect previousViewport_;
  Renderer::ScissorState previousScissor_;

  std::vector<std::unique_ptr<Pass>> passes_;
  size_t passIndex_ = 0;
  uint64_t passRenderCount_ = 0;
  Pass* openPass_ = nullptr;
  int immediateQueue_ = -1;
};

}  // namespace engine
