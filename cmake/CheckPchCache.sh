#!/usr/bin/env bash
# Two checkouts of a small project with a precompiled header share one compiler cache through
# the launcher every compile here uses (ccache-launch beside this file); the second one's header
# differs from the first's in a comment alone, and its source file in code. That file must
# build: compiled on a precompiled header served from the first checkout, it would meet its own
# header beside that one's copy, and the header's class would be defined twice.
#   CheckPchCache.sh <source root of this tree>
set -euo pipefail
root=$1
ccache=$(command -v ccache) || { echo "no ccache: nothing to check"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pch-cache.XXXXXX")
trap 'rm -rf "$work"' EXIT
export CCACHE_DIR="$work/cache"
for checkout in first second; do
  mkdir -p "$work/$checkout/include"
  for file in CMakeLists.txt include/Shared.h use.cpp; do
    cp "$root/cmake/tests/pch-cache/$file.in" "$work/$checkout/$file"
  done
done
sed -i 's|// Held by the precompiled header.|// Held by the precompiled header (a comment the first checkout lacks).|' \
  "$work/second/include/Shared.h"
sed -i 's|return Shared{}.value;|return Shared{}.value + 1;|' "$work/second/use.cpp"
for checkout in first second; do
  cmake -S "$work/$checkout" -B "$work/$checkout/build" -G Ninja "-DLAUNCHER=$root/cmake/ccache-launch" \
    "-DCCACHE=$ccache" >/dev/null
  cmake --build "$work/$checkout/build" || { echo "the $checkout checkout failed to build"; exit 1; }
done
echo "the second checkout built on its own precompiled header"
