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
# The hint button pressed at the user's first turn of the same round.
mkdir "$save/hint"
"$build/gostop" --offscreen --rounds 1 --seed 7 --save-dir "$save/hint" --assets "$build/assets/" \
    --script "$here/tools/shots/round-hint.script" \
    --shot "$here/docs/round-hint-button.png@5.5" --for 6 >/dev/null
# The round explained (the "자세한 정보" option, on by default): the settlement board after a
# round with Go, shake and junk penalty; the deck and hand counts with the last cards marked;
# the settings' help section and the rules page.
# Each from a first launch of its own, as the round above leaves a record behind.
mkdir "$save/board" "$save/rules"
"$build/gostop" --offscreen --rounds 1 --seed 20 --save-dir "$save/board" --assets "$build/assets/" \
    --script "$here/tools/shots/details-board.script" \
    --shot "$here/docs/details-gostop.png@21.5" \
    --shot "$here/docs/details-board.png@26.9" >/dev/null
"$build/gostop" --offscreen --rounds 1 --seed 7 --save-dir "$save/rules" --assets "$build/assets/" \
    --script "$here/tools/shots/details-rules.script" \
    --shot "$here/docs/details-counts.png@9" \
    --shot "$here/docs/details-help.png@11.9" \
    --shot "$here/docs/details-rules.png@12.6" \
    --shot "$here/docs/details-rules-2.png@18" --for 19 >/dev/null
