// One fuzzer: libFuzzer's entry points around the entry of one target. A reader's fuzzer is built
// for its target; the fuzzer of the scenes plays the target named by POMEL_FUZZ_TARGET, so that
// every scene of the registry has its targets without a fuzzer built for each.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/Log.h"
#include "engine/testing/TestHarness.h"
#include "fuzz/FuzzTargets.h"

namespace {
pomel_fuzz::Entry gEntry;

std::string targetName() {
#ifdef POMEL_FUZZ_TARGET
  return POMEL_FUZZ_TARGET;
#else
  const char* name = std::getenv("POMEL_FUZZ_TARGET");
  return name ? name : "";
#endif
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // Millions of runs of damaged files: their log lines would be all the fuzzer prints.
  engine::setLogToStderr(false);
#ifndef POMEL_FUZZ_TARGET
  // scripts/fuzz.sh asks the fuzzer of the scenes which targets it plays.
  if (std::getenv("POMEL_FUZZ_LIST_TARGETS")) {
    for (const pomel_fuzz::Target& target : pomel_fuzz::targets()) {
      if (target.scene != GAME_NONE) std::printf("%s\n", target.name.c_str());
    }
    std::exit(0);
  }
#endif
  const pomel_fuzz::Target* target = pomel_fuzz::findTarget(targetName());
  if (!target) {
    std::fprintf(stderr, "fuzz: no target \"%s\"\n", targetName().c_str());
    std::exit(2);
  }
  // The readers build nodes: a headless director for the whole run, never torn down.
  pomel_fuzz::setHarness(new engine::TestHarness());
  pomel_fuzz::prepareScratch(POMEL_FIXTURES_DIR);
  // scripts/fuzz.sh asks each fuzzer for its seeds before it runs it; a scene's own document is
  // learnt by building the scene, which needs the director.
  if (std::getenv("POMEL_FUZZ_LIST_SEEDS")) {
    for (const std::string& seed : pomel_fuzz::seedFiles(*target)) std::printf("%s\n", seed.c_str());
    std::exit(0);
  }
  gEntry = target->entry;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return gEntry(data, size); }
