#pragma once

namespace engine {
class GLProgram;
}

// The grey look: luminance 0.299 R + 0.587 G + 0.114 B of vertex colour times texel, alpha kept.
class VoSpriteShaderGray {
 public:
  // The shared grey program ("gray" in the framework's program cache), built on first use.
  static engine::GLProgram* getShader();
};
