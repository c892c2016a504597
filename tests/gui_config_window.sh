#!/usr/bin/env bash
# A plain `vella` (no --no-dialog) first shows the settings window. Clicking
# "+" starts the demo in a second window; clicking "-", or Escape, ends the
# program with exit code 0 before any demo window or music is opened. The
# multisampling chooser opens a list on click: the wheel scrolls it, Escape
# closes it unchanged (the window stays), Up and Enter pick, and the demo
# window is then made with the picked sample count.
# VELLA_SHOTS=DIR keeps a screenshot of the open list there.
# Usage: bash gui_config_window.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin gui_config_window "$@"

need_display
need_tools xdotool
cp -r "$SOURCE/data" "$WORK/"
cd "$WORK"

# Starts vella and waits (bounded) for its settings window; sets APP and WINDOW.
start() {
    rm -f log.txt
    "$VELLA" --data "$WORK" --no-sound >/dev/null 2>&1 &
    APP=$!
    test_track "$APP"
    WINDOW=$(wait_for_window '^vella' 30)
    sleep 1  # the window's first frames, before it takes clicks
}
# Waits (bounded) for the program to end; fails unless it exits with code 0.
expect_exit() {
    wait_for_exit "$APP" 20 "$1"
    [ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS after $1"
}
# Clicks at a point given in dialog units of the 136 x 237 layout.
click_units() {
    eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
    xdotool mousemove --window "$WINDOW" $((WIDTH * $1 / 136)) $((HEIGHT * $2 / 237)) click 1
}
windows_named_vella() {
    xdotool search --name '^vella' 2>/dev/null | wc -l
}
# Cancelled: one window (the settings window) was ever created, no music.
check_cancelled() {
    grep -q "configuration cancelled" log.txt || fail "$1: no 'configuration cancelled'"
    [ "$(grep -c "     creating window [0-9]" log.txt)" = 1 ] || fail "$1: a demo window was created"
    if grep -q "loading sound\|starting demo now" log.txt; then fail "$1: music opened or demo started"; fi
}

# "+" (centred at 30, 223 units) starts the demo in a window of its own.
start
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
[ "$WIDTH" -lt 400 ] || fail "settings window $WIDTH wide"
click_units 30 223
wait_for_log_line log.txt "starting demo now!" 60 "$APP"
[ "$(grep -c "     creating window [0-9]" log.txt)" = 2 ] || fail "no second (demo) window"
DEMO=$(wait_for_window '^vella' 30)
xdotool key --window "$DEMO" Escape 2>/dev/null || xdotool key Escape
expect_exit "Escape in the demo"

# The multisampling chooser (13, 140 units, 108 wide) opened with a click.
start
click_units 67 145
sleep 0.5
if [ -n "${VELLA_SHOTS:-}" ]; then
    eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$VELLA_SHOTS/dropdown_open.png"
fi
xdotool key --window "$WINDOW" Escape 2>/dev/null || xdotool key Escape
sleep 0.5
kill -0 "$APP" 2>/dev/null || fail "Escape in the open list ended the program"
click_units 67 145
sleep 0.5
# One wheel notch up shows the list's first line; three lines up from
# "8x multisample" is "no multisampling".
xdotool click 4
sleep 0.3
for _ in 1 2 3; do
    xdotool key --window "$WINDOW" Up 2>/dev/null || xdotool key Up
    sleep 0.2
done
xdotool key --window "$WINDOW" Return 2>/dev/null || xdotool key Return
sleep 0.5
kill -0 "$APP" 2>/dev/null || fail "Enter in the open list ended the program"
click_units 30 223
wait_for_log_line log.txt "starting demo now!" 60 "$APP"
grep "     creating window [0-9]" log.txt | tail -1 | grep -q "fsaa = 0$" || fail "the picked 'no multisampling' was not used"
DEMO=$(wait_for_window '^vella' 30)
xdotool key --window "$DEMO" Escape 2>/dev/null || xdotool key Escape
expect_exit "Escape in the demo"

# "-" (centred at 105, 223 units) ends the program.
start
click_units 105 223
expect_exit "'-'"
check_cancelled "'-'"

# Escape in the settings window ends it too.
start
xdotool key --window "$WINDOW" Escape 2>/dev/null || xdotool key Escape
expect_exit "Escape"
check_cancelled "Escape"
[ "$(windows_named_vella)" = 0 ] || fail "a window is left open"
echo "gui_config_window: ok"
