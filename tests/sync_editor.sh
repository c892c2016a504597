#!/usr/bin/env bash
# The developer mode against a tracker editor of our own (helpers/
# track_editor.py) over loopback, with the finale's keyframed band on screen:
# the greeting and the track requests in the script's order, rows forward and
# back, keys on screen, play and the rows reported, the save's track files,
# and an editor that hangs up mid-command, sends garbage, stalls and
# restarts: one log line each, and the demo back each time.
# Usage: bash sync_editor.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin sync_editor "$@"

need_display
need_tools xdotool import convert python3
keep_display_up
production_folder "$WORK" fonts graphics shaders meshes audio
cp "$SOURCE/data/script.txt" "$WORK/data/"
cp -r "$SOURCE/data/tracks" "$WORK/data/"
cd "$WORK"

python3 "$SOURCE/tests/helpers/track_editor.py" "$WORK/port" "$WORK/data" >"$WORK/editor.txt" 2>&1 &
EDITOR=$!
test_track "$EDITOR"
wait_for_file "$WORK/port" 10
"$VELLA" --developer --no-dialog --windowed --mode 640x360 --no-sound --data "$WORK" \
    --sync "127.0.0.1:$(cat "$WORK/port")" >/dev/null 2>&1 &
APP=$!
test_track "$APP"
TEST_LOGS="$WORK/log.txt $WORK/editor.txt"

wait_for_exit "$EDITOR" 120 "the editor's session"
[ "$EXIT_STATUS" -eq 0 ] || fail "the editor's session failed"
cat "$WORK/editor.txt"

# One line for each fault, whatever the retries in between.
count() { grep -c -- "sync editor: $1" log.txt || true; }
three_hang_ups() { [ "$(count "the editor closed the connection")" -ge 3 ]; }
wait_until 5 three_hang_ups || true
[ "$(count "connected to 127.0.0.1")" -eq 5 ] || fail "not five connections"
[ "$(count "the editor closed the connection")" -eq 3 ] ||
    fail "not one line for each hang-up (mid-command, restart, end)"
[ "$(count "the editor sent what the protocol does not allow")" -eq 1 ] || fail "not one line for the garbage"
[ "$(count "the editor stalled in the middle of a command")" -eq 1 ] || fail "not one line for the stall"
[ "$(count "saved 2 track files")" -eq 1 ] || fail "the save was not logged"
kill -0 "$APP" 2>/dev/null || fail "the demo did not survive its editor"
xdotool key Escape
wait_for_exit "$APP" 10 "Escape"
