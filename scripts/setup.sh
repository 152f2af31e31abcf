#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the headless run need.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libpugixml-dev libpng-dev libjpeg-dev libfreetype-dev
  libsdl2-dev libsdl2-mixer-dev libsqlite3-dev libbox2d-dev zlib1g-dev libtiff-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core fonts-wqy-microhei
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Another program (an unattended upgrade, a second setup) may hold the package manager's lock for
# a while: apt waits for it up to this many seconds, saying so, instead of failing at once.
lock_wait_seconds=300

sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
apt_wait=(-o "DPkg::Lock::Timeout=$lock_wait_seconds")

# apt-get waits for the package database's lock by itself (the option above), but "update" does
# not wait for the lock of the package lists: that wait is done here.
update_package_lists() {
  local waited=0 output
  while ! output="$($sudo_cmd apt-get "${apt_wait[@]}" update -q 2>&1)"; do
    if ! grep -q "Could not get lock" <<<"$output" || [ "$waited" -ge "$lock_wait_seconds" ]; then
      echo "$output" >&2
      return 1
    fi
    if [ "$waited" -eq 0 ]; then
      echo "setup: another program holds the package lists' lock; waiting up to $((lock_wait_seconds / 60)) minutes for it"
    fi
    sleep 5
    waited=$((waited + 5))
  done
  echo "$output"
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  echo "setup: while another program holds the package manager's lock, apt waits up to $((lock_wait_seconds / 60)) minutes for it"
  export DEBIAN_FRONTEND=noninteractive
  update_package_lists
  $sudo_cmd apt-get "${apt_wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
fi
