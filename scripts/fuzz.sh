#!/usr/bin/env bash
# make fuzz: builds the libFuzzer programs with clang into BUILD and runs each one for SECONDS
# on a working copy of its seed corpus, JOBS at a time; prints the executions of each and
# stops non-zero if any of them found a crash, a leak, a timeout or a broken expectation.
# The fuzzer runs in fork mode and goes on after a finding, so one finding cannot end a target's
# time early; every finding is kept under fuzz-runs/<target>/found/.
set -uo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build" && build=$(cd "$build" && pwd)
cxx=$(command -v clang++ || command -v clang++-14 || true)
cc=$(command -v clang || command -v clang-14 || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "make fuzz needs clang (scripts/setup.sh fuzz installs it)" >&2
  exit 1
fi
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGOSTOP_FUZZ=ON \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" >/dev/null || exit 1
cmake --build "$build" -j "$jobs" --target fuzzers || exit 1

targets=$(ls "$root/tests/fuzz/corpus")
out="$build/fuzz-runs"
mkdir -p "$out"
run_one() {
  local t=$1
  local work="$out/$t"
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/found"
  cp "$root/tests/fuzz/corpus/$t"/* "$work/corpus/"
  # The game's picture reader gets files; everything else is text or bytes of a few KB.
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz_$t" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -artifact_prefix="found/" corpus >log.txt 2>&1)
  echo $? >"$work/rc"
}
export -f run_one
export out build seconds root
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {}'

status=0
printf '%-14s %14s %10s  %s\n' target executions "exec/s" result
for t in $targets; do
  work="$out/$t"
  # Fork mode reports "#<executions>: cov: … time: <seconds>s" as it goes.
  last=$(grep -E '^#[0-9]+: cov:' "$work/log.txt" | tail -1)
  runs=$(echo "$last" | sed -E 's/^#([0-9]+):.*/\1/')
  took=$(echo "$last" | sed -nE 's/.* time: ([0-9]+)s.*/\1/p')
  rate=$([ -n "$runs" ] && [ "${took:-0}" -gt 0 ] && echo $((runs / took)))
  found=$(ls "$work/found" | wc -l)
  if [ "$(cat "$work/rc")" = 0 ] && [ "$found" = 0 ]; then
    result="nothing found"
  else
    kinds=$(ls "$work/found" | sed 's/-.*//' | sort | uniq -c | awk '{printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2}')
    result="FOUND ${kinds:-a failure} (exit $(cat "$work/rc"); inputs in $work/found, stacks in $work/log.txt)"
    status=1
  fi
  printf '%-14s %14s %10s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "$result"
done
exit $status
