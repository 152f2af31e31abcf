#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it headless on the placeholder pack: the splash,
# the opening story, its loading screen and on into the restaurant, saving a frame of each to
# build/screenshots/. Extra arguments go to the game instead (see `build/app/pomel --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target pomel
if [ $# -eq 0 ]; then
  mkdir -p build/screenshots
  set -- --seconds 15 \
    --screenshot 2:build/screenshots/1-splash.png \
    --screenshot 5:build/screenshots/2-story.png \
    --screenshot 9:build/screenshots/3-loading.png \
    --screenshot 14.5:build/screenshots/4-restaurant.png
fi
./build/app/pomel "$@"
