#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it headless for a number of frames.
# Extra arguments go to the game (see `build/app/pomel --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target pomel
./build/app/pomel "$@"
