# Sourced: emscripten as Debian ships it, made to work offline. Needs CACHE set.
# Debian's emscripten cache is read-only ("frozen"); a private copy lets a missing variant of a
# system library still be built. An empty EM_FROZEN_CACHE means "not frozen" ("0" does not).
if [ ! -d "$CACHE/emcache" ]; then
  cp -r /usr/share/emscripten/cache "$CACHE/emcache.part"
  mv "$CACHE/emcache.part" "$CACHE/emcache"
fi
export EM_CACHE="$CACHE/emcache"
export EM_FROZEN_CACHE=""
# emcc's tools need acorn, which node does not find in Debian's folder by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
