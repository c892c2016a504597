#!/usr/bin/env bash
# The web build in Debian's headless Chromium (tests/web/browser.mjs, driven
# by playwright-core from npm): frames captured at fixed times across the
# production, plain and with Neon lights, against the Linux build's at the
# same size and times, neither multisampled (PSNR per frame, each at least
# the bound); the demo time follows the audio clock; and what a viewer does:
# the start page, a click on Start, the production with sound to its end,
# with no error on the console. Reports the download size and the time from
# the click to the first frame.
# Usage: bash browser.sh <web-folder> <linux-build-dir> <source-dir>; needs a
# display for the Linux captures.
# VELLA_WEB_TIMES overrides the capture times (ms), VELLA_WEB_KEEP=DIR keeps
# the frames and the side-by-side pairs there, VELLA_WEB_SKIP_PLAY=1 leaves
# out the whole run (3.5 minutes).
set -euo pipefail
TEST_NAME=web
. "$(dirname "$0")/../lib.sh"
test_begin web
SITE="$(realpath "$1")"
LINUX_BUILD="$(realpath "$2")"
SOURCE="$(realpath "$3")"
VELLA="$LINUX_BUILD/vella"
# One time in each scene, where both looks show something.
TIMES="${VELLA_WEB_TIMES:-8000,29000,44000,68000,92000,116000,136000,156000,180000,205000}"
SIZE=640x360
# Below this PSNR a web frame counts as drawn wrong.
MIN_PSNR=30
need_display
need_tools node npm chromium compare montage zip
keep_display_up

# playwright-core of a fixed version, installed once into the cache of the
# web libraries.
PLAYWRIGHT_VERSION=1.66.1
CACHE="${VELLA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vella-web}"
NODE_FOLDER="$CACHE/playwright-core-$PLAYWRIGHT_VERSION"
if [ ! -f "$NODE_FOLDER/node_modules/playwright-core/package.json" ]; then
    mkdir -p "$NODE_FOLDER"
    npm install --silent --no-audit --no-fund --prefix "$NODE_FOLDER" "playwright-core@$PLAYWRIGHT_VERSION" \
        >"$WORK/npm.log" 2>&1 || { cat "$WORK/npm.log" >&2; fail "npm could not install playwright-core"; }
fi
export PLAYWRIGHT_CORE="$NODE_FOLDER/node_modules/playwright-core"
DRIVER="$SOURCE/tests/web/browser.mjs"
OUT="${VELLA_WEB_KEEP:-$WORK/frames}"
mkdir -p "$OUT"

# --- The download: the folder, zipped as the package zips it.
(cd "$(dirname "$SITE")" && zip -q -r -9 "$WORK/site.zip" "$(basename "$SITE")")
bytes=$(stat -c %s "$WORK/site.zip")
echo "web: download $(echo "scale=2; $bytes / 1048576" | bc) MB zipped"
[ "$bytes" -lt $((20 * 1048576)) ] || fail "the download is $bytes bytes, over 20 MB"

# --- Frames against the Linux build's.
mkdir -p "$WORK/linux-start"
worst=""
for look in plain neon; do
    flags=(--samples 0)
    [ "$look" = neon ] && flags+=(--neon)
    (cd "$WORK/linux-start" && timeout 900 "$VELLA" --no-dialog --capture "$OUT/linux-$look" --at "$TIMES" \
        --mode "$SIZE" --data "$SOURCE" "${flags[@]}" >/dev/null 2>&1) || fail "the Linux capture ($look) failed"
    started=$SECONDS
    node "$DRIVER" "$SITE" capture "$OUT/web-$look" "$SIZE" "$TIMES" "$look" >/dev/null ||
        fail "the capture in the browser ($look) failed"
    echo "web: $look frames in the browser in $((SECONDS - started)) s"
    for time in ${TIMES//,/ }; do
        frame="frame_$time.png"
        montage "$OUT/linux-$look/$frame" "$OUT/web-$look/$frame" -tile 2x1 -geometry +4+0 -background '#808080' \
            "$OUT/pair-$look-$time.png"
        psnr="$(compare -metric PSNR "$OUT/linux-$look/$frame" "$OUT/web-$look/$frame" null: 2>&1 || true)"
        psnr="${psnr%% *}"
        echo "web: $look $time ms: PSNR $psnr dB"
        if [ "$psnr" != inf ] && [ "$(echo "$psnr < $MIN_PSNR" | bc)" -eq 1 ]; then
            worst="$worst $look@$time($psnr)"
        fi
    done
done

# --- The demo time against the audio clock.
result="$(node "$DRIVER" "$SITE" clock)" || fail "the clock run failed"
demo_ms=$(echo "$result" | sed -n 's/.*"demoMs":\([-0-9.]*\).*/\1/p')
audio_ms=$(echo "$result" | sed -n 's/.*"audioMs":\([-0-9.]*\).*/\1/p')
echo "web: over ${audio_ms%.*} ms of audio the demo time moved $demo_ms ms"
[ "$(echo "d = $demo_ms - $audio_ms; d < 250 && d > -250" | bc)" -eq 1 ] ||
    fail "the demo time does not follow the audio clock ($demo_ms ms against $audio_ms ms)"

# --- Without WebGL 2 the page says so.
node "$DRIVER" "$SITE" no-webgl2 >/dev/null || fail "the start page without WebGL 2 failed"
echo "web: without WebGL 2 the start page says why it cannot start"

# --- Escape ends the production and brings the start page back.
result="$(node "$DRIVER" "$SITE" escape)" || fail "the Escape run failed"
echo "web: Escape ended the production after $(echo "$result" | sed -n 's/.*"endedMs":\([0-9]*\).*/\1/p') ms"

# --- What a viewer does, to the end.
if [ "${VELLA_WEB_SKIP_PLAY:-0}" != 1 ]; then
    started=$SECONDS
    result="$(node "$DRIVER" "$SITE" play 400)" || fail "the production in the browser failed"
    first=$(echo "$result" | sed -n 's/.*"firstFrameMs":\([0-9.]*\).*/\1/p')
    frames=$(echo "$result" | sed -n 's/.*"frames":\([0-9]*\).*/\1/p')
    resyncs=$(echo "$result" | sed -n 's/.*"resyncs":\([0-9]*\).*/\1/p')
    echo "web: the whole production played in $((SECONDS - started)) s, $frames frames, first frame ${first%.*} ms" \
        "after the click, $resyncs resyncs of the clock to the music"
fi
# The frames' verdict comes last, so that a drawing fault does not hide how
# the rest behaves.
[ -z "$worst" ] || fail "frames below $MIN_PSNR dB against the Linux build's:$worst (pairs in $OUT)"
echo "web: ok"
