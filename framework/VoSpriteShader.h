#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/renderer/CustomCommand.h"
// Complete here: the held mask texture is released by every shader sprite's inline destructor.
#include "engine/renderer/Texture2D.h"
#include "framework/VoSpriteBlendEquation.h"

namespace engine {
class GLProgram;
class GLProgramState;
}  // namespace engine

// A sprite drawn through a fragment program of its own (an effect), with an optional mask
// texture sampled at the same texture coordinate. Each effect is a small subclass naming its
// program, giving its fragment source and binding its parameters just before the quad is drawn.
// The class also keeps the framework's program cache: every program is built once and shared by
// name by every node that draws with it (the grey look, the effect sprites).
class VoSpriteShader : public VoSpriteBlendEquation {
 public:
  // The cached program of that name, or a new one made from the engine's sprite vertex shader
  // (quads already transformed) and the fragment source; null when it does not compile.
  static engine::GLProgram* addShader(const char* name, const char* fragmentSource);
  // The cached program of that name, or null.
  static engine::GLProgram* getShader(const char* name);

  // Programs by name; made on first use and kept for the process.
  static std::unordered_map<std::string, engine::RefPtr<engine::GLProgram>>* s_glProgramCache;

  ~VoSpriteShader() override;

  using VoSprite::initWithFile;
  // The engine sprite's initialisations; every one ends in the three-argument form, which
  // installs the effect's program (a program of the sprite's own state, so that its parameters
  // are its own) when the engine's part succeeds.
  bool initWithTexture(engine::Texture2D* texture) override;
  bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect) override;
  bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated) override;

  // The texture sampled as "u_mask" (retained; null for none).
  void setMaskTexture(engine::Texture2D* texture);

  // Queues the parameter binding and then the sprite's quad.
  void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

  void onBeforeVisitScissor() override;
  void onAfterVisitScissor() override;

  // The effect's fragment source and its name in the program cache.
  virtual const char* getShaderFrag() = 0;
  virtual const char* getShaderName() = 0;
  virtual void onInit() {}
  // Binds the effect's own uniforms on the sprite's program state at render time.
  virtual void onDrawBindParameters(engine::GLProgramState* state) { (void)state; }
  // Runs once the program is installed: effects look up uniforms and set their defaults here.
  virtual void onInitShaderEnded() {}
  // Binds the mask and the effect's parameters; the quad drawn right after uses them.
  virtual void onDraw(const engine::Mat4& transform, uint32_t flags);

 protected:
  // Constructs an effect sprite, shows the file in it (premultiplied alpha) and autoreleases it;
  // null when the image cannot be loaded.
  template <class T>
  static T* createEffect(const std::string& file) {
    auto* sprite = new T();
    if (!sprite->initWithFile(file, true)) {
      delete sprite;
      return nullptr;
    }
    sprite->autorelease();
    return sprite;
  }

  // The program installed by the last initialisation (null when none could be built).
  engine::GLProgram* effectProgram() const;

  engine::RefPtr<engine::Texture2D> maskTexture_;
  int maskUniformLocation_ = -1;
  engine::CustomCommand drawCommand_;
  engine::Mat4 drawTransform_;
  uint32_t drawFlags_ = 0;
};
