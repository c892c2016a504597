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
VELLA="$(realpath "$1")"
SOURCE="$(realpath "$2")"

if [ -z "${DISPLAY:-}" ]; then
    echo "gui_config_window: needs a display (run under xvfb-run)" >&2
    exit 1
fi
command -v xdotool >/dev/null || { echo "gui_config_window: needs xdotool" >&2; exit 1; }

WORK="$(mktemp -d)"
APP=""
cleanup() {
    if [ -n "$APP" ]; then kill "$APP" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "gui_config_window: $*" >&2
    cat "$WORK/log.txt" >&2 2>/dev/null || true
    exit 1
}
cp -r "$SOURCE/data" "$WORK/"
cd "$WORK"

# Starts vella and waits (bounded) for its settings window; sets APP and WINDOW.
start() {
    rm -f log.txt
    "$VELLA" --data "$WORK" --no-sound >/dev/null 2>&1 &
    APP=$!
    WINDOW=$(timeout 30 xdotool search --sync --name '^vella' 2>/dev/null | head -1 || true)
    [ -n "$WINDOW" ] || fail "no settings window"
    sleep 1
}
# Waits (bounded) for the program to end; fails unless it exits with code 0.
expect_exit() {
    for _ in $(seq 1 100); do
        kill -0 "$APP" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$APP" 2>/dev/null && fail "$1 did not end the program"
    local status=0
    wait "$APP" || status=$?
    APP=""
    [ "$status" = 0 ] || fail "exit code $status after $1"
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
for _ in $(seq 1 300); do
    grep -q "starting demo now!" log.txt 2>/dev/null && break
    kill -0 "$APP" 2>/dev/null || fail "vella ended after '+'"
    sleep 0.2
done
grep -q "starting demo now!" log.txt || fail "the demo did not start after '+'"
[ "$(grep -c "     creating window [0-9]" log.txt)" = 2 ] || fail "no second (demo) window"
DEMO=$(timeout 30 xdotool search --sync --name '^vella' 2>/dev/null | head -1 || true)
[ -n "$DEMO" ] || fail "no demo window"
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
for _ in $(seq 1 300); do
    grep -q "starting demo now!" log.txt 2>/dev/null && break
    kill -0 "$APP" 2>/dev/null || fail "vella ended after '+'"
    sleep 0.2
done
grep "     creating window [0-9]" log.txt | tail -1 | grep -q "fsaa = 0$" || fail "the picked 'no multisampling' was not used"
DEMO=$(timeout 30 xdotool search --sync --name '^vella' 2>/dev/null | head -1 || true)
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
