#!/usr/bin/env bash
# `make test` on a machine where the virtual display arrives only with set-up: the tests must
# still run under it. Runs the Makefile with stand-ins for set-up, cmake, ctest and xvfb-run.
# usage: make_display_check.sh MAKEFILE
set -euo pipefail
makefile=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/gostop-make-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/scripts" "$work/build"
cp "$makefile" "$work/Makefile"
touch "$work/CMakeLists.txt"
sleep 0.01
touch "$work/build/Makefile"
# Only these on the PATH, so no xvfb-run of the machine is found.
for tool in chmod cat; do ln -s "$(command -v $tool)" "$work/bin/$tool"; done
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\necho "ctest ran${UNDER_VIRTUAL_DISPLAY:+ under the virtual display}"\n' >"$work/bin/ctest"
cat >"$work/scripts/setup.sh" <<SETUP
#!/bin/sh
printf '#!/bin/sh\\nshift\\nUNDER_VIRTUAL_DISPLAY=1 exec "\$@"\\n' >"$work/bin/xvfb-run"
chmod +x "$work/bin/xvfb-run"
SETUP
printf '#!/bin/sh\nexit 0\n' >"$work/scripts/setup-web.sh"
chmod +x "$work/bin/cmake" "$work/bin/ctest" "$work/scripts/setup.sh" "$work/scripts/setup-web.sh"
out=$(cd "$work" && PATH="$work/bin" "$(command -v make)" --no-print-directory test JOBS=1)
echo "$out"
case "$out" in
*"ctest ran under the virtual display"*) exit 0 ;;
*)
  echo "make test did not use the virtual display that set-up installed"
  exit 1
  ;;
esac
