#!/usr/bin/env bash
# Takes the pictures of the window in docs/: a first launch on a 1366x768 screen, and a wide
# window with its bars. A virtual display with a small window manager shows the title bar as a
# desktop would; twm and xwd are installed if missing (the tests need neither).
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for p in xvfb twm x11-apps python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
game="${GOSTOP:-build/gostop}"
[ -x "$game" ] || { echo "build the game first ($game)" >&2; exit 1; }
work="$(mktemp -d)"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
# Windows go where the program asks; the virtual display has only its built-in "fixed" font.
printf 'UsePPosition "on"\nRandomPlacement\nBorderWidth 1\n' >"$work/twmrc"
for f in TitleFont ResizeFont MenuFont IconFont IconManagerFont; do printf '%s "fixed"\n' "$f" >>"$work/twmrc"; done
printf 'wait 6\n' >"$work/wait.script"

# shot NAME SCREEN GAME-OPTIONS...: the whole screen a few seconds after the game starts.
shot() {
  local name="$1" screen="$2"
  shift 2
  local display=":$((90 + RANDOM % 100))"
  # A white desktop, so the window's black bars show.
  Xvfb "$display" -screen 0 "$screen" -wr -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
  DISPLAY="$display" twm -f "$work/twmrc" >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
  mkdir -p "$work/$name"
  DISPLAY="$display" SDL_AUDIODRIVER=dummy "$game" --save-dir "$work/$name/" --for 12 "$@" >/dev/null 2>&1 &
  local game_pid=$!
  sleep 7
  DISPLAY="$display" xwd -root -silent >"$work/$name.xwd"
  python3 tools/shots/xwd2png.py "$work/$name.xwd" "docs/$name.png"
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  echo "docs/$name.png"
}

shot window-1366x768 1366x768x24 --script "$work/wait.script"
shot window-wide 1366x768x24 --size 1200x640 --script "$work/wait.script"
