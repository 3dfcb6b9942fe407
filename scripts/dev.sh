#!/bin/sh
# One entry point for a fresh Debian 12 machine:
#   scripts/dev.sh play   install packages, build Release, start the game
#   scripts/dev.sh test   install packages, build Release, run the whole test suite
#   scripts/dev.sh asan   build with AddressSanitizer + UBSan and run the tests
set -eu
cd "$(dirname "$0")/.."

PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev \
libbullet-dev libsqlite3-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libglm-dev \
libpng-dev libstb-dev libgtest-dev libbenchmark-dev xvfb xauth"

install_packages() {
  missing=""
  for p in $PACKAGES; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
}

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}

case "${1:-}" in
  play) install_packages; build release; shift; exec ./build/carrom "$@" ;;
  test) install_packages; build release; ctest --preset release -j2 ;;
  asan) install_packages; build asan; ctest --preset asan -j2 ;;
  *) echo "usage: scripts/dev.sh play|test|asan" >&2; exit 2 ;;
esac
