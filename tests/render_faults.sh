#!/usr/bin/env bash
# Renders that meet a fault end cleanly: onto a full disk (a 512 KB tmpfs) a
# video or PNG render stops within seconds with exit code 1 and one line of
# vella's saying so, and no ffmpeg is left running; SIGTERM finishes the
# video as Ctrl+C does (a file that plays, exit code 143).
# Usage: bash render_faults.sh <path-to-vella> <source-dir>; needs a display,
# ffmpeg and root (to mount the tmpfs).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin render_faults "$@"

need_display
need_tools ffmpeg ffprobe
cd "$WORK"
keep_display_up
FULL="$WORK/full"
mkdir -p "$FULL"
mount -t tmpfs -o size=512k tmpfs "$FULL" || fail "cannot mount a tmpfs (needs root)"
# Unmounted after the processes are stopped, before the work folder goes.
trap 'for pid in "${TEST_PIDS[@]}"; do stop_process "$pid"; done; umount "$FULL"; test_cleanup' EXIT
milliseconds() { echo $(($(date +%s%N) / 1000000)); }
vella_lines() { grep -c "^vella: " err.txt || true; }

# A 30 s span does not fit in 512 KB, neither as video nor as PNGs.
for target in "--render $FULL/full.mp4" "--frames $FULL/frames"; do
    start=$(milliseconds)
    set +e
    # shellcheck disable=SC2086
    timeout 120 "$VELLA" $target --mode 320x180 --fps 30 --to 30000 --data "$SOURCE" 2>err.txt
    code=$?
    set -e
    took=$(($(milliseconds) - start))
    [ "$code" = 1 ] || fail "'$target' onto a full disk exited $code, expected 1: $(cat err.txt)"
    [ "$(vella_lines)" = 1 ] || fail "'$target': not one line of vella's: $(cat err.txt)"
    grep -q "^vella: .*wrote [0-9]* of 900 frames.*; the disk holding it is full$" err.txt ||
        fail "'$target': the line does not say the disk is full: $(cat err.txt)"
    if pgrep -f "$FULL" >/dev/null; then fail "'$target': a process writing to the full disk is left"; fi
    echo "render_faults: '$target' onto a full disk: exit $code after $took ms: $(grep "^vella: " err.txt)"
    # Every PNG left is whole: the one that failed is removed.
    for png in "$FULL"/frames/*.png; do
        [ -e "$png" ] || continue
        ffprobe -v error "$png" >/dev/null 2>&1 || fail "a broken PNG is left: $png"
    done
    rm -rf "${FULL:?}"/*
done

# SIGTERM: the render stops, ffmpeg finishes the file, which plays.
start=$(milliseconds)
"$VELLA" --render "$WORK/term.mp4" --mode 320x180 --fps 30 --to 60000 --data "$SOURCE" 2>err.txt &
RENDER=$!
test_track "$RENDER"
# Encoded frames arrive in the file after its 48 bytes of box headers.
past_header() { [ "$(stat -c %s term.mp4 2>/dev/null || echo 0)" -gt 48 ]; }
wait_until 60 past_header || fail "no encoded frames in term.mp4 within 60 s"
kill -TERM "$RENDER"
echo "render_faults: SIGTERM after $(($(milliseconds) - start)) ms"
wait_for_exit "$RENDER" 60 "SIGTERM"
[ "$EXIT_STATUS" = 143 ] || fail "after SIGTERM the exit code is $EXIT_STATUS, expected 143"
written=$(sed -n 's/^vella: interrupted; wrote \([0-9]*\) of 1800 frames.*/\1/p' err.txt)
[ -n "$written" ] && [ "$written" -gt 0 ] || fail "no line saying how much was written: $(cat err.txt)"
ffmpeg -v error -i term.mp4 -f null - || fail "the video stopped by SIGTERM does not decode"
frames=$(ffprobe -v error -select_streams v:0 -show_entries stream=nb_frames -of default=nw=1:nk=1 term.mp4)
[ "$frames" = "$written" ] || fail "the video holds $frames frames, the line says $written"
echo "render_faults: SIGTERM: exit 143, $written frames written and playable"
