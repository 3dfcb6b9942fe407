#!/bin/sh
# One entry point for a fresh Debian 12 machine:
#   scripts/dev.sh play   install packages, build Release, start the game
#   scripts/dev.sh test   install packages, build Release, run the whole test suite
#   scripts/dev.sh asan   build with AddressSanitizer + UBSan and run the tests
#   scripts/dev.sh web    install the web toolchain, build the wasm libraries once (cached
#                         outside the tree) and the game for the browser into build-web/
#   scripts/dev.sh test-web          the web build, then its browser test in headless Chromium
#   scripts/dev.sh serve-web [--host H] [--port P]   serve build-web/ (127.0.0.1:8080)
#   scripts/dev.sh fuzz [SECONDS]   fuzz the script and recording parsers (default 60 s each)
set -eu
cd "$(dirname "$0")/.."

PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev \
libbullet-dev libsqlite3-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-league-spartan libglm-dev \
libpng-dev libstb-dev libgtest-dev libbenchmark-dev xvfb xauth clang libclang-rt-14-dev"
# The web build: emscripten, the browser its test runs in, tclsh for SQLite's amalgamation, and
# npm (unless a node install already brings it).
WEB_PACKAGES="emscripten binaryen chromium tcl dpkg-dev make"
command -v npm >/dev/null 2>&1 || WEB_PACKAGES="$WEB_PACKAGES npm"

install_packages() {
  missing=""
  for p in $PACKAGES ${1:-}; do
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

# The wasm libraries and puppeteer-core live in this cache, built once and reused.
CARROM_WEB_CACHE="${CARROM_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/carrom-web}"
export CARROM_WEB_CACHE

web() {
  install_packages "$WEB_PACKAGES"
  scripts/web/deps.sh
  build web
}

case "${1:-}" in
  play) install_packages; build release; shift; exec ./build/carrom "$@" ;;
  test) install_packages; build release; ctest --preset release -j2 ;;
  asan) install_packages; build asan; ctest --preset asan -j2 ;;
  web) web ;;
  test-web) web; ctest --preset web ;;
  serve-web) shift; exec python3 scripts/web/serve.py "$@" build-web ;;
  fuzz) install_packages; tools/fuzz.sh "${2:-60}" ;;
  *) echo "usage: scripts/dev.sh play|test|asan|fuzz|web|test-web|serve-web" >&2; exit 2 ;;
esac
