#!/usr/bin/env bash
# Whole-program checks that need no display: --help, bad option values (one
# line on stderr, exit code 2), and a start without any display (a non-zero
# exit with a one-line reason, never a crash).
# Usage: bash command_line.sh <path-to-vella> <source-dir>
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin command_line "$@"
TEST_LOGS="$WORK/err.txt"
cd "$WORK"

"$VELLA" --help > help.txt || fail "--help failed"
for option in --no-dialog --windowed --fullscreen --mode --samples --no-sound --neon --data --capture --at --developer; do
    grep -q -- "$option" help.txt || fail "--help does not list $option"
done

bad_cases=(
    "--mode 1280"
    "--mode 1280x720@fast"
    "--samples 3"
    "--frobnicate"
    "--capture $WORK/out"
    "--at 1000"
    "--data $WORK/no-such-directory"
)
for arguments in "${bad_cases[@]}"; do
    status=0
    # shellcheck disable=SC2086
    "$VELLA" $arguments > out.txt 2> err.txt || status=$?
    [ "$status" -eq 2 ] || fail "'$arguments' gave exit code $status, expected 2"
    [ "$(wc -l < err.txt)" -eq 1 ] || fail "'$arguments' printed $(wc -l < err.txt) lines on stderr"
    grep -q "^vella: " err.txt || fail "'$arguments' error lacks the program name"
done

# No display at all: a clear reason and a non-zero exit, not a signal.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$VELLA" --no-dialog --data "$SOURCE" > out.txt 2> err.txt || status=$?
[ "$status" -ne 0 ] || fail "started without a display"
[ "$status" -lt 128 ] || fail "died from signal $((status - 128)) without a display"
grep -v "^ALSA lib" err.txt > reason.txt || true
[ "$(wc -l < reason.txt)" -eq 1 ] || fail "expected one line of reason, got: $(cat reason.txt)"
grep -q "display" reason.txt || fail "the reason does not mention the display: $(cat reason.txt)"
grep -q "demo quitting.." log.txt || fail "log.txt lacks the teardown line"
echo "command_line: ok"
