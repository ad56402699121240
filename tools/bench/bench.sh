#!/bin/bash
# The benchmark behind `make bench`: each figure as min / median / max over BENCH_RUNS runs
# (default 3), for the build's gostop and, side by side, for a baseline binary if one is given.
#   tools/bench/bench.sh [BUILD] [BASELINE_GOSTOP]
# Headless: BENCH_ROUNDS (default 1000) rounds of seed BENCH_SEED (default 1) on one core
# (taskset -c 0), the save folder on the build's disk; the rounds per second are the program's
# own summary; frames per round from its summary; peak RSS of that run; heap allocations per
# round by a preloaded counter over a run of BENCH_ALLOC_ROUNDS (default 200) rounds of the same
# seed (the counting costs a little time, so it is not the timed run). Offscreen: wall time from the start of the
# process to the end of a run that writes the first frame, and the peak RSS of 3 rounds of seed 7,
# without shots and with a shot every 2 s of game time. Window (under a virtual display,
# SDL_RENDER_DRIVER=software, seed 1, in a round): CPU per frame = (CPU of 8 s - CPU of 2 s) /
# 360 frames, and the peak RSS of the 8 s run.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
baseline=${2:-${BENCH_BASELINE:-}}
runs=${BENCH_RUNS:-3}
rounds=${BENCH_ROUNDS:-1000}
seed=${BENCH_SEED:-1}
allocRounds=${BENCH_ALLOC_ROUNDS:-200}
assets=$build/assets/
runner=$build/tools/bench/benchrun
counter=$build/tools/bench/liballoccount.so
work=$(mktemp -d "$build/bench.XXXXXX") # the build's disk, not a memory file system
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

# "min / median / max" of the numbers on standard input, with a printf format.
stats() {
    sort -g | awk -v f="$1" '{ v[NR] = $1 } END {
        if (NR == 0) { print "n/a"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf(f " / " f " / " f "\n", v[1], m, v[NR]) }'
}

# Runs a command through the runner; the runner's figures are left in $work/cost.
cost() { BENCHRUN_OUT=$work/cost "$runner" "$@"; }
field() { awk -v n="$1" '{ print $n }' "$work/cost"; }

bench() {
    local bin=$1 label=$2 r out
    : >"$work/rps"; : >"$work/frames"; : >"$work/stepped"; : >"$work/allocs"; : >"$work/rss"
    : >"$work/first"; : >"$work/orss"; : >"$work/orss0"; : >"$work/cpu"; : >"$work/wrss"
    for ((r = 1; r <= runs; r++)); do
        rm -rf "$work/save"
        out=$(cost taskset -c 0 "$bin" --headless --rounds "$rounds" --seed "$seed" --save-dir "$work/save" \
            --assets "$assets")
        echo "$out" | sed -n 's/^rounds per second: //p' >>"$work/rps"
        field 4 >>"$work/rss"
        echo "$out" | awk -v n="$rounds" '/^frames: / { print $2 / n }' >>"$work/frames"
        echo "$out" | awk -v n="$rounds" '/^frames: / { sub(/\(/, "", $3); print $3 / n }' >>"$work/stepped"

        rm -rf "$work/save"
        ALLOC_COUNT_OUT=$work/count LD_PRELOAD=$counter taskset -c 0 "$bin" --headless --rounds "$allocRounds" \
            --seed "$seed" --save-dir "$work/save" --assets "$assets" >/dev/null
        awk -v n="$allocRounds" '{ print $1 / n }' "$work/count" >>"$work/allocs"

        rm -rf "$work/save"
        cost "$bin" --offscreen --shot "$work/first.png@0.001" --save-dir "$work/save" --assets "$assets" >/dev/null
        awk '{ print $1 * 1000 }' "$work/cost" >>"$work/first"

        rm -rf "$work/save"
        cost "$bin" --offscreen --rounds 3 --seed 7 --save-dir "$work/save" --assets "$assets" >/dev/null
        field 4 >>"$work/orss0"
        local shots=() i
        for ((i = 2; i <= 90; i += 2)); do shots+=(--shot "$work/shot.png@$i"); done
        rm -rf "$work/save"
        cost "$bin" --offscreen --rounds 3 --seed 7 --save-dir "$work/save" --assets "$assets" "${shots[@]}" >/dev/null
        field 4 >>"$work/orss"

        if command -v xvfb-run >/dev/null; then
            local short long
            rm -rf "$work/save"
            xvfb-run -a env BENCHRUN_OUT="$work/cost" SDL_RENDER_DRIVER=software "$runner" "$bin" --rounds 1 \
                --seed "$seed" --for 2 --save-dir "$work/save" --assets "$assets" >/dev/null
            short=$(awk '{ print $2 + $3 }' "$work/cost")
            rm -rf "$work/save"
            xvfb-run -a env BENCHRUN_OUT="$work/cost" SDL_RENDER_DRIVER=software "$runner" "$bin" --rounds 1 \
                --seed "$seed" --for 8 --save-dir "$work/save" --assets "$assets" >/dev/null
            long=$(awk '{ print $2 + $3 }' "$work/cost")
            field 4 >>"$work/wrss"
            echo "$short $long" | awk '{ print ($2 - $1) * 1000 / 360 }' >>"$work/cpu"
        fi
    done
    echo "== $label: $bin"
    echo "headless rounds/s (one core, $rounds rounds, disk):  $(stats %.1f <"$work/rps")"
    echo "frames of game time per round:                $(stats %.0f <"$work/frames")"
    echo "frames stepped one by one per round:          $(stats %.0f <"$work/stepped")"
    echo "heap allocations per round:                   $(stats %.0f <"$work/allocs")"
    echo "peak RSS headless (MB):                       $(awk '{ print $1 / 1024 }' "$work/rss" | stats %.1f)"
    echo "offscreen start to first frame (ms):          $(stats %.0f <"$work/first")"
    echo "offscreen peak RSS, 3 rounds (MB):            $(awk '{ print $1 / 1024 }' "$work/orss0" | stats %.1f)"
    echo "offscreen peak RSS, 3 rounds, 45 shots (MB):  $(awk '{ print $1 / 1024 }' "$work/orss" | stats %.1f)"
    echo "window CPU per frame, software renderer (ms): $(stats %.2f <"$work/cpu")"
    echo "window peak RSS, software renderer (MB):      $(awk '{ print $1 / 1024 }' "$work/wrss" | stats %.1f)"
}

echo "runs: $runs; machine: $(nproc) cores, $(uname -m), load $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "$baseline" ]; then bench "$baseline" before; fi
bench "$build/gostop" after
