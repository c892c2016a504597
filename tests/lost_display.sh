#!/usr/bin/env bash
# The display goes away under a running production (its X server is
# killed): vella logs it and ends within seconds instead of spinning on the
# dead connection. The test starts and kills an X server of its own.
# Usage: bash lost_display.sh <path-to-vella> <source-dir>
set -euo pipefail
VELLA="$(realpath "$1")"
SOURCE="$2"

WORK="$(mktemp -d)"
XVFB=""
VELLA_PID=""
cleanup() {
    if [ -n "$VELLA_PID" ]; then kill -9 "$VELLA_PID" 2>/dev/null || true; fi
    if [ -n "$XVFB" ]; then kill -9 "$XVFB" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "lost_display: $*" >&2
    cat "$WORK/log.txt" >&2 || true
    exit 1
}

# The server picks a free display and writes its number once it listens.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 2>/dev/null &
XVFB=$!
exec 3>&-
for _ in $(seq 1 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
done
[ -s "$WORK/display" ] || fail "Xvfb did not start"

cd "$WORK"
DISPLAY=":$(head -n 1 "$WORK/display")" "$VELLA" --data "$SOURCE" --no-dialog --windowed --mode 320x240 \
    2>/dev/null &
VELLA_PID=$!
for _ in $(seq 1 600); do
    grep -q "starting demo now!" log.txt 2>/dev/null && break
    kill -0 "$VELLA_PID" 2>/dev/null || fail "vella ended before the demo started"
    sleep 0.1
done
grep -q "starting demo now!" log.txt || fail "the demo did not start within 60 s"

kill -9 "$XVFB"
XVFB=""
for _ in $(seq 1 100); do
    kill -0 "$VELLA_PID" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$VELLA_PID" 2>/dev/null; then
    fail "vella still runs 10 s after its display went away"
fi
status=0
wait "$VELLA_PID" || status=$?
VELLA_PID=""
[ "$status" -ne 0 ] || fail "vella reported success after losing its display"
grep -q "display connection lost, quitting" log.txt || fail "no log line about the lost display"
echo "lost_display: ok (exit status $status)"
