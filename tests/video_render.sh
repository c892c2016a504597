#!/usr/bin/env bash
# Offline rendering: --render writes an H.264 video with the music whose
# length is the span to within a frame; --frames writes PNGs equal to
# --capture at the same times (also after a --from pre-roll, also with Neon
# lights), and the video's frames show the same pictures; Ctrl+C leaves a
# playable file and exit code 130; a missing or failing ffmpeg is a one-line
# error. Usage: bash video_render.sh <path-to-vella> <source-dir>; needs a
# display and ffmpeg.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin video_render "$@"

need_display
cd "$WORK"
keep_display_up

probe() {  # probe FILE ENTRIES [STREAM]
    ffprobe -v error ${3:+-select_streams "$3"} -show_entries "$2" -of default=noprint_wrappers=1:nokey=1 "$1"
}
within_frame() {  # within_frame ACTUAL EXPECTED FPS
    awk -v a="$1" -v e="$2" -v f="$3" 'BEGIN { d = a - e; if (d < 0) d = -d; exit !(d <= 1.0 / f + 1e-6) }'
}

# Bad values and a missing ffmpeg: one line, before any window opens.
for args in "--fps 0" "--fps 241" "--from 2000 --to 1000" "--from -5" "--fps 30 --frames out"; do
    set +e
    # shellcheck disable=SC2086
    "$VELLA" --render bad.mp4 $args 2>err.txt
    code=$?
    set -e
    [ "$code" = 2 ] || fail "'--render bad.mp4 $args' exited $code, expected 2"
    [ "$(wc -l <err.txt)" = 1 ] || fail "'$args' gave $(wc -l <err.txt) lines on stderr"
done
rm -f log.txt
set +e
/usr/bin/env PATH=/nonexistent "$VELLA" --render none.mp4 --data "$SOURCE" 2>err.txt
code=$?
set -e
[ "$code" = 1 ] || fail "without ffmpeg on PATH the exit code is $code, expected 1"
grep -q "ffmpeg not found" err.txt || fail "no 'ffmpeg not found' line: $(cat err.txt)"
[ "$(wc -l <err.txt)" = 1 ] || fail "more than one line on stderr without ffmpeg"
if grep -q "initializing demo" log.txt 2>/dev/null; then fail "the demo started without ffmpeg"; fi

# A short video of the production: length, streams, size, frame count.
timeout 120 "$VELLA" --render "$WORK/short.mp4" --mode 320x180 --fps 30 --from 0 --to 2000 --data "$SOURCE" \
    2>err.txt || fail "render failed: $(cat err.txt)"
grep -q "rendered 60 of 60 frames" err.txt || fail "no summary line: $(cat err.txt)"
grep -q $'\r' err.txt && fail "progress bar drawn although stderr is not a terminal"
within_frame "$(probe short.mp4 format=duration)" 2.0 30 || fail "duration $(probe short.mp4 format=duration), expected 2.0"
[ "$(probe short.mp4 stream=codec_name,pix_fmt,width,height v:0 | tr '\n' ' ')" = "h264 320 180 yuv420p " ] ||
    fail "video stream: $(probe short.mp4 stream=codec_name,pix_fmt,width,height v:0 | tr '\n' ' ')"
[ "$(probe short.mp4 stream=nb_frames v:0)" = 60 ] || fail "$(probe short.mp4 stream=nb_frames v:0) video frames, expected 60"
[ "$(probe short.mp4 stream=codec_name a:0)" = aac ] || fail "no audio stream"
within_frame "$(probe short.mp4 stream=duration a:0)" 2.0 30 || fail "audio lasts $(probe short.mp4 stream=duration a:0) s"
grep -q "frames read back as Y'CbCr 4:2:0 planes by a thread of their own" log.txt ||
    fail "the frames were not read back by the reading thread"

# The frames the reading thread hands the encoder, made visible by a
# lossless encoder on PATH: the thread gives the planes the frame loop's own
# reads give, in order, and converting on the processor gives the shader's
# planes to within 1 in every sample.
mkdir -p bin/lossless
cat >bin/lossless/ffmpeg <<'EOF'
#!/usr/bin/env bash
args=()
while [ $# -gt 0 ]; do
    case "$1" in
    -b:v) args+=(-qp 0); shift 2 ;;
    -profile:v) args+=(-profile:v high444); shift 2 ;;
    *) args+=("$1"); shift ;;
    esac
done
exec /usr/bin/ffmpeg "${args[@]}"
EOF
chmod +x bin/lossless/ffmpeg
for way in thread:gpu thread:cpu loop:gpu; do
    name="${way/:/_}"
    # shellcheck disable=SC2046
    PATH="$WORK/bin/lossless:$PATH" timeout 120 "$VELLA" --render "$WORK/$name.mp4" --convert "${way#*:}" \
        $([ "${way%:*}" = loop ] && echo --no-pbo) --mode 318x180 --fps 30 --from 136000 --to 137500 \
        --data "$SOURCE" 2>err.txt || fail "render ($way) failed: $(cat err.txt)"
    grep -q "frames read back as Y'CbCr 4:2:0 planes $([ "${way%:*}" = loop ] && echo with || echo by a thread)" \
        log.txt || fail "$way: the frames were read another way: $(grep 'read back' log.txt)"
    ffmpeg -v error -i "$name.mp4" -f rawvideo -pix_fmt yuv420p "$name.yuv"
done
cmp -s thread_gpu.yuv loop_gpu.yuv || fail "the reading thread's frames differ from the frame loop's"
python3 - thread_gpu.yuv thread_cpu.yuv <<'EOF' || fail "the processor's planes differ from the shader's"
import sys
a, b = (open(name, "rb").read() for name in sys.argv[1:])
same_size = len(a) == len(b) == 45 * 318 * 180 * 3 // 2
worst = max(abs(x - y) for x, y in zip(a, b)) if same_size else None
print(f"processor against shader: {len(a)} and {len(b)} bytes, most apart {worst}")
sys.exit(0 if same_size and worst <= 1 else 1)
EOF

# PNG frames after a pre-roll equal the captures at the same times: the first
# one on the 30 fps grid, the last one also on the default 60 Hz grid.
timeout 120 "$VELLA" --frames frames --mode 320x180 --fps 30 --from 1000 --to 1510 --data "$SOURCE" 2>err.txt ||
    fail "--frames failed: $(cat err.txt)"
[ "$(find frames -name 'frame_*.png' | wc -l)" = 16 ] || fail "$(find frames -name 'frame_*.png' | wc -l) PNGs, expected 16"
timeout 120 "$VELLA" --capture cap30 --fps 30 --at 1000 --mode 320x180 --data "$SOURCE" 2>/dev/null ||
    fail "capture at 30 fps failed"
timeout 120 "$VELLA" --capture cap60 --at 1500 --mode 320x180 --data "$SOURCE" 2>/dev/null || fail "capture failed"
for pair in "frames/frame_000000.png cap30/frame_1000.png" "frames/frame_000015.png cap60/frame_1500.png"; do
    set -- $pair
    differing=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [ "$differing" = 0 ] || fail "$1 and $2 differ in $differing pixels"
done
# A picture, not an empty frame.
[ "$(identify -format '%k' frames/frame_000015.png)" -gt 1 ] || fail "frame_000015.png has a single colour"

# With Neon lights: the render's window has no multisampling, its PNG equals
# the capture's from a multisampled window, and the video's first frame is
# that picture (about 36 dB after the encoder; flipped, or with red and blue
# swapped, it would be under 15 dB).
timeout 120 "$VELLA" --capture capneon --neon --fps 30 --at 6000 --mode 320x180 --data "$SOURCE" 2>/dev/null ||
    fail "capture with Neon lights failed"
timeout 120 "$VELLA" --frames neon --neon --fps 30 --from 6000 --to 6034 --mode 320x180 --data "$SOURCE" \
    2>err.txt || fail "--frames with Neon lights failed: $(cat err.txt)"
grep -q "fsaa = 0" log.txt || fail "the render with Neon lights asked for a multisampled window"
differing=$(compare -metric AE neon/frame_000000.png capneon/frame_6000.png null: 2>&1 || true)
[ "$differing" = 0 ] || fail "with Neon lights the rendered frame and the capture differ in $differing pixels"
timeout 120 "$VELLA" --render "$WORK/neon.mp4" --neon --fps 30 --from 6000 --to 6100 --mode 320x180 \
    --data "$SOURCE" 2>err.txt || fail "--render with Neon lights failed: $(cat err.txt)"
ffmpeg -v error -i neon.mp4 -frames:v 1 neon_first.png
psnr=$(compare -metric PSNR neon_first.png capneon/frame_6000.png null: 2>&1 || true)
awk -v p="$psnr" 'BEGIN { exit !(p + 0 >= 24) }' || fail "the video's first frame is $psnr dB from the capture"

# An encoder that gives up: a clean error, no crash.
mkdir fakebin
printf '#!/bin/sh\nexit 1\n' >fakebin/ffmpeg
chmod +x fakebin/ffmpeg
set +e
PATH="$WORK/fakebin:$PATH" timeout 120 "$VELLA" --render broken.mp4 --mode 320x180 --to 1000 --data "$SOURCE" 2>err.txt
code=$?
set -e
[ "$code" = 1 ] || fail "a failing encoder gave exit code $code, expected 1"
grep -q "encoder stopped reading frames (ffmpeg exit status 1)" err.txt || fail "failing encoder: $(cat err.txt)"

# Ctrl+C: the render stops, ffmpeg finishes the file, which plays.
"$VELLA" --render "$WORK/cut.mp4" --mode 320x180 --fps 30 --to 60000 --data "$SOURCE" 2>err.txt &
RENDER=$!
test_track "$RENDER"
# Encoded frames arrive in the file after its 48 bytes of box headers.
past_header() { [ "$(stat -c %s cut.mp4 2>/dev/null || echo 0)" -gt 48 ]; }
wait_until 60 past_header || fail "no encoded frames in cut.mp4 within 60 s"
kill -INT "$RENDER"
wait_for_exit "$RENDER" 60 "Ctrl+C"
code=$EXIT_STATUS
[ "$code" = 130 ] || fail "after Ctrl+C the exit code is $code, expected 130"
grep -q "interrupted; wrote" err.txt || fail "no line saying how much was written: $(cat err.txt)"
written=$(sed -n 's/.*wrote \([0-9]*\) of 1800 frames.*/\1/p' err.txt)
[ -n "$written" ] && [ "$written" -gt 0 ] || fail "nothing written before Ctrl+C: $(cat err.txt)"
ffmpeg -v error -i cut.mp4 -f null - || fail "the interrupted video does not decode"
within_frame "$(probe cut.mp4 format=duration)" "$(awk -v n="$written" 'BEGIN { print n / 30 }')" 30 ||
    fail "interrupted video lasts $(probe cut.mp4 format=duration) s for $written frames"
echo "video_render: ok"
