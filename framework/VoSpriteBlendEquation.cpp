/*
 * Brackets the sprite's drawing with two render commands, one switching the GL blend equation and
 * one putting it back. visit() only queues them around what VoSprite::visit() queues;
 * blendEquationMode_ is read later, when the commands run.
 */
#include "framework/VoSpriteBlendEquation.h"

#include "engine/renderer/Renderer.h"

VoSpriteBlendEquation* VoSpriteBlendEquation::create(const char* file) {
  auto* sprite = new VoSpriteBlendEquation();
  sprite->autorelease();
  sprite->initWithFile(file ? file : "", true);
  return sprite;
}

void VoSpriteBlendEquation::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                                  uint32_t parentFlags) {
  if (!renderer) {
    VoSprite::visit(renderer, parentTransform, parentFlags);
    return;
  }
  // The commands are members because the renderer is given their addresses and runs them after
  // visit() has returned; the sprite must live until then.
  beforeVisitCommand_.init(getGlobalZOrder());
  beforeVisitCommand_.func = [this] { onBeforeVisitScissor(); };
  renderer->addCommand(&beforeVisitCommand_);
  VoSprite::visit(renderer, parentTransform, parentFlags);
  afterVisitCommand_.init(getGlobalZOrder());
  afterVisitCommand_.func = [this] { onAfterVisitScissor(); };
  renderer->addCommand(&afterVisitCommand_);
}

void VoSpriteBlendEquation::onBeforeVisitScissor() {
  if (blendEquationMode_ == 1) engine::Renderer::setBlendEquation(engine::BlendEquation::SUBTRACT);
  else if (blendEquationMode_ == 2) engine::Renderer::setBlendEquation(engine::BlendEquation::REVERSE_SUBTRACT);
}

void VoSpriteBlendEquation::onAfterVisitScissor() {
  if (blendEquationMode_ != 0) engine::Renderer::setBlendEquation(engine::BlendEquation::ADD);
}
