#!/bin/bash
# Rebuilds the shipped bitmap fonts from DejaVu (Debian package fonts-dejavu-core):
#   testi   small GUI and debug font   data/fonts/testi.fnt  + data/graphics/testi_0.png
#   tailue  big display font           data/fonts/tailue.fnt + data/graphics/tailue.png
# usage: tools/fontbake/bake.sh [build-dir]   (run from the repository root)
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target vella_fontbake >/dev/null
dejavu=/usr/share/fonts/truetype/dejavu
"$build/vella_fontbake" "$dejavu/DejaVuSans.ttf" 14 256 256 \
    data/fonts/testi.fnt data/graphics/testi_0.png testi_0.png
"$build/vella_fontbake" "$dejavu/DejaVuSans-Bold.ttf" 64 1024 512 \
    data/fonts/tailue.fnt data/graphics/tailue.png tailue.png
