#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"

namespace engine {

class GLProgram;

// The process-wide programs by name: the built-in ones (made on first use, with a current GL
// context) and any a caller adds.
class GLProgramCache {
 public:
  static GLProgramCache* getInstance();
  // Drops every program (their GL objects die with them); the next use builds the built-ins again.
  static void destroyInstance();

  // The program stored under the name, or null.
  GLProgram* getGLProgram(const std::string& name);
  // Stores a program under a name (retained), replacing and releasing an older one.
  void addGLProgram(GLProgram* program, const std::string& name);
  // Builds the built-in programs that are missing.
  void loadDefaultGLPrograms();

 private:
  GLProgramCache() = default;
  ~GLProgramCache();
  std::unordered_map<std::string, RefPtr<GLProgram>> programs_;
  bool defaultsLoaded_ = false;
};

}  // namespace engine
