#!/usr/bin/env bash
# Builds the fuzzers (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each target for a given time on its seeds.
#   bash scripts/fuzz.sh [seconds per target] [target ...]
# Without targets every target runs. A target is a reader's name, a scene's target (scene_p011
# plays the scene on its own document from the input, touch_p011 plays the input on it as a touch
# sequence), or "scene" or "touch" for that kind on every registered scene. A finding leaves its
# input in build-fuzz/findings/<target>/; once mended, copy it to fuzz/reproducers/<target>/ so
# the test suite replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# Only this path needs clang and libFuzzer's runtime: the ordinary setup stays without them.
need=()
command -v clang++ >/dev/null || need+=(clang)
clang_version="$(clang++ -dumpversion 2>/dev/null | cut -d. -f1 || true)"
if [ -n "$clang_version" ]; then
  dpkg-query -W -f='${Status}' "libclang-rt-${clang_version}-dev" 2>/dev/null | grep -q "install ok installed" ||
    need+=("libclang-rt-${clang_version}-dev")
fi
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get -o DPkg::Lock::Timeout=300 update -q
  $sudo_cmd apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends "${need[@]}"
  if [ -z "$clang_version" ]; then
    clang_version="$(clang++ -dumpversion | cut -d. -f1)"
    $sudo_cmd apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends "libclang-rt-${clang_version}-dev" || true
  fi
fi

seconds="${1:-60}"
shift || true
targets=("$@")

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DPOMEL_SANITIZE=fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPOMEL_BUILD_TESTS=OFF -DPOMEL_BUILD_BENCH=OFF
if [ ${#targets[@]} -eq 0 ]; then
  cmake --build "$build" -j "$(nproc)" --target fuzzers
else
  # The scenes' fuzzer, and the readers' fuzzers among the targets asked for.
  wanted=(fuzz_scenes)
  for target in "${targets[@]}"; do
    case "$target" in
      scene | touch | scene_* | touch_*) ;;
      *) wanted+=("fuzz_$target") ;;
    esac
  done
  cmake --build "$build" -j "$(nproc)" --target "${wanted[@]}"
fi

# The scenes' targets are those the scenes' fuzzer makes from the scene registry.
mapfile -t scene_targets < <(POMEL_FUZZ_LIST_TARGETS=1 "$build/fuzz/fuzz_scenes")
if [ ${#targets[@]} -eq 0 ]; then
  # The readers' fuzzers the build made (listed in fuzz/CMakeLists.txt), then every scene's.
  for fuzzer in "$build"/fuzz/fuzz_*; do
    [ "$fuzzer" = "$build/fuzz/fuzz_scenes" ] || targets+=("${fuzzer##*/fuzz_}")
  done
  targets+=("${scene_targets[@]}")
else
  asked=("${targets[@]}")
  targets=()
  for target in "${asked[@]}"; do
    case "$target" in
      scene | touch)
        for scene in "${scene_targets[@]}"; do [[ "$scene" == "${target}_"* ]] && targets+=("$scene"); done ;;
      *) targets+=("$target") ;;
    esac
  done
fi

# The fuzzer of a target, and what it is told to play.
fuzzer_of() {
  if [ -x "$build/fuzz/fuzz_$1" ]; then
    echo "$build/fuzz/fuzz_$1"
  else
    echo "$build/fuzz/fuzz_scenes"
  fi
}

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
status=0
for target in "${targets[@]}"; do
  fuzzer="$(fuzzer_of "$target")"
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  echo "fuzz: $target for ${seconds}s"
  # The target's own seeds (fixtures, files of the pack, manifests, touch sequences), as the
  # fuzzer lists them.
  listed="$build/seeds/$target"
  rm -rf "$listed"
  mkdir -p "$listed"
  POMEL_FUZZ_TARGET="$target" POMEL_FUZZ_LIST_SEEDS=1 "$fuzzer" | while IFS= read -r seed; do
    if [ -f "$seed" ]; then cp "$seed" "$listed/$(echo "$seed" | tr '/' '_')"; fi
  done
  seeds=("$corpus" "$listed")
  [ -d "fuzz/reproducers/$target" ] && seeds+=("fuzz/reproducers/$target")
  # Every fixture seeds every reader: the files of other readers are refused fast and merged
  # away. The targets that play the game take a second or more a run and start from their own
  # seeds only.
  case "$target" in
    settings | manifest | scene_* | touch_*) ;;
    *) seeds+=(tests/fixtures) ;;
  esac
  # The readers keep a headless director for the whole run, whose leaks are not findings; a
  # touch sequence starts and ends with no game at all, so what it leaves behind is one.
  case "$target" in
    touch_*) leaks=1 ;;
    *) leaks=0 ;;
  esac
  if ! POMEL_FUZZ_TARGET="$target" ASAN_OPTIONS="detect_leaks=$leaks:${ASAN_OPTIONS:-}" "$fuzzer" \
      -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 \
      -artifact_prefix="$findings/" "${seeds[@]}"; then
    echo "fuzz: $target found a fault; its input is in $findings/"
    status=1
  fi
done
exit $status
