#!/usr/bin/env bash
# Builds the browser version from the desktop build's generated assets. The emscripten build
# tree is BUILD/web and the site it makes is BUILD/web/site; with WEB_SITE set the site is
# also copied there (make web: build-web/).
set -euo pipefail
cd "$(dirname "$0")/.."
native="$(realpath -m "${BUILD:-build}")"
tools="$(realpath -m "${WEB_TOOLS:-$native/web-tools}")"
export NODE_PATH="$tools/node_modules"
if [ ! -f "$native/web/Makefile" ]; then
  emcmake cmake -S . -B "$native/web" -DCMAKE_BUILD_TYPE=Release -DGOSTOP_ASSETS="$native/assets" >/dev/null
fi
cmake --build "$native/web" -j "${JOBS:-$(nproc)}"
if [ -n "${WEB_SITE:-}" ]; then
  site="$(realpath -m "$WEB_SITE")"
  rm -rf "$site"
  mkdir -p "$site"
  cp -a "$native/web/site/." "$site/"
  echo "The site is in $site"
fi
