/*
 * Redirects rendering into a texture attached to a framebuffer object, then shows that texture
 * through a flipped sprite. The begin variants go through beginInternal, which takes a Pass and
 * pushes a render queue so that visited nodes add their commands there; end closes that pass and
 * pops the queue. onBegin, onClear and onEnd do the GL work, either as commands inside the pass's
 * group or called directly in immediate mode. openPass_ pairs begin with end, while passIndex_ and
 * passRenderCount_ decide when a Pass may be reused. Without a GL context framebuffer_ stays 0 and
 * drawing is discarded.
 */
#include "engine/nodes/RenderTexture.h"

#include <cfloat>
#include <cstring>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLHeaders.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {
Vec2 g_drawingOffset;
}


// The commands of one begin/end pass in queue-render mode; a frame may hold several passes.
struct RenderTexture::Pass {
  GroupCommand group;
  CustomCommand beginCommand;
  CustomCommand clearCommand;
  CustomCommand endCommand;
  bool clearColor = false, clearDepth = false, clearStencil = false;
  float r = 0, g = 0, b = 0, a = 0, depth = 1.f;
  int stencil = 0;
};

namespace {
// Passes of render textures destroyed while their commands were still queued: kept, disarmed,
// until the renderer has rendered past them, so the queue never points at freed commands.
struct PassGraveyard {
  std::vector<std::unique_ptr<RenderTexture::Pass>> passes;
  // The renderer's count when the list was last emptied; a different count means a render has
  // happened since.
  uint64_t renderCount = 0;
};
PassGraveyard& graveyard() {
  // Never deleted, so a render texture destroyed during program exit can still reach it.
  static auto* g = new PassGraveyard();
  return *g;
}
}  // namespace

void RenderTexture::setDrawingOffset(const Vec2& offset) { g_drawingOffset = offset; }
const Vec2& RenderTexture::getDrawingOffset() { return g_drawingOffset; }

RenderTexture* RenderTexture::create(int width, int height, DepthStencil depthStencil) {
  return createAutoreleasedWith<RenderTexture>(
      [&](RenderTexture* rt) { return rt->initWithWidthAndHeight(width, height, depthStencil); });
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
  Renderer* renderer = Renderer::instanceIfAny();
  PassGraveyard& dead = graveyard();
  if (renderer && renderer->getRenderCount() != dead.renderCount) {
    dead.passes.clear();
    dead.renderCount = renderer->getRenderCount();
  }
  // Only the first passIndex_ passes were handed out since the last render, so only those can
  // still be queued.
  if (renderer && passRenderCount_ == renderer->getRenderCount() && passIndex_ > 0) {
    for (size_t i = 0; i < passIndex_; ++i) {
      Pass* pass = passes_[i].get();
      // The functions capture this render texture, which is going away, so they are emptied.
      // Moving the unique_ptr keeps the Pass at its address, which the queue still points to.
      pass->beginCommand.func = nullptr;
      pass->clearCommand.func = nullptr;
      pass->endCommand.func = nullptr;
      dead.passes.push_back(std::move(passes_[i]));
    }
  }
  // Destroyed between begin and end: the queue pushed by begin must come off the renderer's stack,
  // or later commands would keep going into it.
  if (openPass_ && renderer) renderer->popGroup();
  if (GLContext::current()) {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depthStencilBuffer_) glDeleteRenderbuffers(1, &depthStencilBuffer_);
  }
  if (immediateQueue_ >= 0) {
    if (Renderer* renderer = Renderer::instanceIfAny()) renderer->releaseRenderQueue(immediateQueue_);
  }
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, DepthStencil depthStencil) {
  if (!Node::init()) return false;
  if (!Texture2D::fitsTexture(width, height)) {
    logPrint(LogPriority::WARN, "engine", "RenderTexture: bad size %dx%d (the largest texture is %d)", width, height,
             Texture2D::getMaxTextureSize());
    return false;
  }
  width_ = width;
  height_ = height;
  depthStencil_ = depthStencil;
  texture_ = RefPtr<Texture2D>::adopt(new Texture2D());
  if (!texture_->initWithData(nullptr, 0, width, height, true)) {
    logPrint(LogPriority::WARN, "engine", "RenderTexture: cannot make a %dx%d texture", width, height);
    return false;
  }
  texture_->setAntiAliasTexParameters();
  if (GLContext::current()) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    rebindTexture();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
      // The texture was made without pixel data, so the clear gives it a defined, transparent
      // start.
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      logPrint(LogPriority::WARN, "engine", "RenderTexture: framebuffer incomplete (0x%x)", status);
      return false;
    }
  }
  sprite_ = Sprite::createWithTexture(texture_);
  if (!sprite_) return false;
  // The texture's first row is the picture's bottom row.
  sprite_->setFlippedY(true);
  sprite_->setPosition(Vec2(width / 2.f, height / 2.f));
  setContentSize(Size(float(width), float(height)));
  setAnchorPoint(Vec2::ANCHOR_MIDDLE);
  setIgnoreAnchorPointForPosition(true);
  return true;
}

void RenderTexture::rebindTexture() {
  if (!framebuffer_ || !texture_ || !GLContext::current()) return;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->getName(), 0);
  const int w = texture_->getPixelsWide(), h = texture_->getPixelsHigh();
  // The buffer is made on the first call and resized only when the texture's size differs from the
  // recorded one, for instance 256x256 replaced by 512x512; OpenGL ES 2 wants all attachments to
  // be the same size. width_ and height_ must therefore still hold the old size here.
  if (depthStencil_ == DepthStencil::DEPTH24_STENCIL8 && (!depthStencilBuffer_ || w != width_ || h != height_)) {
    if (!depthStencilBuffer_) glGenRenderbuffers(1, &depthStencilBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencilBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    if (sprite_) {
      sprite_->setTextureRect(Rect(0, 0, float(w), float(h)));
      sprite_->setPosition(Vec2(w / 2.f, h / 2.f));
    }
    setContentSize(Size(float(w), float(h)));
  }
}

// Hands out passes from a pool that grows to the largest number of begins between two renders.
// Three begins take indices 0, 1 and 2; after the next render the count differs and index 0 is
// used again.
RenderTexture::Pass* RenderTexture::nextPass() {
  Renderer* renderer = Renderer::getInstance();
  if (renderer->getRenderCount() != passRenderCount_) {
    // Everything queued before the last render has been carried out: the passes are free again.
    passRenderCount_ = renderer->getRenderCount();
    passIndex_ = 0;
  }
  // Passes are held by pointer, so growing the vector does not move those whose commands are
  // already queued.
  if (passIndex_ == passes_.size()) passes_.push_back(std::make_unique<Pass>());
  return passes_[passIndex_++].get();
}

void RenderTexture::begin() { beginInternal(false, 0, 0, 0, 0, false, 1.f, false, 0); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  beginInternal(true, r, g, b, a, false, 1.f, false, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth) {
  beginInternal(true, r, g, b, a, true, depth, false, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
  beginInternal(true, r, g, b, a, true, depth, true, stencil);
}

void RenderTexture::beginInternal(bool clearColor, float r, float g, float b, float a, bool clearDepth, float depth,
                                  bool clearStencil, int stencil) {
  Renderer* renderer = Renderer::getInstance();
  if (openPass_) {
    logPrint(LogPriority::WARN, "engine", "RenderTexture: begin while already begun");
    return;
  }
  if (!framebuffer_) {
    // Without graphics nothing is drawn: what is visited until end is dropped there, so it
    // never piles up in a renderer that no frame renders.
    if (passes_.empty()) passes_.push_back(std::make_unique<Pass>());
    // The pass only marks that begin was called, so that end finds its match; none of its commands
    // is used.
    openPass_ = passes_.front().get();
    if (immediateQueue_ < 0) immediateQueue_ = renderer->acquireRenderQueue();
    renderer->pushGroup(immediateQueue_);
    return;
  }
  Pass* pass = nextPass();
  pass->clearColor = clearColor;
  pass->r = r, pass->g = g, pass->b = b, pass->a = a;
  pass->clearDepth = clearDepth && depthStencil_ != DepthStencil::NONE;
  pass->depth = depth;
  pass->clearStencil = clearStencil && depthStencil_ != DepthStencil::NONE;
  pass->stencil = stencil;
  openPass_ = pass;
  if (queueRenderMode_) {
    pass->group.init(globalZOrder_);
    // The group goes into the current queue before its own queue is pushed; the other way round it
    // would be added to itself.
    renderer->addCommand(&pass->group);
    renderer->pushGroup(pass->group.getRenderQueueID());
    // The group sorts on its own: these two stay ahead of anything visited into it.
    pass->beginCommand.init(-FLT_MAX);
    pass->beginCommand.func = [this] { onBegin(); };
    renderer->addCommand(&pass->beginCommand);
    if (pass->clearColor || pass->clearDepth || pass->clearStencil) {
      // This has the same order as beginCommand, so it must be added after it for the clear to
      // find the texture's framebuffer bound.
      pass->clearCommand.init(-FLT_MAX);
      pass->clearCommand.func = [this, pass] { onClear(*pass); };
      renderer->addCommand(&pass->clearCommand);
    }
  } else {
    // Immediate mode binds and clears now, then collects the commands of visited nodes in a
    // private queue, acquired once and kept until destruction, for end to render.
    if (immediateQueue_ < 0) immediateQueue_ = renderer->acquireRenderQueue();
    onBegin();
    onClear(*pass);
    renderer->pushGroup(immediateQueue_);
  }
}

void RenderTexture::end() {
  Renderer* renderer = Renderer::getInstance();
  Pass* pass = openPass_;
  if (!pass) {
    logPrint(LogPriority::WARN, "engine", "RenderTexture: end without begin");
    return;
  }
  openPass_ = nullptr;
  if (!framebuffer_) {
    if (renderer->getCurrentRenderQueue() == immediateQueue_) {
      renderer->cleanQueue(immediateQueue_);
      renderer->popGroup();
    }
  } else if (queueRenderMode_ && renderer->getCurrentRenderQueue() == pass->group.getRenderQueueID()) {
    pass->endCommand.init(FLT_MAX);
    pass->endCommand.func = [this] { onEnd(); };
    renderer->addCommand(&pass->endCommand);
    renderer->popGroup();
  } else {
    if (immediateQueue_ >= 0 && renderer->getCurrentRenderQueue() == immediateQueue_) {
      // The collected commands must run while the texture's framebuffer is still bound, hence
      // before onEnd.
      renderer->renderQueue(immediateQueue_);
      renderer->popGroup();
    }
    onEnd();
  }
}

// In queue-render mode this only queues the clear; the pixels change at the next render.
void RenderTexture::clear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a);
  end();
}

void RenderTexture::visitNode(Node* node) {
  if (!node) return;
  Node* parent = node->getParent();
  const Mat4 parentTransform = parent ? parent->getNodeToWorldTransform() : Mat4::IDENTITY;
  node->visit(Renderer::getInstance(), parentTransform, FLAGS_TRANSFORM_DIRTY);
}

// Saves what onEnd puts back. There is one slot for each saved value, so passes of the same render
// texture have to run one after another, not nested.
void RenderTexture::onBegin() {
  if (!GLContext::current()) return;
  Renderer* renderer = Renderer::getInstance();
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
  previousViewport_ = renderer->getViewport();
  renderer->pushMatrix(Renderer::MatrixStack::PROJECTION);
  // One unit is one pixel with the origin at the bottom left: in a 200x100 texture, (200, 100) is
  // the top right corner.
  renderer->loadMatrix(Renderer::MatrixStack::PROJECTION,
                       Mat4::createOrthographicOffCenter(0, float(width_), 0, float(height_), -1024, 1024));
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  renderer->setViewport(0, 0, width_, height_);
  // A clipping parent's scissor box is in window pixels and means nothing in the texture: the
  // pass starts unclipped (clipping nodes inside it set their own) and end puts it back.
  previousScissor_ = Renderer::saveScissorState();
  glDisable(GL_SCISSOR_TEST);
}

void RenderTexture::onClear(const Pass& pass) {
  if (!GLContext::current()) return;
  GLbitfield mask = 0;
  if (pass.clearColor) {
    glClearColor(pass.r, pass.g, pass.b, pass.a);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (pass.clearDepth) {
    // glClear obeys the write masks, so depth writes are turned on first; a mask left off by an
    // earlier draw would make the clear do nothing. The stencil mask below is set for the same
    // reason.
    glDepthMask(GL_TRUE);
    glClearDepthf(pass.depth);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (pass.clearStencil) {
    glStencilMask(0xFF);
    glClearStencil(pass.stencil);
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  if (mask) glClear(mask);
}

// Undoes onBegin, and tests for a context in the same way so that matrix pushes and pops stay
// balanced.
void RenderTexture::onEnd() {
  if (!GLContext::current()) return;
  Renderer* renderer = Renderer::getInstance();
  Renderer::restoreScissorState(previousScissor_);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
  renderer->setViewport(static_cast<int>(previousViewport_.origin.x), static_cast<int>(previousViewport_.origin.y),
                        static_cast<int>(previousViewport_.size.width),
                        static_cast<int>(previousViewport_.size.height));
  renderer->popMatrix(Renderer::MatrixStack::PROJECTION);
}

bool RenderTexture::readIntoImage(Image* image, bool flipImage) {
  if (!image || !framebuffer_ || !GLContext::current()) return false;
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(height_));
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  // GL gives the bottom row first, so row y is taken from height_ - 1 - y; with three rows, 0 and
  // 2 trade places and 1 stays.
  if (flipImage) {
    std::vector<uint8_t> upright(pixels.size());
    for (int y = 0; y < height_; ++y)
      std::memcpy(upright.data() + row * y, pixels.data() + row * (height_ - 1 - y), row);
    pixels.swap(upright);
  }
  return image->initWithRawData(pixels.data(), pixels.size(), width_, height_, 8, true);
}

Image* RenderTexture::newImage(bool flipImage) {
  auto* image = new Image();
  if (!readIntoImage(image, flipImage)) {
    delete image;
    return nullptr;
  }
  return image;
}

bool RenderTexture::saveToFile(const std::string& path, bool isRGBA) {
  // adopt takes over the reference newImage returns, so the image is released on each way out, and
  // a failed read leaves the pointer null.
  const RefPtr<Image> image = RefPtr<Image>::adopt(newImage(true));
  if (!image) {
    logPrint(LogPriority::WARN, "engine", "RenderTexture: nothing to save to %s", path.c_str());
    return false;
  }
  return image->saveToFile(path, !isRGBA);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  if (!renderer || !sprite_) return;
  // The sprite is not added as a child, so it is visited by hand with this node's transform, and
  // marked dirty each time so that it follows that transform.
  sprite_->visit(renderer, transform, flags | FLAGS_TRANSFORM_DIRTY);
}

}  // namespace engine
