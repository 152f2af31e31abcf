/*
 * Builds stamps from a file or a texture and draws them in one of two ways, chosen by the canvas's
 * queue-render mode. With the mode on, everything is left to the engine sprite. With it off,
 * creation swaps in a program that applies the transform itself, and draw hands the quad and its
 * transform straight to the renderer.
 */
#include "framework/VoPenSprite.h"

#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "framework/VoCanvas.h"

VoPenSprite* VoPenSprite::create(const std::string& file) {
  auto* sprite = new VoPenSprite();
  // Until autorelease the only reference is the one from new, so a failed init can delete the
  // sprite directly.
  if (!sprite->initWithFile(file)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  sprite->useImmediateProgramIfNeeded();
  return sprite;
}

VoPenSprite* VoPenSprite::createWithTexture(engine::Texture2D* texture) {
  if (!texture) return nullptr;
  auto* sprite = new VoPenSprite();
  if (!sprite->initWithTexture(texture)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  sprite->useImmediateProgramIfNeeded();
  return sprite;
}

void VoPenSprite::useImmediateProgramIfNeeded() {
  // The mode is read once here but again at each draw, so it must be settled before stamps are
  // made.
  if (VoCanvas::isUseRenderQueueMode()) return;
  if (engine::GLProgramState* state = engine::GLProgramState::getOrCreateWithGLProgramName(
          engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR)) {
    setGLProgramState(state);
  }
}

void VoPenSprite::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) {
  if (VoCanvas::isUseRenderQueueMode()) {
    engine::Sprite::draw(renderer, transform, flags);
    return;
  }
  if (!renderer || !texture_ || !engine::GLContext::current()) return;
  if (rect_.size.width <= 0.f || rect_.size.height <= 0.f) return;
  renderer->drawQuadNow(quad_, texture_->getName(), blendFunc_, transform);
}
