#!/usr/bin/env bash
# Whole-program run with "Neon lights": the production's own script and
# shaders must give the glow every render target and shader it asks for, so
# the log holds no lookup, framebuffer or compiler complaint and the glow's
# targets were all sampled.
# Usage: bash neon_glow.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
VELLA="$1"
SOURCE="$2"

if [ -z "${DISPLAY:-}" ]; then
    echo "neon_glow: needs a display (run under xvfb-run)" >&2
    exit 1
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

"$VELLA" --no-dialog --windowed --mode 1280x720 --samples 0 --no-sound --neon --data "$SOURCE" \
    --capture "$WORK/frames" --at 100,200 >"$WORK/stdout.txt" 2>&1 || {
    echo "neon_glow: vella failed" >&2
    cat "$WORK/stdout.txt" >&2
    exit 1
}

fail=0
for shader in exp blurx blury glowcombine blurcombine invert; do
    if ! grep -q "shader #[0-9]*: postprocess_$shader\$" log.txt; then
        echo "neon_glow: shader postprocess_$shader was not loaded" >&2
        fail=1
    fi
done
for complaint in "no suitable FBO" "bindTextureFBO - can't find" "Cannot find shader postprocess" \
    "Cannot find uniform" "GL_FRAMEBUFFER_" "OpenGL error" "output from" "that does not exist"; do
    if grep -q "$complaint" log.txt; then
        echo "neon_glow: log complains: $(grep -m1 "$complaint" log.txt)" >&2
        fail=1
    fi
done
for target in postprocess_512 postprocess_256 postprocess_128 postprocess_128_2; do
    if grep -q "unused texture: $target\$" log.txt; then
        echo "neon_glow: the glow never sampled $target" >&2
        fail=1
    fi
done
if [ ! -s "$WORK/frames/frame_200.png" ]; then
    echo "neon_glow: no frame captured" >&2
    fail=1
fi
if [ "$fail" -ne 0 ]; then
    cat log.txt >&2
fi
exit "$fail"
