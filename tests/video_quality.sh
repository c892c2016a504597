#!/usr/bin/env bash
# What the video shows: colours, size, presets. A small production of flat
# palette fields, rendered, decoded as its tags say, has the drawn colours
# (bias at most 2 of 255 per channel, 99 % of flat pixels within 6), and the
# H.264 stream and the MP4 both say BT.709 limited range; groups of pictures
# are closed and half a second long; the master is lossless. A render drawn
# offscreen on a screen smaller than the picture gives the frames a window of
# the picture's size gives. Motion blur: a capture is the video's frame, the
# same video twice is the same file, a still picture stays as drawn. Usage: bash video_quality.sh <path-to-vella>
# <source-dir>; needs a display, xvfb-run and ffmpeg.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin video_quality "$@"

need_display
need_tools ffmpeg ffprobe xvfb-run python3
keep_display_up
cd "$WORK"
DEVIATION="$SOURCE/tests/helpers/palette_deviation.py"

# On a screen of 640x480, whatever the picture's size.
small_screen() {
    xvfb-run -a -s "-screen 0 640x480x24" "$@"
}
probe() {  # probe FILE ENTRIES [STREAM]
    ffprobe -v error ${3:+-select_streams "$3"} -show_entries "$2" -of default=noprint_wrappers=1:nokey=1 "$1"
}
rgb() {  # rgb PICTURE-OR-VIDEO OUT [FILTERS]: the first frame as raw rgb24
    ffmpeg -v error -y -i "$1" -frames:v 1 -vf "${3:-format=rgb24}" -f rawvideo "$2"
}

# Four palette fields on the plain look's white: the credits' rectangles,
# standing still from the start.
production_folder "$WORK/palette"
{
    printf '%s\n' democonfig '{' 'developermode = false' 'endtime = 2000' '}' timeline '{' 'credits 0 100000 1' '}' 'namespace credits' '{'
    i=1
    for field in "7 0.3:0.91 0.33 0.25" "-0.3 0.3:0.15 0.43 0.7" "7 -3.7:0.97 0.74 0.2" "-0.3 -3.7:0.13 0.13 0.16"; do
        printf '%s\n' "vector3 pos$i = ${field%%:*} 0" "vector3 movement$i = 0 0 0" "color3 col$i = ${field##*:}" \
            "float sizex$i = -6.5" "float sizey$i = 3.4" "float fadestart$i = 0" "float fadeend$i = 0" \
            "float remove$i = 1"
        i=$((i + 1))
    done
    echo '}'
} >"$WORK/palette/data/script.txt"

# Upload also at an odd size: the planes are padded to even, the picture is
# the same. Draft's rate control is looser: its bias is held, not its spread.
for run in draft:320x180 upload:321x181 upload:320x180; do
    quality="${run%%:*}" size="${run##*:}"
    timeout 120 "$VELLA" --capture "drawn_$size" --at 500 --mode "$size" --data "$WORK/palette" 2>/dev/null ||
        fail "capture of the palette fields failed"
    rgb "drawn_$size/frame_500.png" drawn.rgb
    small_screen timeout 120 "$VELLA" --render "$quality.mp4" --quality "$quality" --fps 30 --from 500 --to 2500 \
        --mode "$size" --data "$WORK/palette" 2>err.txt || fail "--quality $quality: $(cat err.txt)"
    tags=$(probe "$quality.mp4" stream=pix_fmt,color_space,color_primaries,color_transfer,color_range v:0 | tr '\n' ' ')
    [ "$tags" = "yuv420p tv bt709 bt709 bt709 " ] || fail "$quality: stream tags $tags"
    # The tags in the H.264 stream itself, and in the MP4's colour box.
    vui=$(ffmpeg -v trace -i "$quality.mp4" -c copy -bsf:v trace_headers -frames:v 1 -f null - 2>&1 |
        grep -oE '(colour_primaries|transfer_characteristics|matrix_coefficients|video_full_range_flag) +[^ ]+ += [0-9]+' |
        awk '{print $1 "=" $NF}' | sort -u | tr '\n' ' ')
    [ "$vui" = "colour_primaries=1 matrix_coefficients=1 transfer_characteristics=1 video_full_range_flag=0 " ] ||
        fail "$quality: the H.264 stream's colour description is '$vui'"
    grep -qa "colrnclx" "$quality.mp4" || fail "$quality: no colour box in the MP4"
    rgb "$quality.mp4" decoded.rgb \
        "scale=in_color_matrix=bt709:in_range=tv:flags=accurate_rnd+full_chroma_int,format=rgb24,crop=${size/x/:}:0:0"
    python3 "$DEVIATION" drawn.rgb decoded.rgb ${size/x/ } >deviation.txt
    grep -q "no flat pixels" deviation.txt && fail "$quality: a palette colour is missing: $(cat deviation.txt)"
    read -r _ _ bias _ spread < <(tail -n 1 deviation.txt)
    [ "$quality" = upload ] || spread=0
    awk -v b="$bias" -v s="$spread" 'BEGIN { exit !(b <= 2 && s <= 6) }' ||
        fail "$quality: colours off by $bias on average, 99 % within $spread: $(cat deviation.txt)"
done
grep -q "frames read back as Y'CbCr 4:2:0 planes" log.txt || fail "the planes were not converted before reading"

# Closed groups of half a second: every 15th frame at 30 fps is a key frame,
# no other, and each starts a new coded video sequence (an IDR picture).
keys=$(probe upload.mp4 frame=key_frame v:0 | awk '$1 == 1 { printf "%d ", n } NF { n++ }')
[ "$keys" = "0 15 30 45 " ] || fail "key frames at $keys, expected 0 15 30 45"
idr=$(ffmpeg -v trace -i upload.mp4 -c copy -bsf:v trace_headers -f null - 2>&1 | grep -c "nal_unit_type.* = 5$")
[ "$idr" = 4 ] || fail "$idr IDR pictures, expected 4"
[ "$(probe upload.mp4 stream=profile v:0)" = High ] || fail "upload is not H.264 High profile"

# The master keeps every drawn pixel.
small_screen timeout 120 "$VELLA" --render master.mkv --quality master --fps 30 --from 500 --to 600 --mode 320x180 \
    --data "$WORK/palette" 2>err.txt || fail "--quality master: $(cat err.txt)"
[ "$(probe master.mkv stream=codec_name | tr '\n' ' ')" = "ffv1 " ] || fail "master: $(probe master.mkv stream=codec_name)"
rgb master.mkv master.rgb
rgb drawn_320x180/frame_500.png drawn.rgb
cmp -s drawn.rgb master.rgb || fail "the master's first frame is not the drawn picture"

# Offscreen: a 1280x720 picture on a 640x480 screen, with Neon lights and
# multisampling, is the picture of a 1280x720 window; in the plain look the
# rasteriser places polygon edges of a window and of an offscreen target
# differently by a pixel here and there, nothing else.
for look in neon plain; do
    flag=$([ "$look" = neon ] && echo --neon || true)
    # shellcheck disable=SC2086
    small_screen timeout 120 "$VELLA" --frames "off_$look" $flag --samples 4 --mode 1280x720 --from 136000 \
        --to 136010 --data "$SOURCE" 2>err.txt || fail "--frames on a small screen: $(cat err.txt)"
    grep -q "drawing offscreen at 1280x720 with 4 samples" log.txt || fail "no 1280x720 target with 4 samples"
    # shellcheck disable=SC2086
    timeout 120 "$VELLA" --capture "win_$look" --onscreen $flag --samples 4 --mode 1280x720 --at 136000 \
        --data "$SOURCE" 2>/dev/null || fail "capture in a 1280x720 window failed"
    grep -q "creating window 1280x720x32 fsaa = 4" log.txt || fail "no 1280x720 window with 4 samples"
    [ "$(identify -format '%wx%h' "off_$look/frame_000000.png")" = 1280x720 ] || fail "the frame is not 1280x720"
    differing=$(compare -fuzz 3% -metric AE "off_$look/frame_000000.png" "win_$look/frame_136000.png" null: 2>&1 || true)
    limit=$([ "$look" = neon ] && echo 0 || echo 9216)
    [ "$differing" -le "$limit" ] || fail "$look: offscreen and window frames differ in $differing pixels"
done
# Motion blur. Still fields average to themselves (the linear-light round
# trip loses nothing); a moving frame is blurred, and --capture gives the
# frame --frames and --render give, the same file each time.
timeout 120 "$VELLA" --capture still --blur 8 --at 500 --mode 320x180 --data "$WORK/palette" 2>/dev/null ||
    fail "capture with --blur failed"
cmp -s still/frame_500.png drawn_320x180/frame_500.png || fail "motion blur changed a still picture"
grep -q "motion blur: 8 moments a frame" log.txt || fail "no motion blur in the log"
for run in 1 2; do
    small_screen timeout 120 "$VELLA" --render "blur$run.mp4" --neon --blur 8 --fps 30 --from 152000 --to 152100 \
        --mode 320x180 --data "$SOURCE" 2>err.txt || fail "--render with --blur: $(cat err.txt)"
done
cmp -s blur1.mp4 blur2.mp4 || fail "two renders with --blur differ"
small_screen timeout 120 "$VELLA" --frames blurred --neon --blur 8 --fps 30 --from 152000 --to 152100 \
    --mode 320x180 --data "$SOURCE" 2>/dev/null || fail "--frames with --blur failed"
timeout 120 "$VELLA" --capture moving --neon --blur 8 --fps 30 --at 152000,152066 --mode 320x180 \
    --data "$SOURCE" 2>/dev/null || fail "capture of a moving frame with --blur failed"
timeout 120 "$VELLA" --capture sharp --neon --fps 30 --at 152066 --mode 320x180 --data "$SOURCE" 2>/dev/null ||
    fail "capture without --blur failed"
for pair in "blurred/frame_000000.png moving/frame_152000.png" "blurred/frame_000002.png moving/frame_152066.png"; do
    set -- $pair
    differing=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [ "$differing" = 0 ] || fail "with --blur, $1 and $2 differ in $differing pixels"
done
differing=$(compare -metric AE moving/frame_152066.png sharp/frame_152066.png null: 2>&1 || true)
[ "$differing" -gt 1000 ] || fail "--blur changed only $differing pixels of a moving frame"
# The video's frame is that picture, through the encoder.
ffmpeg -v error -y -i blur1.mp4 -vf "select=eq(n\,2),scale=in_color_matrix=bt709:in_range=tv" -frames:v 1 third.png
psnr=$(compare -metric PSNR third.png moving/frame_152066.png null: 2>&1 || true)
awk -v p="$psnr" 'BEGIN { exit !(p + 0 >= 30) }' || fail "the blurred video's frame is $psnr dB from the capture"
echo "video_quality: ok"
