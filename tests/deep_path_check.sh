#!/usr/bin/env bash
# Runs the game and the test programs from a folder whose path is over 200 characters long, so
# every place that builds a path (assets, the save folder, pictures taken, test fixtures) meets one.
# usage: deep_path_check.sh BUILD_DIR TEST_PROGRAM...
set -euo pipefail
build=$1
shift
root=$(mktemp -d "${TMPDIR:-/tmp}/gostop-deep-XXXXXX")
trap 'rm -rf "$root"' EXIT
deep=$root
while [ ${#deep} -lt 220 ]; do deep+=/a-folder-with-a-rather-long-name; done
mkdir -p "$deep/tmp" "$deep/home"
cp "$build/gostop" "$deep/"
if [ -f "$build/libgostop_jni.so" ]; then cp "$build/libgostop_jni.so" "$deep/"; fi
mkdir -p "$deep/tools"
cp "$build/tools/assetgen" "$deep/tools/"
cp -r "$build/assets" "$deep/assets"
echo "running from $deep (${#deep} characters)"
export TMPDIR=$deep/tmp HOME=$deep/home XDG_DATA_HOME=$deep/home/.local/share
export GOSTOP_TEST_BINARY_DIR=$deep/ GOSTOP_TEST_ASSET_DIR=$deep/assets/

# The game itself: assets found beside the program, the record and a picture written deep.
# A command that fails says what it printed before the script stops.
run() {
  local code=0
  "$@" >"$deep/tmp/out" 2>&1 || code=$?
  if [ $code != 0 ]; then
    echo "failed (exit $code): $*"
    cat "$deep/tmp/out"
    exit 1
  fi
}
run "$deep/gostop" --headless --rounds 3 --seed 5 --save-dir "$deep/save"
size=$(stat -c %s "$deep/save/uZemVizoviZirov.100")
if [ "$size" != 1348 ]; then
  echo "the record under the deep folder is $size bytes"
  exit 1
fi
run "$deep/gostop" --offscreen --for 2 --save-dir "$deep/save" --shot "$deep/table.png@1"
if [ ! -s "$deep/table.png" ]; then
  echo "no picture was written into the deep folder"
  exit 1
fi

failed=0
for program in "$@"; do
  if ! "$build/tests/$program" --gtest_brief=1 >"$deep/tmp/$program.log" 2>&1; then
    echo "$program failed when run from the deep folder:"
    tail -n 60 "$deep/tmp/$program.log"
    failed=1
  fi
done
exit $failed
