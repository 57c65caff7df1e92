#!/bin/sh
# The play command builds the game and the sample game only: no command that
# its build targets need makes anything of the tests. Asks ninja for the
# commands; builds nothing.
#   play_targets_test.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1
build=$2
targets=$(sed -n 's/^PLAY_TARGETS=(\(.*\))$/\1/p' "$src/build.sh")
[ -n "$targets" ] || { echo "build.sh names no PLAY_TARGETS"; exit 1; }
# shellcheck disable=SC2086 # the targets are words
commands=$(ninja -C "$build" -t commands $targets)
echo "$commands" | grep -q -- "-o quorvel" || { echo "the game is not among the play targets"; exit 1; }
if echo "$commands" | grep -- "-o tests/"; then
  echo "the play targets ($targets) build test files"
  exit 1
fi
echo "play targets: $targets"
