#!/usr/bin/env bash
# Picture and sound together through a real sound server (bench/avsync.sh,
# 12 s): the flashes of the demo clock may lie at most 100 ms from their
# clicks beyond what the recording chain itself shows. A loose bound: it
# catches gross desynchronisation, the figures belong to the benchmark.
# Usage: bash av_sync.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
BUILD="$(dirname "$(realpath "$1")")"
SOURCE="$2"

if [ -z "${DISPLAY:-}" ]; then
    echo "av_sync: needs a display (run under xvfb-run)" >&2
    exit 1
fi

output="$(timeout 180 bash "$SOURCE/bench/avsync.sh" "$BUILD" 12)" || { echo "$output" >&2; exit 1; }
echo "$output"
offset=$(echo "$output" | sed -n 's/^vella beyond the chain: \([-0-9.]*\) ms$/\1/p')
[ -n "$offset" ] || { echo "av_sync: no flash was paired with a click" >&2; exit 1; }
if [ "$(echo "$offset <= 100 && $offset >= -100" | bc)" -ne 1 ]; then
    echo "av_sync: picture and sound $offset ms apart beyond the recording chain" >&2
    exit 1
fi
