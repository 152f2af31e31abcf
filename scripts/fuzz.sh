#!/usr/bin/env bash
# Builds the fuzzers (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for a given time on seeds taken from tests/fixtures.
#   bash scripts/fuzz.sh [seconds per target] [target ...]
# Without targets every target runs. A crash leaves its input in build-fuzz/findings/<target>/;
# once mended, copy it to fuzz/reproducers/<target>/ so the test suite replays it from then on.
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
  # The targets are the fuzzers the build made (listed in fuzz/CMakeLists.txt).
  for fuzzer in "$build"/fuzz/fuzz_*; do targets+=("${fuzzer##*/fuzz_}"); done
else
  cmake --build "$build" -j "$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")
fi

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# Leaks of the headless director kept for the whole run are not findings.
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  echo "fuzz: $target for ${seconds}s"
  # The target's own seeds (fixtures, files of the pack, manifests), as the fuzzer lists them.
  listed="$build/seeds/$target"
  rm -rf "$listed"
  mkdir -p "$listed"
  POMEL_FUZZ_LIST_SEEDS=1 "$build/fuzz/fuzz_$target" | while IFS= read -r seed; do
    cp "$seed" "$listed/$(echo "$seed" | tr '/' '_')"
  done
  seeds=("$corpus" "$listed")
  [ -d "fuzz/reproducers/$target" ] && seeds+=("fuzz/reproducers/$target")
  # Every fixture seeds every reader: the files of other readers are refused fast and merged
  # away. The targets that play the game take seconds a run and start from their own seeds only.
  case "$target" in
    settings | manifest | scene_*) ;;
    *) seeds+=(tests/fixtures) ;;
  esac
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -timeout=10 -artifact_prefix="$findings/" "${seeds[@]}"; then
    echo "fuzz: $target found a fault; its input is in $findings/"
    status=1
  fi
done
exit $status
