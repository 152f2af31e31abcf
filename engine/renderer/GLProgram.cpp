/*
 * Builds GL programs from shader source and feeds them their matrices. initWithByteArrays compiles
 * both stages, ties the attributes to fixed slots, links, and reads the active uniforms into a
 * table that later lookups use instead of asking GL. Before drawing, setUniformsForBuiltins makes
 * the program current and uploads a matrix only when it differs from the one last sent. Those
 * remembered matrices must match what the GL program holds, so whatever resets its uniforms must
 * also forget them.
 */
#include "engine/renderer/GLProgram.h"

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLHeaders.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"

namespace engine {

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
const char* const GLProgram::SHADER_NAME_POSITION_GRAYSCALE = "ShaderPositionGrayscale";

// Shader sources have to declare their attributes under these exact names. An attribute spelled
// differently gets whatever slot the linker picks, not the fixed one.
const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* const GLProgram::UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
const char* const GLProgram::UNIFORM_NAME_P_MATRIX = "u_PMatrix";
const char* const GLProgram::UNIFORM_NAME_SAMPLER = "u_texture";
const char* const GLProgram::UNIFORM_NAME_ALPHA_TEST = "u_alphaValue";

namespace {

const char* kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";

// Sprite quads reach this shader already in world space; only the projection is left to apply.
const char* kPositionTextureColorNoMvpVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_PMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_PMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";

// The vertex colour tints the texture: opaque white leaves a texel unchanged, and a lower alpha
// fades it.
const char* kPositionTextureColorFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

const char* kPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
}
)";

const char* kPositionColorFrag = R"(
varying lowp vec4 v_fragmentColor;
void main() {
  gl_FragColor = v_fragmentColor;
}
)";

// The test looks at the texture's own alpha, before the vertex colour is applied, so fading a
// sprite does not change which pixels are cut. A texel exactly at the threshold is dropped too.
// Until a caller sets the threshold it is 0, the value linking gives, and just the fully
// transparent texels go.
const char* kAlphaTestFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
  vec4 texColor = texture2D(u_texture, v_texCoord);
  if (texColor.a <= u_alphaValue) discard;
  gl_FragColor = texColor * v_fragmentColor;
}
)";

// The three weights add up to 1, so white stays white, while pure red comes out as a grey of
// 0.299. The grey is taken after tinting, and alpha passes through.
const char* kGrayscaleFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
  float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  gl_FragColor = vec4(g, g, g, c.a);
}
)";

// GLES fragment shaders need a default float precision; sources written for the game often
// leave it out, so one is put in front (after a #version line, which must stay first).
std::string withPrecision(const char* source, bool fragment) {
  std::string text(source ? source : "");
  if (!fragment) return text;
  const std::string head = "#ifdef GL_ES\nprecision mediump float;\n#endif\n";
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start != std::string::npos && text.compare(start, 8, "#version") == 0) {
    // The text is cut just after the end of the version line: "#version 100\nvoid main" becomes
    // the version line, the precision block, then "void main". A version line without a newline is
    // given one so that the block does not run into it.
    size_t eol = text.find('\n', start);
    if (eol == std::string::npos) return text + "\n" + head;
    return text.substr(0, eol + 1) + head + text.substr(eol + 1);
  }
  return head + text;
}

}  // namespace

// The stages fit together by their varyings. The textured, alpha-test and grayscale fragment
// shaders read v_texCoord, so they need one of the two textured vertex shaders; paired with the
// position-colour one they would not link.
const char* GLProgram::positionTextureColorVert() { return kPositionTextureColorVert; }
const char* GLProgram::positionTextureColorNoMvpVert() { return kPositionTextureColorNoMvpVert; }
const char* GLProgram::positionTextureColorFrag() { return kPositionTextureColorFrag; }
const char* GLProgram::positionColorVert() { return kPositionColorVert; }
const char* GLProgram::positionColorFrag() { return kPositionColorFrag; }
const char* GLProgram::alphaTestFrag() { return kAlphaTestFrag; }
const char* GLProgram::grayscaleFrag() { return kGrayscaleFrag; }

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
  return createAutoreleasedWith<GLProgram>(
      [&](GLProgram* program) { return program->initWithByteArrays(vertexSource, fragmentSource); });
}

GLProgram::~GLProgram() {
  if (!GLContext::current()) return;  // the context took its objects with it
  if (vertexShader_) glDeleteShader(vertexShader_);
  if (fragmentShader_) glDeleteShader(fragmentShader_);
  if (program_) {
    glDeleteProgram(program_);
    // GL may give the freed name to the next program created. A cache still holding that name
    // would take the new program for the one already in use and skip the bind.
    gl::invalidate();
  }
}

// Returns the shader's name, or 0 on failure, which GL does not use for a real shader. A null
// source fails without a log line; a compile error is logged with the driver's message.
unsigned int GLProgram::compile(unsigned int type, const char* source) {
  if (!source) return 0;
  const std::string text = withPrecision(source, type == GL_FRAGMENT_SHADER);
  GLuint shader = glCreateShader(type);
  if (!shader) return 0;
  const char* src = text.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and is 0 when there is no log, so one zeroed
    // byte is the least that still prints as an empty string.
    std::vector<char> info(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(info.size()), nullptr, info.data());
    logPrint(LogPriority::ERROR, "engine", "GLProgram: %s shader does not compile: %s",
             type == GL_VERTEX_SHADER ? "vertex" : "fragment", info.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
  // Both stages are compiled before either result is checked, so errors in both reach the log in
  // one run. After a failure, the stage that did compile stays in its member for the destructor to
  // delete.
  vertexShader_ = compile(GL_VERTEX_SHADER, vertexSource);
  fragmentShader_ = compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!vertexShader_ || !fragmentShader_) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vertexShader_);
  glAttachShader(program_, fragmentShader_);
  // Attribute bindings take effect at the next link, so they have to come before link().
  glBindAttribLocation(program_, VERTEX_ATTRIB_POSITION, ATTRIBUTE_NAME_POSITION);
  glBindAttribLocation(program_, VERTEX_ATTRIB_COLOR, ATTRIBUTE_NAME_COLOR);
  glBindAttribLocation(program_, VERTEX_ATTRIB_TEX_COORD, ATTRIBUTE_NAME_TEX_COORD);
  if (!link()) return false;
  updateUniforms();
  return true;
}

// A link also assigns uniform locations anew, so updateUniforms must run after a successful one
// before locations are looked up again.
bool GLProgram::link() {
  // Linking resets every uniform of the program.
  forgetBuiltinValues();
  glLinkProgram(program_);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> info(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program_, static_cast<GLsizei>(info.size()), nullptr, info.data());
    logPrint(LogPriority::ERROR, "engine", "GLProgram: link failed: %s", info.data());
    return false;
  }
  return true;
}

void GLProgram::updateUniforms() {
  uniforms_.clear();
  GLint count = 0;
  glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
  char name[256];
  for (GLint i = 0; i < count; ++i) {
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program_, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
    std::string key(name);
    // Arrays are reported as "name[0]"; callers ask for the bare name.
    if (auto bracket = key.find('['); bracket != std::string::npos) key.resize(bracket);
    // The location is asked for under the full reported name but stored under the short one, so
    // "u_list[0]" is found as "u_list".
    uniforms_[key] = glGetUniformLocation(program_, name);
  }
  mvpLocation_ = getUniformLocation(UNIFORM_NAME_MVP_MATRIX);
  pLocation_ = getUniformLocation(UNIFORM_NAME_P_MATRIX);
  forgetBuiltinValues();
  samplerLocation_ = getUniformLocation(UNIFORM_NAME_SAMPLER);
  if (samplerLocation_ >= 0) {
    // glUniform1i writes to the program in use, so this one must be current first, and it stays
    // current afterwards. The value 0 makes the sampler read texture unit 0, where the texture to
    // draw has to be bound.
    use();
    glUniform1i(samplerLocation_, 0);
  }
}

void GLProgram::use() { gl::useProgram(program_); }

// Gives -1 for a name the program does not have, including a uniform the linker dropped as unused.
// GL ignores uniform writes to -1.
int GLProgram::getUniformLocation(const std::string& name) const {
  auto it = uniforms_.find(name);
  return it == uniforms_.end() ? -1 : it->second;
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
  setUniformsForBuiltins(Renderer::getInstance()->getProjectionMatrix(), modelView);
}

void GLProgram::setUniformsForBuiltins(const Mat4& projection, const Mat4& modelView) {
  // Needed even when both matrices are unchanged: the uploads below go to the current program, and
  // the draw that follows uses it.
  use();
  if (mvpLocation_ >= 0) {
    // Vectors are columns here, as in the shaders, so the model-view applies first and the
    // projection second.
    const Mat4 mvp = projection * modelView;
    // Uniform values belong to the program and survive a switch to another one, so an equal matrix
    // need not be sent again. Code that writes this uniform by other means would leave lastMvp_
    // out of step.
    if (!mvpKnown_ || !(mvp == lastMvp_)) {
      glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp.m);
      lastMvp_ = mvp;
      mvpKnown_ = true;
    }
  }
  // The projection is tracked apart from the product, because a shader may declare either matrix
  // alone. For shaders fed world-space vertices, a changed model-view causes no upload.
  if (pLocation_ >= 0 && (!pKnown_ || !(projection == lastP_))) {
    glUniformMatrix4fv(pLocation_, 1, GL_FALSE, projection.m);
    lastP_ = projection;
    pKnown_ = true;
  }
}

}  // namespace engine
