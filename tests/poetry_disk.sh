#!/usr/bin/env bash
# The poetry disk as a whole program: `vella --poetry` captures its title and
# index screens on the virtual clock, and run live it answers keys: a digit
# opens a poem, a letter changes the song, C shows the credits, Escape goes
# back and, on the index, quits with exit code 0.
# Usage: bash poetry_disk.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin poetry_disk "$@"

need_display
need_tools xdotool convert
cd "$WORK"

# Captured frames: the title fading in, the index after the title's three seconds.
timeout 120 "$VELLA" --poetry --data "$SOURCE" --capture shots --at 1000,4500 --mode 640x480 2>/dev/null ||
    fail "capture failed"
for t in 1000 4500; do
    [ -f "shots/frame_$t.png" ] || fail "no frame at $t ms"
done
# Title text at x 150, y 200..280; nothing in the lower half.
lit=$(convert shots/frame_1000.png -crop 400x80+150+200 -threshold 50% -format "%[fx:mean]" info:)
awk -v v="$lit" 'BEGIN { exit !(v > 0.02) }' || fail "no title text (lit fraction $lit)"
dark=$(convert shots/frame_1000.png -crop 640x160+0+320 -format "%[fx:maxima]" info:)
awk -v v="$dark" 'BEGIN { exit !(v < 0.05) }' || fail "light below the title ($dark)"
lit=$(convert shots/frame_4500.png -crop 300x200+100+200 -threshold 50% -format "%[fx:mean]" info:)
awk -v v="$lit" 'BEGIN { exit !(v > 0.02) }' || fail "no index text (lit fraction $lit)"
grep -q "requesting song glass harbour with filename harbour.ogg" log.txt || fail "the first song was not requested"
[ "$(grep -c '^.\{24\}reading text data/poems/' log.txt)" = 10 ] || fail "not ten poem texts read"

# Live: keys through the window, logged afresh.
rm -f log.txt
"$VELLA" --poetry --data "$SOURCE" --no-dialog --windowed --mode 640x480 --no-sound >/dev/null 2>&1 &
APP=$!
test_track "$APP"
window=$(wait_for_window "^vella" 20)
xdotool windowfocus "$window" 2>/dev/null || true
wait_for_log_line log.txt "requesting song glass harbour" 20 "$APP"
press() {
    xdotool key --window "$window" "$1" 2>/dev/null || xdotool key "$1"
    sleep "$2"
}
wait_for() {  # wait_for PATTERN: a line of vella's log.txt
    wait_for_log_line log.txt "$1" 10 "$APP"
}
press Escape 1.5
press 3 1.5
wait_for "switching to poem slow orbit"
press b 1
wait_for "requesting song slow orbit with filename orbit.ogg"
press Escape 1.5
press Escape 1
wait_for_exit "$APP" 10 "Escape on the index"
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after Escape"
grep -q "poem disk quitting.." log.txt || fail "no quitting line"
echo "poetry_disk: ok"
