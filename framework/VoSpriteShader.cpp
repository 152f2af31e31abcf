#include "framework/VoSpriteShader.h"

#include "engine/base/Ref.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

std::unordered_map<std::string, engine::RefPtr<engine::GLProgram>>* VoSpriteShader::s_glProgramCache = nullptr;

engine::GLProgram* VoSpriteShader::addShader(const char* name, const char* fragmentSource) {
  if (!name || !fragmentSource) return nullptr;
  if (!s_glProgramCache) s_glProgramCache = new std::unordered_map<std::string, engine::RefPtr<engine::GLProgram>>();
  auto it = s_glProgramCache->find(name);
  if (it != s_glProgramCache->end()) return it->second.get();
  // initWithByteArrays binds position 0, colour 1 and texture coordinates 2, links and reads the
  // uniforms.
  engine::GLProgram* program = engine::GLProgram::createWithByteArrays(
      engine::GLProgram::positionTextureColorNoMvpVert(), fragmentSource);
  if (!program) return nullptr;
  (*s_glProgramCache)[name] = program;
  return program;
}

engine::GLProgram* VoSpriteShader::getShader(const char* name) {
  if (!s_glProgramCache || !name) return nullptr;
  auto it = s_glProgramCache->find(name);
  return it == s_glProgramCache->end() ? nullptr : it->second.get();
}

VoSpriteShader::~VoSpriteShader() = default;

bool VoSpriteShader::initWithTexture(engine::Texture2D* texture) { return VoSprite::initWithTexture(texture); }

bool VoSpriteShader::initWithTexture(engine::Texture2D* texture, const engine::Rect& rect) {
  return VoSprite::initWithTexture(texture, rect);
}

bool VoSpriteShader::initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated) {
  if (!VoSprite::initWithTexture(texture, rect, rotated)) return false;
  // Without a GL context no program can be built; the sprite then draws as a plain one.
  engine::GLProgram* program =
      engine::GLContext::current() ? addShader(getShaderName(), getShaderFrag()) : nullptr;
  if (!program) {
    engine::logPrint(engine::LogPriority::WARN, "VoUtils", "%s: %s", "VoSpriteShader",
                     "effect program not built, drawing without it");
    maskUniformLocation_ = -1;
    return true;
  }
  setGLProgramState(engine::GLProgramState::create(program));
  maskUniformLocation_ = program->getUniformLocation("u_mask");
  onInitShaderEnded();
  return true;
}

engine::GLProgram* VoSpriteShader::effectProgram() const {
  return getGLProgramState() ? getGLProgramState()->getGLProgram() : nullptr;
}

void VoSpriteShader::setMaskTexture(engine::Texture2D* texture) { maskTexture_ = texture; }

void VoSpriteShader::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) {
  if (!renderer) return;
  drawTransform_ = transform;
  drawFlags_ = flags;
  drawCommand_.init(getGlobalZOrder());
  drawCommand_.func = [this] { onDraw(drawTransform_, drawFlags_); };
  renderer->addCommand(&drawCommand_);
  VoSprite::draw(renderer, transform, flags);
}

void VoSpriteShader::onBeforeVisitScissor() { VoSpriteBlendEquation::onBeforeVisitScissor(); }

void VoSpriteShader::onAfterVisitScissor() { VoSpriteBlendEquation::onAfterVisitScissor(); }

void VoSpriteShader::onDraw(const engine::Mat4& transform, uint32_t) {
  engine::GLProgramState* state = getGLProgramState();
  if (!state) return;
  // The grey look (or any other program set since) has its own state: nothing of the effect's
  // belongs on it.
  if (state->getGLProgram() != getShader(getShaderName())) return;
  // The sampler's value belongs to the shared program: a sprite without a mask binds "no
  // texture" to it, so that it never samples the mask another sprite of the effect left bound.
  if (maskUniformLocation_ != -1) {
    if (maskTexture_) state->setUniformTexture(maskUniformLocation_, maskTexture_);
    else state->setUniformTexture(maskUniformLocation_, 0u);
  }
  onDrawBindParameters(state);
  // The renderer applies the state again when it draws the quad batch; applying it here as well
  // keeps the effect's uniforms current for anything drawn in between.
  state->apply(transform);
}
