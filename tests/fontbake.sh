#!/bin/bash
# The shipped fonts rebuild byte for byte from the baker (no time stamps or
# other run-dependent bytes in the descriptor or the PNG page).
# usage: fontbake.sh <path-to-vella> <source-dir>
set -euo pipefail
baker="$(dirname "$1")/vella_fontbake"
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dejavu=/usr/share/fonts/truetype/dejavu
"$baker" "$dejavu/DejaVuSans.ttf" 24 512 256 "$work/testi.fnt" "$work/testi_0.png" testi_0.png >/dev/null
"$baker" "$dejavu/DejaVuSans-Bold.ttf" 88 2048 512 "$work/tailue.fnt" "$work/tailue.png" tailue.png >/dev/null
cmp "$work/testi.fnt" "$src/data/fonts/testi.fnt"
cmp "$work/testi_0.png" "$src/data/graphics/testi_0.png"
cmp "$work/tailue.fnt" "$src/data/fonts/tailue.fnt"
cmp "$work/tailue.png" "$src/data/graphics/tailue.png"
echo "fonts rebuild identically"
