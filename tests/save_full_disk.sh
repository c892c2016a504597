#!/usr/bin/env bash
# Developer-mode saves onto a full disk: the data folder is a 1 MB tmpfs.
# F5 and "save spline" first save with room to spare; once the disk is
# full, each save says in one line that nothing was saved, and the files
# saved before are whole, with no temporary left beside them.
# Usage: bash save_full_disk.sh <path-to-vella> <source-dir>; needs a
# display and root (to mount the tmpfs).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/helpers/spline_editor.sh"
test_begin save_full_disk "$@"

need_display
need_tools xdotool
DATA="$WORK/data"
mkdir -p "$DATA"
mount -t tmpfs -o size=1m tmpfs "$DATA" || fail "cannot mount a tmpfs (needs root)"
# Unmounted after the processes are stopped, before the work folder goes.
trap 'for pid in "${TEST_PIDS[@]}"; do stop_process "$pid"; done; umount "$DATA"; test_cleanup' EXIT
for entry in "$SOURCE"/data/*; do
    ln -s "$entry" "$DATA/"
done
rm "$DATA/script.txt"
sed 's/^\(\s*developermode\s*=\s*\).*/\1true/' "$SOURCE/data/script.txt" >"$DATA/script.txt"
cd "$WORK"

wait_for() {  # wait_for PATTERN SECONDS: a line of vella's log.txt
    wait_for_log_line log.txt "$1" "$2" "$APP"
}
count() { grep -c -- "$1" log.txt || true; }

"$VELLA" --no-dialog --windowed --mode 1280x720 --no-sound --data "$WORK" >/dev/null 2>&1 &
APP=$!
test_track "$APP"
WINDOW=$(wait_for_window '^time = ' 120)
wait_for "starting demo now!" 80
grep -q "saves go to data/" log.txt || fail "saves do not go to data/"
open_spline_editor
add_point() {  # add_point X Y
    xdotool mousemove --window "$WINDOW" "$1" "$2" sleep 0.3 mousedown 1 sleep 0.3 mouseup 1
    sleep 0.3
}
save_both() {  # one F5 and one "save spline"
    xdotool keydown F5 sleep 0.2 keyup F5
    click_save_spline
    sleep 0.3
}
SCRIPT_SAVED="$DATA/script_saved.txt"
SPLINE="$DATA/splines/testispline.txt"

add_point 500 300
save_both
wait_for "savespline file" 10
wait_for "saved parameters to" 10
cp "$SCRIPT_SAVED" "$WORK/script_saved.before"
cp "$SPLINE" "$WORK/spline.before"

# Fill the disk, change the spline, save again.
dd if=/dev/zero of="$DATA/filler" bs=4k 2>/dev/null || true
add_point 700 400
save_both
wait_for "could not save spline file" 10
wait_for "could not save parameters" 10
xdotool key Escape
wait_for_exit "$APP" 20 "Escape"
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS"

grep -q "could not save parameters to data/script_saved.txt (No space left on device)" log.txt ||
    fail "the failed F5 does not say why"
# (The spline editor also shows its own "GUI error" line in its panel.)
[ "$(count "could not save parameters")" = 1 ] || fail "not one line for the failed F5"
[ "$(count "could not save spline file")" = 1 ] || fail "not one line for the failed spline save"
cmp -s "$SCRIPT_SAVED" "$WORK/script_saved.before" || fail "the saved script changed on the full disk"
cmp -s "$SPLINE" "$WORK/spline.before" || fail "the saved spline changed on the full disk"
leftovers=$(find "$DATA" -name "*.tmp")
[ -z "$leftovers" ] || fail "temporary files left: $leftovers"
echo "save_full_disk: ok"
