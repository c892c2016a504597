#!/bin/bash
# Rebuilds the shipped bitmap fonts from DejaVu (Debian package fonts-dejavu-core):
#   testi   GUI and debug font (the GUI draws it at scale 0.5)  data/fonts/testi.fnt  + data/graphics/testi_0.png
#   tailue  display font (credits draw it at size 0.4)         data/fonts/tailue.fnt + data/graphics/tailue.png
# usage: tools/fontbake/bake.sh [build-dir]   (run from the repository root)
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target vella_fontbake >/dev/null
dejavu=/usr/share/fonts/truetype/dejavu
"$build/vella_fontbake" "$dejavu/DejaVuSans.ttf" 24 512 256 \
    data/fonts/testi.fnt data/graphics/testi_0.png testi_0.png
"$build/vella_fontbake" "$dejavu/DejaVuSans-Bold.ttf" 88 2048 512 \
    data/fonts/tailue.fnt data/graphics/tailue.png tailue.png
