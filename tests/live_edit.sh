#!/usr/bin/env bash
# Live editing as a whole program, in developer mode with the demo paused on
# the credits (black text on white, drawn with the "font" shader):
#  - saving font.fs (red ink) changes the picture with no key pressed;
#  - saving a broken font.fs keeps the red picture, shows the compiler's
#    message (file and line) at the top left and logs it; fixing the file
#    removes the message again;
#  - a loop set with F6 and F7 keeps the demo time inside its span for three
#    rounds (the caption shows the time);
#  - in the poetry disk, saving a poem in place and saving its script by
#    writing a new file and renaming it each read the disk again once.
# VELLA_SHOTS=DIR keeps the screenshots there.
# Usage: bash live_edit.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin live_edit "$@"

need_display
need_tools xdotool import compare convert
SHOTS="${VELLA_SHOTS:-$WORK/shots}"
mkdir -p "$SHOTS"
cp -r "$SOURCE/data" "$WORK/"
cd "$WORK"
FONT_FS="data/shaders/font.fs"
cp "$FONT_FS" "$WORK/font.fs.orig"

wait_for() {  # wait_for PATTERN SECONDS: a line of vella's log.txt
    wait_for_log_line log.txt "$1" "$2" "$APP"
}
# The window's pixels (it sits at the screen's top left).
shot() {
    import -window root -crop 1280x720+0+0 +repage "$SHOTS/$1.png"
}
# Number of pixels that differ between two shots inside a region WxH+X+Y.
differing() {
    convert "$SHOTS/$1.png" -crop "$3" +repage "$WORK/a.png"
    convert "$SHOTS/$2.png" -crop "$3" +repage "$WORK/b.png"
    compare -metric AE -fuzz 10% "$WORK/a.png" "$WORK/b.png" null: 2>&1 | cut -d' ' -f1 || true
}
# A fresh shot NAME whose REGION differs from the shot REFERENCE in more than
# 200 pixels, or in fewer than 50.
region_changed() {  # region_changed NAME REFERENCE REGION
    shot "$1"
    [ "$(differing "$2" "$1" "$3")" -gt 200 ]
}
region_matches() {  # region_matches NAME REFERENCE REGION
    shot "$1"
    [ "$(differing "$2" "$1" "$3")" -lt 50 ]
}
# The top band where the debug lines are drawn, and the picture below it.
TOP="1280x120+0+0"
BELOW="1280x560+0+140"

"$VELLA" --developer --no-dialog --windowed --mode 1280x720 --no-sound --data "$WORK" >/dev/null 2>&1 &
APP=$!
test_track "$APP"
WINDOW=$(wait_for_window '^time = ' 120)
wait_for "starting demo now!" 60
grep -q "watching data/ for changes" log.txt || fail "developer mode does not watch data/"
xdotool mousemove --window "$WINDOW" 640 360
# Let the credits' lines fade in (from 6 s on), then pause: the picture
# stands still.
caption_time() {
    xdotool getwindowname "$WINDOW" | sed -n 's/^time = \([0-9]*\).*/\1/p'
}
past_credits_fade() {
    [ "$(caption_time)" -ge 9500 ] 2>/dev/null
}
wait_until 30 past_credits_fade || fail "the demo time did not reach 9.5 s"
xdotool keydown space sleep 0.3 keyup space
# Paused once the caption's time stands still over a few frames.
caption_still() {
    local first
    first=$(caption_time)
    sleep 0.3
    [ -n "$first" ] && [ "$(caption_time)" = "$first" ]
}
wait_until 10 caption_still || fail "space did not pause the demo"
shot before

# 1. Red ink: the text turns red with no key pressed.
sed 's/gl_FragColor = vec4(ink \* gl_Color.rgb, coverage \* alpha);/gl_FragColor = vec4(1.0, 0.0, 0.0, coverage * alpha);/' \
    "$WORK/font.fs.orig" > "$WORK/font.fs.red"
grep -q "vec4(1.0, 0.0, 0.0" "$WORK/font.fs.red" || fail "could not make the red shader"
SAVED=$(date +%s%N)
cp "$WORK/font.fs.red" "$FONT_FS"
wait_for "reloading shaders after a change on disk: font.fs" 10
RELOADED=$(( ($(date +%s%N) - SAVED) / 1000000 ))
wait_until 10 region_changed red before "$BELOW" || fail "the picture did not change after saving font.fs"
echo "live_edit: reload logged ${RELOADED} ms after the save (load $(cut -d' ' -f1 /proc/loadavg))"
[ "$(grep -c "reloading shaders after a change on disk: font.fs" log.txt)" = 1 ] || fail "not exactly one reload"
# Red text: some pixels are clearly red.
REDS=$(convert "$SHOTS/red.png" -fx 'r>0.6 && g<0.3 && b<0.3 ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:)
[ "$REDS" -gt 50 ] || fail "no red text after the save ($REDS red pixels)"

# 2. A broken shader: the red picture stays, the error shows and is logged.
sed 's/coverage \* alpha);/coverage * alpha) +;/' "$WORK/font.fs.red" > "$WORK/font.fs.broken"
cp "$WORK/font.fs.broken" "$FONT_FS"
wait_for "shader error: font.fs:" 10
wait_until 10 region_changed broken red "$TOP" || fail "no error text on screen"
grep -q "shader font failed to build, keeping the last good version" log.txt || fail "no last-good line"
[ "$(differing red broken "$BELOW")" -lt 50 ] || fail "the picture changed with the broken shader"

# 3. Fixed again: the message goes away.
cp "$WORK/font.fs.red" "$FONT_FS"
third_reload() { [ "$(grep -c "reloading shaders after a change on disk" log.txt)" -ge 3 ]; }
wait_until 10 third_reload || fail "the fixed shader was not reloaded"
wait_until 10 region_matches fixed red "$TOP" || fail "the error text stayed after the fix"

# 4. Loop: resume, mark a span of about 1.5 s, watch three rounds.
xdotool keydown space sleep 0.3 keyup space
sleep 0.5
xdotool keydown F6 sleep 0.2 keyup F6
sleep 1.5
xdotool keydown F7 sleep 0.2 keyup F7
wait_for "loop end at" 5
START=$(sed -n 's/.*loop start at \([0-9]*\) ms.*/\1/p' log.txt | tail -1)
END=$(sed -n 's/.*loop end at \([0-9]*\) ms$/\1/p' log.txt | tail -1)
[ -n "$START" ] && [ -n "$END" ] || fail "loop marks not logged"
LOW=$START
HIGH=$START
for _ in $(seq 1 600); do
    TIME=$(caption_time)
    if [ -n "$TIME" ]; then
        # The caption is written before the frame's wrap: allow one slow frame.
        [ "$TIME" -ge "$START" ] && [ "$TIME" -le $((END + 250)) ] ||
            fail "time $TIME outside the loop [$START, $END]"
        [ "$TIME" -gt "$HIGH" ] && HIGH=$TIME
    fi
    [ "$(grep -c "loop: back to $START ms" log.txt)" -ge 3 ] && break
    sleep 0.05
done
[ "$(grep -c "loop: back to $START ms" log.txt)" -ge 3 ] || fail "fewer than three rounds"
[ "$HIGH" -gt $((START + (END - START) / 2)) ] || fail "the time never got far into the loop"

xdotool key Escape
wait_for_exit "$APP" 10 "Escape"

: > log.txt
"$VELLA" --poetry --developer --no-dialog --windowed --mode 640x360 --no-sound --data "$WORK" >/dev/null 2>&1 &
APP=$!
test_track "$APP"
wait_for "watching data/ for changes" 60
echo "" >> data/poems/fog.txt
wait_for "reloading poem after a change on disk: fog.txt" 10
cp data/poetry.txt data/poetry.txt.new
mv data/poetry.txt.new data/poetry.txt
wait_for "reloading script after a change on disk: poetry.txt" 10
sleep 0.5
[ "$(grep -c "after a change on disk" log.txt)" -eq 2 ] || fail "the poetry disk did not read each save exactly once"
echo "live_edit: ok"
