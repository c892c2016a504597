#!/usr/bin/env bash
# The spline editor as a whole program: in developer mode, Tab shows the GUI,
# Control+2 the spline editor; three clicks in "add points" mode add three
# points, "save spline" writes data/splines/testispline.txt, and that file
# holds the same three points (times from x, values from y).
# The developer caption reads "time = ... fps = ...".
# Usage: bash gui_spline_editor.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/helpers/spline_editor.sh"
test_begin gui_spline_editor "$@"

need_display
need_tools xdotool
cp -r "$SOURCE/data" "$WORK/"
rm -rf "$WORK/data/splines"
sed -i 's/^\(\s*developermode\s*=\s*\).*/\1true/' "$WORK/data/script.txt"
grep -q "developermode = true" "$WORK/data/script.txt" || fail "could not switch on developer mode"
cd "$WORK"

wait_for() {  # wait_for PATTERN SECONDS: a line of vella's log.txt
    wait_for_log_line log.txt "$1" "$2" "$APP"
}

"$VELLA" --no-dialog --windowed --mode 1280x720 --no-sound --data "$WORK" >/dev/null 2>&1 &
APP=$!
test_track "$APP"
WINDOW=$(wait_for_window '^time = ' 120)
wait_for "starting demo now!" 80
open_spline_editor

# The editor lies at (0, 100), 1280 x 550; time = x * 8 ms, value = (y - 100) / 550.
for point in "500 300" "700 400" "900 500"; do
    set -- $point
    xdotool mousemove --window "$WINDOW" "$1" "$2"
    sleep 0.3
    xdotool mousedown 1 sleep 0.3 mouseup 1
    sleep 0.3
done
wait_for "added point time 7200" 10
[ "$(grep -c "added point time" log.txt)" = 3 ] || fail "not three points added"

click_save_spline
wait_for "savespline file" 10

xdotool key Escape
wait_for_exit "$APP" 20 "Escape"
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS"

FILE="data/splines/testispline.txt"
[ -f "$FILE" ] || fail "no $FILE"
grep -q "^points = 3$" "$FILE" || fail "$FILE does not hold three points: $(cat "$FILE")"
# Each point: time exact, value within a hundredth of the click's height.
awk '
    /^controlpoint/ { t[$2] = $4; v[$2] = $5; n++ }
    END {
        split("4000 5600 7200", wantT, " ")
        split("0.3636 0.5454 0.7272", wantV, " ")
        if (n != 3) exit 1
        for (k = 0; k < 3; k++) {
            d = v[k] - wantV[k + 1]
            if (t[k] != wantT[k + 1] || d > 0.01 || d < -0.01) {
                print "point " k ": " t[k] " " v[k] > "/dev/stderr"
                exit 1
            }
        }
    }' "$FILE" || fail "saved points differ: $(cat "$FILE")"
echo "gui_spline_editor: ok"
