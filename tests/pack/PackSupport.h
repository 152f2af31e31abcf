#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace pack_test {

// What one run of the pack's generator gave.
struct GeneratorRun {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs the generator over manifest files into `out`, as the build does.
inline GeneratorRun runGenerator(const std::string& out, const std::string& manifests) {
  std::string log = out;
  while (!log.empty() && log.back() == '/') log.pop_back();
  log += ".log";
  const std::string command = std::string("\"") + POMEL_PACK_GENERATOR + "\" --out \"" + out + "\" " + manifests +
                              " > \"" + log + "\" 2>&1";
  GeneratorRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

inline void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace pack_test
