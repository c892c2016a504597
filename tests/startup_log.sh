#!/usr/bin/env bash
# Start-up figures: a production with its music that ends after one frame
# logs "first frame after N ms, peak resident memory M MB" exactly once, after
# the music was loaded, with a time no larger than the whole run's. With
# --loops 3 it plays three passes and logs each with the resident memory.
# Usage: bash startup_log.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin startup_log "$@"

need_display
# Everything but the script, which ends after one frame.
production_folder "$WORK" $(cd "$SOURCE/data" && ls | grep -v -x script.txt)
sed -E 's/^([[:space:]]*endtime[[:space:]]*=[[:space:]]*)[0-9]+/\11/' "$SOURCE/data/script.txt" > "$WORK/data/script.txt"

cd "$WORK"
start=$(date +%s%N)
timeout 120 "$VELLA" --data "$WORK" --no-dialog --windowed --mode 320x240 2>/dev/null || fail "vella failed"
whole=$(( ($(date +%s%N) - start) / 1000000 ))

[ "$(grep -c "first frame after" log.txt)" = 1 ] || fail "expected one first-frame line"
line="$(grep -n "first frame after" log.txt)"
ms="$(sed -n 's/.*first frame after \([0-9]*\) ms, peak resident memory \([0-9.]*\) MB$/\1/p' <<< "$line")"
mb="$(sed -n 's/.*first frame after \([0-9]*\) ms, peak resident memory \([0-9.]*\) MB$/\2/p' <<< "$line")"
[ -n "$ms" ] && [ -n "$mb" ] || fail "malformed line: $line"
[ "$ms" -gt 0 ] && [ "$ms" -le "$whole" ] || fail "first frame after $ms ms, but the run took $whole ms"
awk -v mb="$mb" 'BEGIN { exit !(mb > 1) }' || fail "peak memory $mb MB"
sound="$(grep -n "loading sound" log.txt | head -n 1 | cut -d: -f1)"
[ -n "$sound" ] && [ "$sound" -lt "${line%%:*}" ] || fail "the music was not loaded before the first frame"

timeout 120 "$VELLA" --data "$WORK" --no-dialog --windowed --mode 320x240 --loops 3 2>/dev/null ||
    fail "vella --loops 3 failed"
passes="$(sed -n 's/.*pass \([0-9]*\) of 3 done, resident memory [0-9.]* MB$/\1/p' log.txt | tr '\n' ' ')"
[ "$passes" = "1 2 3 " ] || fail "passes logged: '$passes', expected 1 2 3"
[ "$(grep -c "starting demo now" log.txt)" = 1 ] || fail "the demo was started more than once"
echo "startup_log: ok (first frame after $ms ms, $mb MB; three passes)"
