# The developer GUI's spline editor driven with xdotool, sourced by test
# scripts after lib.sh; vella's window is $WINDOW and its log ./log.txt:
#   open_spline_editor   GUI on (Tab), spline editor view (Control+2)
#   click_save_spline    clicks "save spline": the left column, 10 + 24 rows
#                        below the editor's top (at y = 100), a row being
#                        the height the editor's sliders were created with

open_spline_editor() {
    xdotool windowfocus "$WINDOW" 2>/dev/null || true
    sleep 1
    # Keys are held long enough to span frames.
    xdotool mousemove --window "$WINDOW" 640 80
    xdotool keydown Tab sleep 0.4 keyup Tab
    sleep 0.5
    xdotool keydown ctrl sleep 0.2 keydown 2 sleep 0.5 keyup 2 sleep 0.2 keyup ctrl
    sleep 1
}

click_save_spline() {
    local row
    row=$(grep "created slider at" log.txt | tail -1 | sed 's/.*height = //')
    [ -n "$row" ] || fail "no slider log line to measure a row"
    xdotool mousemove --window "$WINDOW" 30 $((100 + 10 + 24 * row + row / 2))
    sleep 0.3
    xdotool mousedown 1 sleep 0.3 mouseup 1
}
