#!/usr/bin/env bash
# The browser test as ctest runs it: builds the site, then plays it in headless Chromium.
# Skipped (exit 77) with a clear line when the toolchain or the browser is not installed.
# With --site-only it only builds the site, into BUILD/web-site.log, and never fails: the
# native build runs it beside its own work so that the test later only plays (a failed build
# is then reported by the test, which builds again).
# usage: run.sh [--site-only] BUILD_DIR
set -euo pipefail
site_only=0
if [ "${1:-}" = --site-only ]; then
  site_only=1
  shift
fi
build="$(realpath "$1")"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
tools="$build/web-tools"
skip() {
  echo "skipped: $1"
  if [ $site_only = 1 ]; then exit 0; fi
  exit 77
}
for need in emcmake em++ node; do
  command -v "$need" >/dev/null || skip "$need is not installed (make web installs it)"
done
command -v chromium >/dev/null || [ -n "${CHROMIUM:-}" ] || skip "chromium is not installed (make web installs it)"
[ -d "$tools/node_modules/playwright-core" ] || skip "no playwright-core in $tools (make web installs it)"
if [ $site_only = 1 ]; then
  # Its own make: the jobserver of the make that runs this is not handed down.
  if ! env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL BUILD="$build" "$source_dir/scripts/build-web.sh" \
    >"$build/web-site.log" 2>&1; then
    echo "the browser build failed (see $build/web-site.log); the browser test will show why"
  fi
  exit 0
fi
BUILD="$build" "$source_dir/scripts/build-web.sh" >/dev/null
site="$build/web/site"
cp "$source_dir/tests/web/browser_round.mjs" "$tools/browser_round.mjs"
node "$tools/browser_round.mjs" "$site" "$build/web-shots"
