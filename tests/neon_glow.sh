#!/usr/bin/env bash
# Whole-program run with "Neon lights": the production's own script and
# shaders must give the glow every render target and shader it asks for, so
# the log holds no lookup, framebuffer or compiler complaint and the glow's
# targets were all sampled.
# Usage: bash neon_glow.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin neon_glow "$@"

TEST_LOGS="$WORK/stdout.txt $WORK/log.txt"
need_display
cd "$WORK"

"$VELLA" --no-dialog --windowed --mode 1280x720 --samples 0 --no-sound --neon --data "$SOURCE" \
    --capture "$WORK/frames" --at 100,200 >"$WORK/stdout.txt" 2>&1 || fail "vella failed"

# Every finding is listed before the test fails.
findings=()
for shader in exp blurx blury glowcombine blurcombine invert glowreduce glowblur; do
    grep -q "shader #[0-9]*: postprocess_$shader\$" log.txt || findings+=("shader postprocess_$shader was not loaded")
done
for complaint in "no suitable FBO" "bindTextureFBO - can't find" "Cannot find shader postprocess" \
    "Cannot find uniform" "GL_FRAMEBUFFER_" "OpenGL error" "output from" "that does not exist"; do
    if grep -q "$complaint" log.txt; then
        findings+=("log complains: $(grep -m1 "$complaint" log.txt)")
    fi
done
for target in postprocess_128 postprocess_128_2; do
    if grep -q "unused texture: $target\$" log.txt; then
        findings+=("the glow never sampled $target")
    fi
done
[ -s "$WORK/frames/frame_200.png" ] || findings+=("no frame captured")
if [ "${#findings[@]}" -gt 0 ]; then
    fail "$(printf '%s; ' "${findings[@]}")"
fi
echo "neon_glow: ok"
