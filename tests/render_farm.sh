#!/usr/bin/env bash
# Rendering in pieces without loss: --jobs renders a span in child processes
# and joins the pieces with a stream copy. With a constant quantiser (an
# ffmpeg on PATH that swaps the bit rate for -qp) its decoded frames equal a
# one-process render's; the frame count is exact, every frame 1/fps after the
# last, a key frame starts every piece; the music's lag against the song is 0
# at every join. A plan rendered by GNU parallel (tools/render_parallel.sh)
# and joined by vella --join gives the same file byte for byte, whose H.264
# stream is the pieces' streams one after another. A piece that fails once is
# tried again; one that fails twice fails the render with a line naming it.
# Ctrl+C and Escape stop every child and leave the frames done from the start
# as a playable file. Usage: bash render_farm.sh <path-to-vella> <source-dir>;
# needs a display, ffmpeg, sox, GNU parallel and xdotool.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin render_farm "$@"

need_display
need_tools ffmpeg ffprobe sox parallel xdotool
PROBE="$(dirname "$VELLA")/tools/syncprobe/syncprobe"
[ -x "$PROBE" ] || fail "no syncprobe beside vella"
cd "$WORK"
keep_display_up
FFMPEG="$(command -v ffmpeg)"

# 4 s at 30 fps from 2 s in: 120 frames, 4 pieces of 30 (two half-second
# groups each), joins at 1, 2 and 3 s.
SPAN=(--mode 320x180 --fps 30 --from 2000 --to 6000 --data "$SOURCE")
FRAMES=120
PIECE_FRAMES=30

# ffmpeg wrappers on PATH: bin/qp encodes with a constant quantiser; bin/flaky
# also fails its first encode of piece 1 (FAIL=once) or every one (FAIL=always);
# bin/slow also feeds every piece but the first at the video's own rate.
mkdir -p bin/qp bin/flaky bin/slow
cat >bin/qp/ffmpeg <<EOF
#!/usr/bin/env bash
args=()
while [ \$# -gt 0 ]; do
    if [ "\$1" = -b:v ]; then args+=(-qp 24); shift 2; else args+=("\$1"); shift; fi
done
exec "$FFMPEG" "\${args[@]}"
EOF
cat >bin/flaky/ffmpeg <<EOF
#!/usr/bin/env bash
case "\$*" in
*piece_001.mp4.part*)
    if [ "\$FAIL" = always ] || [ ! -e "$WORK/failed_once" ]; then
        touch "$WORK/failed_once"
        echo "refusing piece 1" >&2
        exit 1
    fi ;;
esac
exec "$WORK/bin/qp/ffmpeg" "\$@"
EOF
cat >bin/slow/ffmpeg <<EOF
#!/usr/bin/env bash
case "\$*" in
*piece_000.mp4.part* | *-f\ concat* | *framemd5*) exec "$WORK/bin/qp/ffmpeg" "\$@" ;;
esac
args=()
for arg in "\$@"; do
    if [ "\$arg" = rawvideo ]; then args+=(rawvideo -re); else args+=("\$arg"); fi
done
exec "$WORK/bin/qp/ffmpeg" "\${args[@]}"
EOF
chmod +x bin/*/ffmpeg

render() {  # render WRAPPER ARGS...: vella with that ffmpeg first on PATH
    local wrapper="$1"
    shift
    PATH="$WORK/bin/$wrapper:$PATH" timeout 180 "$VELLA" "$@"
}
video_md5s() {  # the decoded frames' MD5s, one a line
    ffmpeg -v error -i "$1" -map 0:v -f framemd5 - | grep -v '^#' | awk -F, '{ print $6 }'
}
annexb() {  # the H.264 stream as Annex B on stdout
    ffmpeg -v error -i "$1" -map 0:v -c copy -bsf:v h264_mp4toannexb -f h264 -
}

# One process, and --jobs 2 over 4 pieces.
render qp --render one.mp4 "${SPAN[@]}" 2>err.txt || fail "one-process render failed: $(cat err.txt)"
render qp --render jobs.mp4 --jobs 2 --pieces 4 "${SPAN[@]}" 2>err.txt || fail "--jobs 2 failed: $(cat err.txt)"
grep -q "rendered $FRAMES of $FRAMES frames .* by 2 processes in 4 pieces" err.txt || fail "summary: $(cat err.txt)"
[ "$(wc -l <err.txt)" = 1 ] || fail "more than the summary on stderr: $(cat err.txt)"
[ ! -e jobs.mp4.pieces ] || fail "the pieces' folder is left after a complete render"

# Decoded frames equal, frame by frame (and the frames are not all the same).
video_md5s one.mp4 >one.md5
video_md5s jobs.mp4 >jobs.md5
[ "$(wc -l <jobs.md5)" = "$FRAMES" ] || fail "$(wc -l <jobs.md5) frames decoded, expected $FRAMES"
[ "$(sort -u jobs.md5 | wc -l)" -gt 20 ] || fail "the frames hardly change: not a render of the production"
diff -q one.md5 jobs.md5 >/dev/null || fail "decoded frames differ from the one-process render's"

# Timestamps every 1/fps from 0, key frames every half second and so at
# every piece's start, in both files.
for file in one.mp4 jobs.mp4; do
    ffprobe -v error -select_streams v -show_entries packet=pts,dts,flags -of csv=p=0 "$file" >packets.csv
    tb="$(ffprobe -v error -select_streams v -show_entries stream=time_base -of csv=p=0 "$file")"
    step=$((${tb#1/} / 30))
    awk -F, -v frames="$FRAMES" '
        { if (NR > 1 && $2 <= dts) bad = "decode times do not increase"; dts = $2
          if (($3 ~ /K/) != ((NR - 1) % 15 == 0)) bad = "key frame flag wrong at packet " NR - 1 }
        END { if (NR != frames) bad = NR " packets"; if (bad != "") { print bad; exit 1 } }' packets.csv >bad.txt ||
        fail "$file: $(cat bad.txt)"
    cut -d, -f1 packets.csv | sort -n | awk -v step="$step" '
        $1 != (NR - 1) * step { print "frame " NR - 1 " at " $1 ", expected " (NR - 1) * step; exit 1 }' >bad.txt ||
        fail "$file: $(cat bad.txt)"
done

# The music at every join: 0.2 s of the song around it (cut sample-exactly
# by sox) lies 0.1 s into 0.4 s of the video's sound around it.
ffmpeg -v error -i jobs.mp4 -map 0:a -ar 44100 -ac 2 -f s16le sound.raw
for join in 1 2 3; do
    dd if=sound.raw of=window.raw bs=4 skip=$((join * 44100 - 8820)) count=17640 status=none
    sox "$SOURCE/data/audio/vella.ogg" -r 44100 song.wav trim $(((2 + join) * 44100 - 4410))s 8820s
    result="$("$PROBE" lag song.wav window.raw)" || fail "syncprobe failed"
    case "$result" in
    "lag_ms=100.0 "*) ;;
    *) fail "the music at the join at $join s: $result (expected lag_ms=100.0, i.e. 0 off)" ;;
    esac
done

# A plan rendered by GNU parallel and joined by --join: the same file, and its
# stream is the pieces' streams concatenated.
mkdir plan
render qp --render "$WORK/plan/out.mp4" --render-plan plan/plan.txt --pieces 4 "${SPAN[@]}" 2>err.txt ||
    fail "--render-plan failed: $(cat err.txt)"
[ "$(grep -c '^piece ' plan/plan.txt)" = 4 ] || fail "the plan has $(grep -c '^piece ' plan/plan.txt) pieces"
PATH="$WORK/bin/qp:$PATH" VELLA="$VELLA" timeout 180 bash "$SOURCE/tools/render_parallel.sh" --jobs 2 plan/plan.txt \
    >parallel.txt 2>&1 || fail "render_parallel.sh failed: $(cat parallel.txt)"
[ "$(awk 'NR > 1 && $7 == 0' plan/joblog.txt | wc -l)" = 4 ] || fail "job log: $(cat plan/joblog.txt)"
cmp -s jobs.mp4 plan/out.mp4 || fail "the plan's video differs from the --jobs video"
for i in 0 1 2 3; do annexb "plan/piece_00$i.mp4"; done | md5sum >pieces.md5
annexb plan/out.mp4 | md5sum >joined.md5
cmp -s pieces.md5 joined.md5 || fail "the joined H.264 stream is not the pieces' streams concatenated"
# A rerun with --resume-failed renders nothing again.
PATH="$WORK/bin/qp:$PATH" VELLA="$VELLA" timeout 60 bash "$SOURCE/tools/render_parallel.sh" --resume-failed \
    --no-join plan/plan.txt >parallel.txt 2>&1 || fail "rerun failed: $(cat parallel.txt)"
[ "$(awk 'NR > 1' plan/joblog.txt | wc -l)" = 4 ] || fail "the rerun ran pieces again: $(cat plan/joblog.txt)"
# A piece whose codec headers differ is refused before joining.
render qp --render other.mp4 --quality draft --mode 320x180 --fps 30 --from 3000 --to 4000 --piece \
    --data "$SOURCE" >/dev/null 2>&1 || fail "a draft piece failed"
cp other.mp4 plan/piece_001.mp4
if render qp --join plan/plan.txt 2>err.txt; then fail "pieces of two presets were joined"; fi
grep -q "piece .*piece_001.mp4 was encoded with other settings" err.txt || fail "no line on the odd piece: $(cat err.txt)"

# A piece that fails once is tried again; twice, the render fails naming it.
for case in "once 0" "always 1"; do
    set -- $case
    rm -f failed_once flaky.mp4
    set +e
    FAIL=$1 render flaky --render flaky.mp4 --jobs 2 --pieces 4 "${SPAN[@]}" 2>err.txt
    code=$?
    set -e
    [ "$code" = "$2" ] || fail "FAIL=$1: exit code $code, expected $2: $(cat err.txt)"
    grep -q "piece 1 (frames 90-119, 3.000-4.000 s) failed (exit status 1.*trying it once more" err.txt ||
        fail "FAIL=$1: no line on the retry: $(cat err.txt)"
    if [ "$1" = once ]; then
        cmp -s jobs.mp4 flaky.mp4 || fail "the render with a retried piece differs"
    else
        grep -q "piece 1 (frames 90-119, 3.000-4.000 s) failed twice .*its log is .*piece_001/log.txt" err.txt ||
            fail "no line naming the failed piece: $(cat err.txt)"
        [ ! -e flaky.mp4 ] || fail "a failed render left a video"
    fi
done

# Ctrl+C to vella, or Escape in a piece's window: every child stops, and the
# frames done from the start (piece 0 and the first frames of piece 1, which
# with bin/slow take 3 s each) are joined into a playable file with the music
# of that span.
SLOW=(--mode 320x180 --fps 30 --from 2000 --to 14000 --data "$SOURCE")
for stop in ctrl-c escape; do
    rm -rf stopped.mp4 stopped.mp4.pieces
    PATH="$WORK/bin/slow:$PATH" "$VELLA" --render stopped.mp4 --jobs 2 --pieces 4 "${SLOW[@]}" 2>err.txt &
    pid=$!
    test_track "$pid"
    wait_until 60 test -e stopped.mp4.pieces/piece_000.mp4 || fail "$stop: piece 0 never finished"
    sleep 1
    if [ "$stop" = ctrl-c ]; then
        kill -INT "$pid"
    else
        wait_for_window '^vella' 20 >/dev/null
        window="$(xdotool search --name '^vella' | tail -n 1)"
        xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null || true
        xdotool key Escape
    fi
    wait_for_exit "$pid" 60 "$stop"
    test_untrack "$pid"
    [ "$EXIT_STATUS" = 130 ] || fail "$stop: exit code $EXIT_STATUS, expected 130: $(cat err.txt)"
    expected=interrupted
    [ "$stop" = escape ] && expected=stopped
    written="$(sed -n "s/.*$expected; wrote \([0-9]*\) of 360 frames.*/\1/p" err.txt)"
    [ -n "$written" ] && [ "$written" -gt 90 ] && [ "$written" -lt 360 ] || fail "$stop: $(cat err.txt)"
    [ "$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 stopped.mp4)" = "$written" ] ||
        fail "$stop: the file does not hold the $written frames said"
    ffprobe -v error -select_streams a -show_entries stream=codec_name -of csv=p=0 stopped.mp4 | grep -q aac ||
        fail "$stop: no music in the stopped render"
    [ ! -e stopped.mp4.pieces ] || fail "$stop: the pieces' folder is left"
    pgrep -f "stopped.mp4.pieces" >/dev/null && fail "$stop: a child still runs"
done
true
