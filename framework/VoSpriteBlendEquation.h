#pragma once

#include <cstdint>

#include "engine/renderer/CustomCommand.h"
#include "framework/VoSprite.h"

// A framework sprite drawn, with its children, under a chosen GL blend equation: add (the
// ordinary one), subtract or reverse subtract, so that it can darken or cut into what lies below
// it instead of covering it. The blend function itself stays the sprite's.
class VoSpriteBlendEquation : public VoSprite {
 public:
  // A sprite showing the file (premultiplied alpha); returned also when the image cannot be
  // loaded, showing nothing then.
  static VoSpriteBlendEquation* create(const char* file);

  // Draw with GL_FUNC_ADD (mode 0, the default), GL_FUNC_SUBTRACT (1) or
  // GL_FUNC_REVERSE_SUBTRACT (2).
  void setBlendGlFuncAdd() { blendEquationMode_ = 0; }
  void setBlendGlFuncSubtract() { blendEquationMode_ = 1; }
  void setBlendGlFuncReverseSutract() { blendEquationMode_ = 2; }
  uint32_t getBlendEquationMode() const { return blendEquationMode_; }

  // Queues the equation's switch, the sprite with its children, and the switch back.
  void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
             uint32_t parentFlags) override;

  // Run at render time just before and just after everything the sprite and its children draw.
  virtual void onBeforeVisitScissor();
  virtual void onAfterVisitScissor();

 protected:
  uint32_t blendEquationMode_ = 0;
  engine::CustomCommand beforeVisitCommand_;
  engine::CustomCommand afterVisitCommand_;
};
