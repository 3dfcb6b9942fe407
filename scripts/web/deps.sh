#!/bin/sh
# Builds the game's libraries for WebAssembly from Debian's source packages, once: sources,
# builds and the installed libraries live in a cache folder outside the tree and are reused.
# Installs puppeteer-core there too, for the browser test.
# CARROM_WEB_CACHE (default ${XDG_CACHE_HOME:-~/.cache}/carrom-web) names the folder; JOBS the
# parallel build jobs (default: every core).
set -eu

CACHE="${CARROM_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/carrom-web}"
JOBS="${JOBS:-$(nproc)}"
SOURCES="libsdl2 libsdl2-mixer bullet sqlite3 freetype"
PREFIX="$CACHE/prefix"
mkdir -p "$CACHE/apt/lists/partial" "$CACHE/apt/sources" "$CACHE/src" "$CACHE/build" "$PREFIX"

. "$(dirname "$0")/env.sh"

# The system's own apt sources, as deb-src entries in a private setup: /etc/apt stays as it is.
fetch_sources() {
  [ -f "$CACHE/src/fetched" ] && return 0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types: *deb$/Types: deb-src/' "$f" >"$CACHE/apt/sources/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$CACHE/apt/sources/list.list"
  fi
  set -- -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$CACHE/apt/sources" \
    -o Dir::State::Lists="$CACHE/apt/lists" -o Dir::Cache="$CACHE/apt/cache"
  apt-get "$@" -q update >"$CACHE/apt/update.log" 2>&1 ||
    { cat "$CACHE/apt/update.log" >&2; exit 1; }
  (cd "$CACHE/src" && apt-get "$@" -q source --download-only $SOURCES) >"$CACHE/apt/source.log" 2>&1 ||
    { cat "$CACHE/apt/source.log" >&2; exit 1; }
  for dsc in "$CACHE"/src/*.dsc; do
    (cd "$CACHE/src" && dpkg-source -x "$dsc") >>"$CACHE/apt/source.log" 2>&1
  done
  touch "$CACHE/src/fetched"
}

# The unpacked source folder of a package ("sdl2" for libsdl2 2.26.5 is libsdl2-2.26.5+dfsg).
srcdir() { find "$CACHE/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

done_already() { [ -f "$CACHE/build/$1.done" ]; }
mark_done() { touch "$CACHE/build/$1.done"; }

# Quiet unless it fails; then the log says why.
logged() {
  log="$CACHE/build/$1.log"
  shift
  "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
}

cmake_lib() {
  name=$1 src=$2
  shift 2
  echo "web: building $name for wasm"
  logged "$name" emcmake cmake -S "$src" -B "$CACHE/build/$name" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" "$@"
  logged "$name" cmake --build "$CACHE/build/$name" -j "$JOBS"
  logged "$name" cmake --install "$CACHE/build/$name"
}

build_sdl2() {
  done_already sdl2 && return 0
  cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF
  mark_done sdl2
}

build_mixer() {
  done_already sdl2_mixer && return 0
  cmake_lib sdl2_mixer "$(srcdir libsdl2-mixer)" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_OGG=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
  mark_done sdl2_mixer
}

build_bullet() {
  done_already bullet && return 0
  cmake_lib bullet "$(srcdir bullet)" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
  mark_done bullet
}

# Debian's SQLite source has no amalgamation: configure makes it (with tclsh), emcc compiles it.
build_sqlite() {
  done_already sqlite3 && return 0
  echo "web: building sqlite3 for wasm"
  dir="$CACHE/build/sqlite3"
  src="$(srcdir sqlite3)"
  mkdir -p "$dir" "$PREFIX/include" "$PREFIX/lib"
  (cd "$dir" && logged sqlite3 "$src/configure" && logged sqlite3 make sqlite3.c)
  logged sqlite3 emcc -O2 -c "$dir/sqlite3.c" -o "$dir/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  logged sqlite3 emar rcs "$PREFIX/lib/libsqlite3.a" "$dir/sqlite3.o"
  cp "$dir/sqlite3.h" "$PREFIX/include/"
  mark_done sqlite3
}

build_freetype() {
  done_already freetype && return 0
  cmake_lib freetype "$(srcdir freetype)" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  mark_done freetype
}

# The browser test's driver; it uses the system's Chromium and never downloads a browser.
install_puppeteer() {
  [ -d "$CACHE/node/node_modules/puppeteer-core" ] && return 0
  echo "web: installing puppeteer-core 24 from npm"
  mkdir -p "$CACHE/node"
  export PUPPETEER_SKIP_DOWNLOAD=1
  logged puppeteer npm install --prefix "$CACHE/node" --no-audit \
    --no-fund puppeteer-core@24
}

fetch_sources
build_sdl2
build_mixer
build_bullet
build_sqlite
build_freetype
install_puppeteer
touch "$CACHE/ready"
