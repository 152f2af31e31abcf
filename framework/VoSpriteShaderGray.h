#pragma once

#include "framework/VoSprite.h"

namespace engine {
class GLProgram;
}

// A framework sprite in the grey look. The grey program it shares with every greyed node:
// luminance 0.299 R + 0.587 G + 0.114 B of vertex colour times texel, alpha kept.
class VoSpriteShaderGray : public VoSprite {
 public:
  // The shared grey program ("gray" in the framework's program cache), built on first use.
  static engine::GLProgram* getShader();

  // Turns the grey look on, for the children too.
  virtual void onInit();
};
