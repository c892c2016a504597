#!/usr/bin/env bash
# Runs every benchmark and prints its table: per-scene frame times with their
# floors, start-up time and memory, and the CPU hot paths (Google Benchmark).
# Starts a virtual X server when there is no display.
#
# usage: bench/run.sh [build-dir] [scene_frames options...]
#   e.g. bench/run.sh build --span 3000
# Build first: cmake -S . -B build -DCMAKE_BUILD_TYPE=Release && cmake --build build -j2
set -euo pipefail
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(realpath "${1:-$SOURCE/build}")"
shift || true
for program in vella bench/scene_frames bench/startup_phases bench/script_parse_bench bench/SceneUpdate_bench; do
    [ -x "$BUILD/$program" ] || { echo "run.sh: $BUILD/$program is not built" >&2; exit 2; }
done
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$BUILD" "$@"
fi

echo "== machine"
lscpu | grep -E '^(Model name|CPU\(s\)|Thread|Core)' || true
glxinfo -B 2>/dev/null | grep -E 'OpenGL (renderer|version) string' || true
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

echo "== scene frames"
"$BUILD/bench/scene_frames" "$@"
echo

echo "== scrubbing back one row a frame"
"$BUILD/bench/scrub_frames"
echo

echo "== start-up (5 runs)"
bash "$SOURCE/bench/startup.sh" "$BUILD/vella" 5
echo
echo "== start-up steps (one run)"
"$BUILD/bench/startup_phases" | sed -n '1,/^$/p'

echo "== CPU hot paths"
"$BUILD/bench/script_parse_bench" --benchmark_min_time=0.5
"$BUILD/bench/SceneUpdate_bench"
