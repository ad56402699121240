#!/usr/bin/env bash
# The browser test as ctest runs it: builds the site, then plays it in headless Chromium.
# Skipped (exit 77) with a clear line when the toolchain or the browser is not installed.
set -euo pipefail
build="$(realpath "$1")"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
tools="$build/web-tools"
for need in emcmake em++ node; do
  command -v "$need" >/dev/null || { echo "skipped: $need is not installed (make web installs it)"; exit 77; }
done
command -v chromium >/dev/null || [ -n "${CHROMIUM:-}" ] || { echo "skipped: chromium is not installed (make web installs it)"; exit 77; }
[ -d "$tools/node_modules/playwright-core" ] || { echo "skipped: no playwright-core in $tools (make web installs it)"; exit 77; }
BUILD="$build" "$source_dir/scripts/build-web.sh" >/dev/null
site="$build/web/site"
cp "$source_dir/tests/web/browser_round.mjs" "$tools/browser_round.mjs"
node "$tools/browser_round.mjs" "$site" "$build/web-shots"
