/*
 * Keeps uniform values on the CPU beside a program and uploads them when the state is applied.
 * Setters only record: a name is resolved to a location, the location to a record, and the value
 * is stored there without a GL call. Applying sets the program's built-in matrices, makes the
 * program current and sends every record. States come either from `create`, one per call, or from
 * a process-wide map with one per program, whose values are therefore seen by all its users.
 */
#include "engine/renderer/GLProgramState.h"

#include <cstring>
#include <unordered_map>

#include "engine/platform/Log.h"
#include "engine/renderer/GLHeaders.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {
// Lives as long as the process (never destroyed, so no state outlives its map at exit).
std::unordered_map<GLProgram*, RefPtr<GLProgramState>>& sharedStates() {
  static auto* states = new std::unordered_map<GLProgram*, RefPtr<GLProgramState>>();
  return *states;
}
}  // namespace

GLProgramState* GLProgramState::create(GLProgram* program) {
  return createAutoreleased<GLProgramState>(program);
}

// The map is keyed by the program's address. Each entry's state also holds the program, so that
// address cannot be reused by another program while the entry exists.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
  if (!program) return nullptr;
  auto& states = sharedStates();
  auto it = states.find(program);
  if (it != states.end()) return it->second;
  auto state = RefPtr<GLProgramState>::adopt(new GLProgramState());
  state->init(program);
  return states.emplace(program, std::move(state)).first->second;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
  return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(name));
}

void GLProgramState::purgeSharedStates() {
  auto& states = sharedStates();
  states.clear();
}

GLProgramState::~GLProgramState() = default;

bool GLProgramState::init(GLProgram* program) {
  if (!program) return false;
  program_ = program;
  return true;
}

int GLProgramState::locationOf(const std::string& name) const {
  const int location = program_ ? program_->getUniformLocation(name) : -1;
  if (location < 0) logPrint(LogPriority::DEBUG, "engine", "GLProgramState: no uniform %s", name.c_str());
  return location;
}

// Finds the record of a location or appends one. A negative location gives null, which makes the
// setters do nothing. The pointer is valid only until the next append, since the vector may move
// its elements, so callers write through it at once.
GLProgramState::Uniform* GLProgramState::uniformAt(int location, Kind kind) {
  if (location < 0) return nullptr;
  for (auto& u : uniforms_) {
    if (u.location == location) {
      // The latest setter decides how the value is uploaded.
      u.kind = kind;
      return &u;
    }
  }
  Uniform u;
  u.location = location;
  u.kind = kind;
  // A unit is taken once, when the record is made: the first texture uniform gets unit 1, the
  // second unit 2, and setting the first again keeps unit 1.
  if (kind == Kind::TEXTURE) u.unit = nextTextureUnit_++;
  uniforms_.push_back(u);
  return &uniforms_.back();
}

void GLProgramState::setUniformFloat(int location, float value) {
  if (auto* u = uniformAt(location, Kind::FLOAT)) u->values[0] = value;
}
void GLProgramState::setUniformVec2(int location, const Vec2& value) {
  if (auto* u = uniformAt(location, Kind::VEC2)) {
    u->values[0] = value.x;
    u->values[1] = value.y;
  }
}
void GLProgramState::setUniformVec3(int location, const Vec3& value) {
  if (auto* u = uniformAt(location, Kind::VEC3)) {
    u->values[0] = value.x;
    u->values[1] = value.y;
    u->values[2] = value.z;
  }
}
void GLProgramState::setUniformVec4(int location, const Vec4& value) {
  if (auto* u = uniformAt(location, Kind::VEC4)) {
    u->values[0] = value.x;
    u->values[1] = value.y;
    u->values[2] = value.z;
    u->values[3] = value.w;
  }
}
void GLProgramState::setUniformMat4(int location, const Mat4& value) {
  if (auto* u = uniformAt(location, Kind::MAT4)) std::memcpy(u->values, value.m, sizeof(value.m));
}
void GLProgramState::setUniformTexture(int location, Texture2D* texture) {
  if (auto* u = uniformAt(location, Kind::TEXTURE)) {
    u->texture = texture;
    u->textureId = texture ? texture->getName() : 0;
  }
}
void GLProgramState::setUniformTexture(int location, unsigned int textureId) {
  if (auto* u = uniformAt(location, Kind::TEXTURE)) {
    // Drops a texture held from an earlier call; if it stayed, `applyUniforms` would replace this
    // id with that texture's name.
    u->texture = nullptr;
    u->textureId = textureId;
  }
}

// The overloads by name look the location up at every call, so code that sets a value often can
// keep the location and use the other overloads. An unknown name becomes -1 and the value is
// dropped.
void GLProgramState::setUniformFloat(const std::string& name, float value) {
  setUniformFloat(locationOf(name), value);
}
void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
  setUniformVec2(locationOf(name), value);
}
void GLProgramState::setUniformVec3(const std::string& name, const Vec3& value) {
  setUniformVec3(locationOf(name), value);
}
void GLProgramState::setUniformVec4(const std::string& name, const Vec4& value) {
  setUniformVec4(locationOf(name), value);
}
void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
  setUniformMat4(locationOf(name), value);
}
void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
  setUniformTexture(locationOf(name), texture);
}
void GLProgramState::setUniformTexture(const std::string& name, unsigned int textureId) {
  setUniformTexture(locationOf(name), textureId);
}

void GLProgramState::apply(const Mat4& modelView) {
  // Built-in matrices go first, so a value the state itself holds for one of those uniforms wins.
  applyGLProgram(modelView);
  applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView) {
  if (program_) program_->setUniformsForBuiltins(modelView);
}

void GLProgramState::applyUniforms() {
  if (!program_) return;
  // The glUniform calls write to whichever program is current, so this must come before the loop.
  program_->use();
  for (auto& u : uniforms_) {
    switch (u.kind) {
      case Kind::INT: glUniform1i(u.location, u.intValue); break;
      case Kind::FLOAT: glUniform1f(u.location, u.values[0]); break;
      case Kind::VEC2: glUniform2fv(u.location, 1, u.values); break;
      case Kind::VEC3: glUniform3fv(u.location, 1, u.values); break;
      case Kind::VEC4: glUniform4fv(u.location, 1, u.values); break;
      case Kind::MAT4:
        // Uploaded without transposing, so the sixteen floats must be in column-major order.
        glUniformMatrix4fv(u.location, 1, GL_FALSE, u.values);
        // It may be one of the built-in matrices, whose last value the program remembers.
        program_->forgetBuiltinValues();
        break;
      case Kind::TEXTURE:
        // Asked again at each apply, so a texture whose GL name has changed since it was set is
        // still bound correctly.
        if (u.texture) u.textureId = u.texture->getName();
        gl::bindTexture2DN(u.unit, u.textureId);
        // A sampler uniform takes the number of the texture unit, not the texture's name.
        glUniform1i(u.location, static_cast<GLint>(u.unit));
        break;
    }
  }
}

}  // namespace engine
