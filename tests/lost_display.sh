#!/usr/bin/env bash
# The display goes away under a running production (its X server is
# killed): vella logs it and ends within seconds instead of spinning on the
# dead connection. The test starts and kills an X server of its own.
# Usage: bash lost_display.sh <path-to-vella> <source-dir>
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin lost_display "$@"

# The server picks a free display and writes its number once it listens.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 2>/dev/null &
XVFB=$!
test_track "$XVFB"
exec 3>&-
wait_until 10 file_has_bytes "$WORK/display" || fail "Xvfb did not start"

cd "$WORK"
DISPLAY=":$(head -n 1 "$WORK/display")" "$VELLA" --data "$SOURCE" --no-dialog --windowed --mode 320x240 \
    2>/dev/null &
VELLA_PID=$!
test_track "$VELLA_PID"
wait_for_log_line log.txt "starting demo now!" 60 "$VELLA_PID"

kill -9 "$XVFB"
test_untrack "$XVFB"
wait_for_exit "$VELLA_PID" 10 "losing the display"
[ "$EXIT_STATUS" -ne 0 ] || fail "vella reported success after losing its display"
grep -q "display connection lost, quitting" log.txt || fail "no log line about the lost display"
echo "lost_display: ok (exit status $EXIT_STATUS)"
