/*
 * Hands out GL programs by name from one lazily created instance. A lookup builds the built-in
 * programs the first time it runs with a current GL context, then searches the same map that
 * callers add their own programs to. The shared program states refer to these programs, so tearing
 * the cache down involves them too.
 */
#include "engine/renderer/GLProgramCache.h"

#include "engine/platform/Log.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"

namespace engine {

namespace {
GLProgramCache* g_instance = nullptr;
}

GLProgramCache* GLProgramCache::getInstance() {
  if (!g_instance) g_instance = new GLProgramCache();
  return g_instance;
}

void GLProgramCache::destroyInstance() {
  // The shared states hold references to their programs, so they go first; otherwise those
  // programs would outlive the cache.
  GLProgramState::purgeSharedStates();
  delete g_instance;
  g_instance = nullptr;
}

GLProgramCache::~GLProgramCache() = default;

GLProgram* GLProgramCache::getGLProgram(const std::string& name) {
  if (!defaultsLoaded_) loadDefaultGLPrograms();
  auto it = programs_.find(name);
  return it == programs_.end() ? nullptr : it->second;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
  if (!program) return;
  programs_[name] = program;
}

void GLProgramCache::loadDefaultGLPrograms() {
  // Nothing can be built before a context exists; the first use with one builds them.
  if (!GLContext::current()) return;
  // Set before building, so a built-in that fails is logged once and not compiled again at every
  // lookup; only a direct call to this method retries it.
  defaultsLoaded_ = true;
  struct Builtin {
    const char* name;
    const char* vert;
    const char* frag;
  };
  const Builtin builtins[] = {
      {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::positionTextureColorVert(),
       GLProgram::positionTextureColorFrag()},
      {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, GLProgram::positionTextureColorNoMvpVert(),
       GLProgram::positionTextureColorFrag()},
      {GLProgram::SHADER_NAME_POSITION_COLOR, GLProgram::positionColorVert(), GLProgram::positionColorFrag()},
      {GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, GLProgram::positionTextureColorVert(),
       GLProgram::alphaTestFrag()},
      {GLProgram::SHADER_NAME_POSITION_GRAYSCALE, GLProgram::positionTextureColorNoMvpVert(),
       GLProgram::grayscaleFrag()},
  };
  for (const auto& b : builtins) {
    // A program already stored under a built-in name keeps its place.
    if (programs_.count(b.name)) continue;
    GLProgram* program = GLProgram::createWithByteArrays(b.vert, b.frag);
    if (!program) {
      logPrint(LogPriority::ERROR, "engine", "GLProgramCache: built-in program %s failed", b.name);
      continue;
    }
    addGLProgram(program, b.name);
  }
}

}  // namespace engine
