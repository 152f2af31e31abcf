#pragma once

#include <string>
#include <unordered_map>

namespace engine {
class GLProgram;
}

// The framework's own fragment programs, each built once and shared by name by every node that
// draws with it (the grey look, the effect sprites).
class VoSpriteShader {
 public:
  // The cached program of that name, or a new one made from the engine's sprite vertex shader
  // (quads already transformed) and the fragment source; null when it does not compile.
  static engine::GLProgram* addShader(const char* name, const char* fragmentSource);
  // The cached program of that name, or null.
  static engine::GLProgram* getShader(const char* name);

  // Programs by name, each retained; made on first use and kept for the process.
  static std::unordered_map<std::string, engine::GLProgram*>* s_glProgramCache;
};
