#!/usr/bin/env bash
# Frame capture: --capture DIR --at T1,T2,... runs on the virtual clock
# without music, writes one PNG per requested time at the requested size and
# exits 0, even for times past the script's end time; the clearfadeout event
# darkens the plain background to black. A frame depends only on
# its time: seeking to it and drawing every frame on the way there, at any
# frame rate, give the same picture.
# Usage: bash frame_capture.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin frame_capture "$@"

need_display
keep_display_up
production_folder "$WORK/prod"
printf '%s\n' democonfig '{' 'developermode = false' 'endtime = 1000' '}' timeline '{' '}' \
    > "$WORK/prod/data/script.txt"
# The glow pass needs the production's render targets.
awk '/^rendertarget /{on=1} on{print} on&&/^[[:space:]]*}/{on=0}' "$SOURCE/data/script.txt" \
    >> "$WORK/prod/data/script.txt"
cd "$WORK"

check_frames() {
    local directory="$1" colour="$2"
    for t in 0 500 2500; do
        local file="$directory/frame_$t.png"
        [ -f "$file" ] || fail "no $file"
        [ "$(identify -format '%wx%h' "$file")" = "320x240" ] || fail "$file is not 320x240"
        for point in "0,0" "319,239" "160,120"; do
            local value
            value=$(convert "$file" -format "%[pixel:p{$point}]" info:)
            [ "$value" = "$colour" ] || fail "$file at $point is $value, expected $colour"
        done
    done
}

timeout 120 "$VELLA" --capture plain --at 2500,0,500 --mode 320x240 --data "$WORK/prod" 2>/dev/null ||
    fail "plain capture failed"
check_frames plain "srgb(255,255,255)"
grep -q "captured frame .*frame_2500.png at 2500 ms" log.txt || fail "no capture line for 2500 ms"
grep -q "loading sound" log.txt && grep -q "audio output" log.txt && fail "capture opened the audio output"

# The script's clearfadeout event turns the plain background from white to
# black over its length, and leaves it black after.
production_folder "$WORK/fading"
cp "$WORK/prod/data/script.txt" "$WORK/fading/data/script.txt"
printf '%s\n' 'event clearfadeout' '{' 'time = 1000' 'length = 1000' '}' >> "$WORK/fading/data/script.txt"
timeout 120 "$VELLA" --capture fading --at 500,1500,2500 --mode 320x240 --data "$WORK/fading" 2>/dev/null ||
    fail "capture with a clear fade failed"
for expected in 500:255 1500:128 2500:0; do
    time="${expected%%:*}" level="${expected##*:}"
    value=$(convert "fading/frame_$time.png" -format '%[fx:int(255*p{160,120}.r+0.5)]' info:)
    [ $((value - level)) -le 1 ] && [ $((level - value)) -le 1 ] ||
        fail "background at $time ms is $value, expected $level during the clear fade"
done

# Neon lights: black background through the glow pass, in a multisampled window.
timeout 120 "$VELLA" --capture neon --at 0,500,2500 --mode 320x240 --samples 4 --neon --data "$WORK/prod" \
    2>/dev/null || fail "neon capture failed"
check_frames neon "srgb(0,0,0)"
# The production itself, twice: the same time gives the same picture.
for run in first second; do
    timeout 120 "$VELLA" --capture "$run" --at 5000 --mode 320x240 --data "$SOURCE" 2>/dev/null ||
        fail "capture of the production failed"
done
cmp -s first/frame_5000.png second/frame_5000.png || fail "two captures at 5000 ms differ"

# Seeking against playing through at 30, 60 and 120 fps, in moments where
# scenes react to beats and trigger hits (credits, concentric's arcs).
same_frames() {
    local seek="$1" played="$2"
    for t in 9000 17500 20000; do
        cmp -s "$seek/frame_$t.png" "$played/frame_$t.png" ||
            fail "$played/frame_$t.png differs from $seek/frame_$t.png"
    done
}
timeout 120 "$VELLA" --capture seek --at 9000,17500,20000 --mode 320x180 --data "$SOURCE" 2>/dev/null ||
    fail "seeking capture failed"
for fps in 30 60 120; do
    timeout 300 "$VELLA" --capture "played$fps" --play-through --fps "$fps" --at 9000,17500,20000 --mode 320x180 \
        --data "$SOURCE" 2>/dev/null || fail "capture playing through at $fps fps failed"
    same_frames seek "played$fps"
done
timeout 120 "$VELLA" --capture seekneon --neon --at 9000,17500,20000 --mode 320x180 --data "$SOURCE" 2>/dev/null ||
    fail "seeking capture with the glow failed"
timeout 300 "$VELLA" --capture playedneon --neon --play-through --at 9000,17500,20000 --mode 320x180 \
    --data "$SOURCE" 2>/dev/null || fail "capture with the glow playing through failed"
same_frames seekneon playedneon
echo "frame_capture: ok"
