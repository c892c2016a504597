#!/usr/bin/env bash
# The fixed-function drawing in the browser against the same drawing natively: builds
# tests/web/legacy_gl_probe.cpp with the system compiler and with emcc (legacy-GL emulation
# on WebGL 2 plus src/platform/web/LegacyGL.js), runs one under Xvfb and the other in
# headless Chromium, and compares the pictures (tests/web/compare_probe.py). The pairs are
# left in $VELLA_PROBE_OUT (default: a temporary folder that is removed).
# Usage: legacy_gl.sh SOURCE_DIR. Exit 77 (skipped) without emcc or Chromium.
set -euo pipefail
source_dir=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
for tool in emcc chromium g++ pkg-config; do
    command -v "$tool" >/dev/null || { echo "legacy_gl: $tool missing, skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=${VELLA_PROBE_OUT:-$work}
mkdir -p "$out"
probe="$source_dir/tests/web/legacy_gl_probe.cpp"

# shellcheck disable=SC2046
g++ -O1 -o "$work/probe" "$probe" $(pkg-config --cflags --libs sdl2 glew glu) -lGL
if [ -n "${DISPLAY:-}" ]; then
    "$work/probe" >"$work/native.txt"
else
    xvfb-run -a -s "-screen 0 640x480x24" "$work/probe" >"$work/native.txt"
fi

emcc "$probe" -O1 -o "$work/probe.js" -sLEGACY_GL_EMULATION=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 \
    -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0 --js-library "$source_dir/src/platform/web/LegacyGL.js" \
    2> >(grep -v 'warning:' >&2)
cat >"$work/page.html" <<'HTML'
<!doctype html><html><body><canvas id="canvas" width="128" height="128"></canvas>
<script>
var Module = { canvas: document.getElementById('canvas'), print: function(t) { console.log(t); },
               printErr: function(t) { console.log('stderr: ' + t); } };
</script><script src="probe.js"></script></body></html>
HTML
# The page's console reaches Chromium's log, one message a line.
timeout 120 chromium --headless --no-sandbox --enable-unsafe-swiftshader --user-data-dir="$work/profile" \
    --virtual-time-budget=20000 --enable-logging=stderr --v=0 --dump-dom "file://$work/page.html" \
    2>&1 >/dev/null | grep 'INFO:CONSOLE' | sed 's/^[^"]*"//; s/", source: .*$//' >"$work/web.txt" || true
grep -v '^PICTURE' "$work/web.txt" | grep -iv 'GPU stall' | cut -c1-300 || true
python3 "$source_dir/tests/web/compare_probe.py" "$work/native.txt" "$work/web.txt" "$out"
