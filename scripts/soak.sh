#!/usr/bin/env bash
# make soak: ROUNDS seeded headless rounds over JOBS processes. The rounds are cut into runs of
# at most 1000; run i has its own seed and save folder and cycles through the rule variants
# (jokers 0 or 3, missions off or on) and the computer's levels 0..2. Prints the totals and
# stops non-zero if any run stalled, failed or played fewer rounds than asked.
set -uo pipefail
gostop=${1:?usage: soak.sh GOSTOP ROUNDS JOBS}
rounds=${2:-100000}
jobs=${3:-1}
assets="$(cd "$(dirname "$gostop")" && pwd)/assets"
work=$(mktemp -d "${TMPDIR:-/tmp}/gostop-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT

per=$(( (rounds + 11) / 12 ))
[ "$per" -gt 1000 ] && per=1000
[ "$per" -lt 1 ] && per=1
runs=$(( (rounds + per - 1) / per ))

soak_run() {
  local i=$1
  local n=$per
  [ $(( (i + 1) * per )) -gt "$rounds" ] && n=$(( rounds - i * per ))
  local jokers=$(( i % 2 == 0 ? 0 : 3 )) missions=$(( (i / 2) % 2 )) level=$(( (i / 4) % 3 ))
  local dir="$work/run-$i"
  mkdir -p "$dir"
  echo "$n $jokers $missions $level" >"$dir/config"
  "$gostop" --headless --rounds "$n" --seed $(( 20261224 + i )) --com-level "$level" \
    --set "m_i조커개수=$jokers" --set "m_b미션룰=$missions" --save-dir "$dir/save" --assets "$assets" \
    >"$dir/out" 2>"$dir/err"
  echo $? >"$dir/rc"
}
export -f soak_run
export gostop rounds per work assets

start=$(date +%s.%N)
seq 0 $(( runs - 1 )) | xargs -P "$jobs" -I{} bash -c 'soak_run {}'
end=$(date +%s.%N)

field() { grep -h "^$1: " "$work"/run-*/out | awk -F': ' '{s += $2} END {print s + 0}'; }
played=$(field "rounds played")
user=$(field "user wins")
com=$(field "computer wins")
drawn=$(field "drawn rounds")
stalls=$(cat "$work"/run-*/err | grep -c 'stalled' || true)
failed=0
short=0
for d in "$work"/run-*; do
  [ "$(cat "$d/rc")" = 0 ] || { failed=$((failed + 1)); echo "run ${d##*-} ($(cat "$d/config")) exited $(cat "$d/rc"):"; head -5 "$d/err"; }
  want=$(cut -d' ' -f1 "$d/config")
  got=$(grep -h '^rounds played: ' "$d/out" | awk -F': ' '{print $2}')
  [ "${got:-0}" = "$want" ] || short=$((short + 1))
done
echo "soak: $runs runs over $jobs processes (jokers 0/3, missions off/on, computer levels 0-2)"
echo "rounds played: $played of $rounds"
echo "user wins: $user, computer wins: $com, drawn: $drawn"
echo "stalls: $stalls, failed runs: $failed, runs short of their rounds: $short"
own=$(grep -h '^rounds per second: ' "$work"/run-*/out | awk -F': ' '{s += $2; n++} END {if (n) printf "%.1f", s / n}')
echo "rounds per second of one process, as each run measured itself (mean of $runs runs): ${own:-?}"
awk -v s="$start" -v e="$end" -v n="$played" -v j="$jobs" \
  'BEGIN {t = e - s; printf "wall time: %.1f s, rounds per second: %.1f in all, %.1f per process\n", t, n / t, n / t / j}'
[ "$failed" = 0 ] && [ "$stalls" = 0 ] && [ "$short" = 0 ] && [ "$played" = "$rounds" ]
