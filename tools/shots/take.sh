#!/bin/sh
# Writes the pictures under docs/ from a build: the card contact sheet and moments of one
# seeded round. Usage: tools/shots/take.sh [<build folder>]   (default: build)
set -e
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
"$build/tools/assetgen" --sheet "$build/assets" "$here/docs/cards.png" 0.5
"$build/gostop" --offscreen --rounds 1 --seed 7 --save-dir "$save" --assets "$build/assets/" \
    --script "$here/tools/shots/round.script" \
    --shot "$here/docs/round-deal.png@1.6" \
    --shot "$here/docs/round-hand.png@5" \
    --shot "$here/docs/round-capture.png@6.15" \
    --shot "$here/docs/round-bomb.png@15" \
    --shot "$here/docs/round-balloon.png@21.3" \
    --shot "$here/docs/round-gostop.png@28" \
    --shot "$here/docs/round-result.png@32.5" >/dev/null
