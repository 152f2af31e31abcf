#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"

namespace engine {

// A linked GL program with the engine's fixed attribute slots (position 0, colour 1, texture
// coordinates 2) and its active uniforms looked up once after linking.
class GLProgram : public Ref {
 public:
  enum : int { VERTEX_ATTRIB_POSITION = 0, VERTEX_ATTRIB_COLOR = 1, VERTEX_ATTRIB_TEX_COORD = 2 };

  // Names of the built-in programs in the program cache.
  static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;         // with the MVP matrix
  static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;  // quads already transformed
  static const char* const SHADER_NAME_POSITION_COLOR;                 // with the MVP matrix
  static const char* const SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST;    // discards alpha <= u_alphaValue
  static const char* const SHADER_NAME_POSITION_GRAYSCALE;             // no MVP, grey of the texel

  // Attribute and built-in uniform names shaders use.
  static const char* const ATTRIBUTE_NAME_POSITION;   // "a_position"
  static const char* const ATTRIBUTE_NAME_COLOR;      // "a_color"
  static const char* const ATTRIBUTE_NAME_TEX_COORD;  // "a_texCoord"
  static const char* const UNIFORM_NAME_MVP_MATRIX;   // "u_MVPMatrix": projection x model view
  static const char* const UNIFORM_NAME_P_MATRIX;     // "u_PMatrix": projection alone
  static const char* const UNIFORM_NAME_SAMPLER;      // "u_texture": unit 0
  static const char* const UNIFORM_NAME_ALPHA_TEST;   // "u_alphaValue"

  // Sources of the built-in shaders, for programs that pair an engine vertex shader with a
  // fragment shader of their own.
  static const char* positionTextureColorVert();
  static const char* positionTextureColorNoMvpVert();
  static const char* positionTextureColorFrag();
  static const char* positionColorVert();
  static const char* positionColorFrag();
  static const char* alphaTestFrag();
  static const char* grayscaleFrag();

  // Compiles and links a program from sources; null (with a log line) when either fails.
  static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);
  ~GLProgram() override;
  // Compiles both shaders, binds the attribute slots, links and reads the uniforms.
  bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);
  // Links again (after binding attributes of one's own); true on success.
  bool link();
  // Reads the uniform locations again and points the sampler at unit 0.
  void updateUniforms();
  // Makes this program current.
  void use();

  // Location of a uniform, or -1.
  int getUniformLocation(const std::string& name) const;
  // Sets the built-in matrices for the given model view and the renderer's current projection.
  void setUniformsForBuiltins(const Mat4& modelView);
  void setUniformsForBuiltins(const Mat4& projection, const Mat4& modelView);
  // Forgets the built-in matrices last uploaded, for callers that set those uniforms themselves.
  void forgetBuiltinValues() { mvpKnown_ = pKnown_ = false; }

 private:
  unsigned int compile(unsigned int type, const char* source);

  unsigned int program_ = 0;
  unsigned int vertexShader_ = 0;
  unsigned int fragmentShader_ = 0;
  int mvpLocation_ = -1;
  int pLocation_ = -1;
  int samplerLocation_ = -1;
  // The built-in matrices last uploaded: a program keeps its uniforms, and on software GL every
  // upload, even of an unchanged value, makes the next draw store its whole shading state anew.
  Mat4 lastMvp_;
  Mat4 lastP_;
  bool mvpKnown_ = false;
  bool pKnown_ = false;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
