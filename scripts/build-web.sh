#!/usr/bin/env bash
# Builds the site into build-web/ (page, .js, .wasm, packed assets) from the desktop build's
# generated assets; the emscripten build tree itself stays under build/web.
set -euo pipefail
cd "$(dirname "$0")/.."
native="$(realpath -m "${BUILD:-build}")"
tools="$(realpath -m "${WEB_TOOLS:-$native/web-tools}")"
site="$(realpath -m "${WEB_SITE:-build-web}")"
export NODE_PATH="$tools/node_modules"
if [ ! -f "$native/web/Makefile" ]; then
  emcmake cmake -S . -B "$native/web" -DCMAKE_BUILD_TYPE=Release \
    -DGOSTOP_ASSETS="$native/assets" -DGOSTOP_SITE="$site" >/dev/null
fi
cmake --build "$native/web" -j "${JOBS:-$(nproc)}"
