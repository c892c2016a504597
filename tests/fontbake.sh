#!/bin/bash
# The shipped fonts rebuild byte for byte from the baker (no time stamps or
# other run-dependent bytes in the descriptor or the PNG page).
# usage: fontbake.sh <path-to-vella> <source-dir>
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin fontbake "$@"
baker="$(dirname "$VELLA")/vella_fontbake"
dejavu=/usr/share/fonts/truetype/dejavu
"$baker" "$dejavu/DejaVuSans.ttf" 24 512 256 "$WORK/testi.fnt" "$WORK/testi_0.png" testi_0.png >/dev/null
"$baker" "$dejavu/DejaVuSans-Bold.ttf" 88 2048 512 "$WORK/tailue.fnt" "$WORK/tailue.png" tailue.png >/dev/null
cmp "$WORK/testi.fnt" "$SOURCE/data/fonts/testi.fnt"
cmp "$WORK/testi_0.png" "$SOURCE/data/graphics/testi_0.png"
cmp "$WORK/tailue.fnt" "$SOURCE/data/fonts/tailue.fnt"
cmp "$WORK/tailue.png" "$SOURCE/data/graphics/tailue.png"
echo "fonts rebuild identically"
