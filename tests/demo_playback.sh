#!/usr/bin/env bash
# Whole-program run: a 3 s script with a short generated OGG song plays in a
# 1280x720 window and exits 0, and log.txt holds the start-up, playback and
# teardown lines in order. Then Escape must end a long run at once.
# Usage: bash demo_playback.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin demo_playback "$@"
TEST_LOGS="$WORK/run/log.txt $WORK/stderr.txt"
need_display
keep_display_up
production_folder "$WORK/prod"
mkdir -p "$WORK/prod/data/audio" "$WORK/run"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=220:duration=4" -c:a libvorbis "$WORK/prod/data/audio/test.ogg"

write_script() {
    cat > "$WORK/prod/data/script.txt" <<EOF
democonfig
{
    developermode = false
    sound = true
    song = test.ogg
    endtime = $1
}
timeline
{
}
EOF
}

# --- A 3 s run ends by itself, exit code 0, log lines in order.
write_script 3000
cd "$WORK/run"
start=$(date +%s.%N)
status=0
timeout 60 "$VELLA" --no-dialog --windowed --mode 1280x720 --data "$WORK/prod" 2>"$WORK/stderr.txt" || status=$?
end=$(date +%s.%N)
[ "$status" -eq 0 ] || fail "exit code $status"
elapsed=$(echo "$end - $start" | bc)
# 3 s of frames plus start-up; far more would mean the clock is not advancing right.
if [ "$(echo "$elapsed < 3.0 || $elapsed > 40" | bc)" -eq 1 ]; then
    fail "ran $elapsed s for a 3000 ms script"
fi

# The preselected 8 samples fall back to two only on a display without an
# 8-sample visual (Xvfb offers 4): ask the display which it is.
max_samples=$(glxinfo 2>/dev/null | awk '/^0x/ && NF >= 26 && $23 > max { max = $23 } END { print max + 0 }')
fallback=()
[ "$max_samples" -ge 8 ] || fallback=("fallback to two samples")
expected=(
    "loading script data/script.txt"
    "Parsing done!"
    "sound loaded, creating window"
    "creating window 1280x720x32 fsaa = 8"
    "${fallback[@]}"
    "openGL started, starting up GLEW"
    "loading sound test.ogg"
    "starting demo now!"
    "demo stopped!"
    "demo quitting.."
)
line=0
for text in "${expected[@]}"; do
    found=$(tail -n +"$((line + 1))" log.txt | grep -n -F -m1 -- "$text" | cut -d: -f1 || true)
    [ -n "$found" ] || fail "log.txt lacks \"$text\" after line $line"
    line=$((line + found))
done
# Every line carries the UTC stamp and five blanks (the empty spacer lines
# that end in a line feed of their own excepted).
if grep -v -E '^([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}     |$)' log.txt | grep -q .; then
    fail "log.txt has a line without the time stamp"
fi
# Resynchronisations happen when the (silent, software) audio output lags
# behind the tick counter on a loaded machine; each is one well-formed line.
if grep "audio out of sync" log.txt |
    grep -v -q -E 'audio out of sync! timer elapsed time = -?[0-9]+ audio timer = -?[0-9]+ delta = -?[0-9]+$'; then
    fail "malformed resynchronisation line"
fi

# --- A song in a format that is not shipped (an MP3 named .ogg) is refused
# with one line, and the 3 s run plays on its own clock and ends all the same.
cp "$WORK/prod/data/audio/test.ogg" "$WORK/test.ogg"
cp "$SOURCE/tests/fuzz/corpus/music/mp3_refused.mp3" "$WORK/prod/data/audio/test.ogg"
rm -f log.txt
status=0
timeout 60 "$VELLA" --no-dialog --windowed --mode 640x480 --samples 0 --data "$WORK/prod" 2>/dev/null || status=$?
[ "$status" -eq 0 ] || fail "exit code $status with a refused song"
[ "$(grep -c "Cannot decode sound stream data/audio/test.ogg: not an Ogg Vorbis or WAV file" log.txt)" -eq 1 ] ||
    fail "no single failure line for the refused song"
grep -q "demo stopped!" log.txt || fail "the run with a refused song did not reach its end time"
mv "$WORK/test.ogg" "$WORK/prod/data/audio/test.ogg"

# --- Escape ends a long run within a frame.
write_script 600000
rm -f log.txt
"$VELLA" --no-dialog --windowed --mode 640x480 --samples 0 --data "$WORK/prod" 2>/dev/null &
PID=$!
test_track "$PID"
wait_for_log_line log.txt "starting demo now!" 60 "$PID"
window=$(wait_for_window '^vella$' 5)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
wait_for_exit "$PID" 10 "Escape"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit code $EXIT_STATUS after Escape"
grep -q "demo quitting.." log.txt || fail "no teardown after Escape"

# --- Closing the window (the window manager's close request) ends the run.
cat > "$WORK/close.c" <<'CLOSE'
/* Sends WM_DELETE_WINDOW to a window, as a window manager's close button does. */
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(NULL);
    if (!display || argc < 2) return 1;
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = (Window)strtoul(argv[1], NULL, 0);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return 0;
}
CLOSE
# A helper that cannot be built would leave the close request unchecked.
cc -o "$WORK/close" "$WORK/close.c" -lX11 2>"$WORK/stderr.txt" || fail "cannot build the close helper (cc, libx11-dev)"
rm -f log.txt
"$VELLA" --no-dialog --windowed --mode 640x480 --samples 0 --data "$WORK/prod" 2>/dev/null &
PID=$!
test_track "$PID"
window=$(wait_for_window '^vella$' 60)
wait_for_log_line log.txt "starting demo now!" 60 "$PID"
"$WORK/close" "$window" || fail "could not send the close request"
wait_for_exit "$PID" 10 "closing the window"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit code $EXIT_STATUS after closing the window"
grep -q "demo quitting.." log.txt || fail "no teardown after closing the window"
echo "demo_playback: ok (3 s run took $elapsed s)"
