#include "framework/VoSpriteShader.h"

#include "engine/renderer/GLProgram.h"

std::unordered_map<std::string, engine::GLProgram*>* VoSpriteShader::s_glProgramCache = nullptr;

engine::GLProgram* VoSpriteShader::addShader(const char* name, const char* fragmentSource) {
  if (!name || !fragmentSource) return nullptr;
  if (!s_glProgramCache) s_glProgramCache = new std::unordered_map<std::string, engine::GLProgram*>();
  auto it = s_glProgramCache->find(name);
  if (it != s_glProgramCache->end()) return it->second;
  // initWithByteArrays binds position 0, colour 1 and texture coordinates 2, links and reads the
  // uniforms.
  engine::GLProgram* program = engine::GLProgram::createWithByteArrays(
      engine::GLProgram::positionTextureColorNoMvpVert(), fragmentSource);
  if (!program) return nullptr;
  program->retain();
  (*s_glProgramCache)[name] = program;
  return program;
}

engine::GLProgram* VoSpriteShader::getShader(const char* name) {
  if (!s_glProgramCache || !name) return nullptr;
  auto it = s_glProgramCache->find(name);
  return it == s_glProgramCache->end() ? nullptr : it->second;
}
