#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
# POMEL_SANITIZE=asan or tsan builds and tests a sanitizer build in its own folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
sanitize="${POMEL_SANITIZE:-}"
build="build${sanitize:+-$sanitize}"
if [ "$sanitize" = tsan ]; then
  # The software GL driver draws on threads of its own, outside our code and unseen by the race
  # checker's annotations; drawn tests then report the driver's locks. It draws on the calling
  # thread when asked to.
  export LP_NUM_THREADS=0
fi
jobs="$(nproc)"
cmake -S . -B "$build" -G Ninja -DPOMEL_SANITIZE="$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600
