#pragma once

#include <string>
#include <vector>

#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"

namespace engine {

class GLProgram;
class Texture2D;

// A program plus the values of its own uniforms, applied together before a drawing. Uniforms
// are set by name or by location; texture uniforms take units 1 and up (unit 0 is the node's
// own texture).
class GLProgramState : public Ref {
 public:
  // A new state of its own for the program; null without a program.
  static GLProgramState* create(GLProgram* program);
  // The one shared state of a program, for nodes that set no uniforms (they batch together).
  static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
  // The shared state of a program of the program cache, or null when there is no such program.
  static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
  // Forgets the shared states (the program cache does it when it is dropped).
  static void purgeSharedStates();

  ~GLProgramState() override;
  bool init(GLProgram* program);

  GLProgram* getGLProgram() const { return program_; }

  void setUniformFloat(const std::string& name, float value);
  void setUniformVec2(const std::string& name, const Vec2& value);
  void setUniformVec3(const std::string& name, const Vec3& value);
  void setUniformVec4(const std::string& name, const Vec4& value);
  void setUniformMat4(const std::string& name, const Mat4& value);
  void setUniformTexture(const std::string& name, Texture2D* texture);
  void setUniformTexture(const std::string& name, unsigned int textureId);

  void setUniformFloat(int location, float value);
  void setUniformVec2(int location, const Vec2& value);
  void setUniformVec3(int location, const Vec3& value);
  void setUniformVec4(int location, const Vec4& value);
  void setUniformMat4(int location, const Mat4& value);
  void setUniformTexture(int location, Texture2D* texture);
  void setUniformTexture(int location, unsigned int textureId);

  // Uses the program, sets the built-in matrices for the model view and every uniform.
  void apply(const Mat4& modelView);
  // Uses the program and sets the built-in matrices only.
  void applyGLProgram(const Mat4& modelView);
  // Sets every uniform of the state on its program (which must be current).
  void applyUniforms();

 private:
  enum class Kind { INT, FLOAT, VEC2, VEC3, VEC4, MAT4, TEXTURE };
  struct Uniform {
    int location = -1;
    Kind kind = Kind::FLOAT;
    float values[16] = {};
    int intValue = 0;
    unsigned int textureId = 0;
    unsigned int unit = 0;
    RefPtr<Texture2D> texture;  // held while set
  };
  Uniform* uniformAt(int location, Kind kind);
  int locationOf(const std::string& name) const;

  RefPtr<GLProgram> program_;
  std::vector<Uniform> uniforms_;
  unsigned int nextTextureUnit_ = 1;
};

}  // namespace engine
