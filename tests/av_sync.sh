#!/usr/bin/env bash
# Picture and sound together through a real sound server (bench/avsync.sh,
# 12 s): the flashes of the demo clock may lie at most 100 ms from their
# clicks beyond what the recording chain itself shows. A loose bound: it
# catches gross desynchronisation, the figures belong to the benchmark.
# Usage: bash av_sync.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin av_sync "$@"
BUILD="$(dirname "$VELLA")"
TEST_LOGS="$WORK/avsync.txt"
need_display

timeout 180 bash "$SOURCE/bench/avsync.sh" "$BUILD" 12 >"$WORK/avsync.txt" 2>&1 || fail "bench/avsync.sh failed"
cat "$WORK/avsync.txt"
offset=$(sed -n 's/^vella beyond the chain: \([-0-9.]*\) ms$/\1/p' "$WORK/avsync.txt")
[ -n "$offset" ] || fail "no flash was paired with a click"
if [ "$(echo "$offset <= 100 && $offset >= -100" | bc)" -ne 1 ]; then
    fail "picture and sound $offset ms apart beyond the recording chain"
fi
