#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it headless for a number of frames.
# Extra arguments go to the game (see `build/app/pomel --help`); without any, the last frame is
# saved to build/last-frame.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target pomel
if [ $# -eq 0 ]; then
  set -- --screenshot build/last-frame.png
fi
./build/app/pomel "$@"
