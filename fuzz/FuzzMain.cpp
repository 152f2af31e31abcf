// One fuzzer: libFuzzer's entry points around the entry of the target this file is built for.
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Log.h"
#include "engine/testing/TestHarness.h"
#include "fuzz/FuzzTargets.h"

#ifndef POMEL_FUZZ_TARGET
#error "POMEL_FUZZ_TARGET names the target this fuzzer runs"
#endif

namespace {
pomel_fuzz::Entry gEntry = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // Millions of runs of damaged files: their log lines would be all the fuzzer prints.
  engine::setLogToStderr(false);
  const pomel_fuzz::Target* target = pomel_fuzz::findTarget(POMEL_FUZZ_TARGET);
  if (!target) std::abort();
  // scripts/fuzz.sh asks each fuzzer for its seeds before it runs it.
  if (std::getenv("POMEL_FUZZ_LIST_SEEDS")) {
    for (const std::string& seed : pomel_fuzz::seedFiles(*target)) std::printf("%s\n", seed.c_str());
    std::exit(0);
  }
  // The readers build nodes: a headless director for the whole run, never torn down.
  pomel_fuzz::setHarness(new engine::TestHarness());
  pomel_fuzz::prepareScratch(POMEL_FIXTURES_DIR);
  gEntry = target->entry;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return gEntry(data, size); }
