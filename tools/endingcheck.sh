#!/usr/bin/env bash
# How much of the picture the production draws, as a viewer would judge it:
# frames every 2 s captured on the virtual clock, plain and with Neon lights,
# and for each the share of pixels that differ from the background colour
# (white plain, black with Neon lights). Fails when a frame of the closing
# stretch (from 21 s to 5 s before the end) is less than a quarter drawn, or
# when any frame between the opening and the final fade is empty.
#
# Usage: tools/endingcheck.sh [--mode WxH] [--keep DIR | --frames DIR]
#
# --keep DIR keeps the frames (DIR/plain, DIR/neon) and the table; --frames DIR
# captures nothing and judges the frames DIR/plain/frame_T.png and
# DIR/neon/frame_T.png of an earlier capture at the same times.
# Environment: VELLA_BUILD_DIR (default build) holds a built vella;
# VELLA_DATA (default the source tree) is the directory that holds data/.
set -euo pipefail

SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${VELLA_BUILD_DIR:-$SOURCE/build}"
DATA="${VELLA_DATA:-$SOURCE}"
VELLA="$BUILD_DIR/vella"
MODE=1280x720
KEEP=""
FRAMES=""

# The closing stretch and the share of it that must be drawn; a frame is empty
# below EMPTY (a lone line of small text on the background draws about 0.3 %;
# a small, sparse scene opening in the middle of the screen about 1 %); the
# opening before FIRST ms and the final fade are not judged.
CLOSING_FROM=21000
CLOSING_TO=5000
CLOSING_SHARE=0.25
EMPTY=0.005
FIRST=1000
# How far (in % of the full range) a channel may stray from the background
# before a pixel counts as drawn: video noise and dithering stay below it.
FUZZ=3

usage() {
    echo "usage: $0 [--mode WxH] [--keep DIR | --frames DIR]" >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
    --mode) [ $# -ge 2 ] || usage; MODE="$2"; shift ;;
    --keep) [ $# -ge 2 ] || usage; KEEP="$2"; shift ;;
    --frames) [ $# -ge 2 ] || usage; FRAMES="$2"; shift ;;
    *) usage ;;
    esac
    shift
done
[ -z "$KEEP" ] || [ -z "$FRAMES" ] || usage
[ -n "$FRAMES" ] || [ -x "$VELLA" ] || { echo "$0: no vella at $VELLA (build first)" >&2; exit 1; }
command -v convert >/dev/null || { echo "$0: convert (imagemagick) is not installed" >&2; exit 1; }

ENDTIME=$(awk '
    /^[[:space:]]*\/\*/ { comment = 1 }
    comment { if ($0 ~ /^[[:space:]]*\*\//) comment = 0; next }
    /^[[:space:]]*[#;]/ || NF == 0 { next }
    $1 == "}" { block = ""; next }
    $1 == "{" { next }
    block == "" { block = tolower($1); next }
    block == "democonfig" && tolower($1) == "endtime" && $2 == "=" { e = $3 }
    END { print e + 0 }' "$DATA/data/script.txt")
[ "$ENDTIME" -gt "$CLOSING_FROM" ] || { echo "$0: the script's endtime is too short" >&2; exit 1; }
FADE=$((ENDTIME - CLOSING_TO))

# Every 2 s on the grid of the closing stretch (counted back from the end),
# from the first such time after FIRST to the final fade, in one capture per
# mode. With the production's bars of 2 s and an even end time the frames fall
# between bar lines, where a scene that rebuilds on the bar is not caught in
# the instant of its rebuild.
start=$(((ENDTIME - CLOSING_FROM) % 2000))
while [ "$start" -lt "$FIRST" ]; do start=$((start + 2000)); done
TIMES=$(seq "$start" 2000 "$FADE")
AT=$(echo "$TIMES" | paste -s -d,)

if [ -n "$FRAMES" ]; then
    WORK="$(realpath "$FRAMES")"
    TABLE="$(mktemp)"
    trap 'rm -f "$TABLE"' EXIT
else
    WORK="${KEEP:-$(mktemp -d)}"
    [ -n "$KEEP" ] || trap 'rm -rf "$WORK"' EXIT
    mkdir -p "$WORK"
    TABLE="$WORK/table.txt"
fi
RUN=()
if [ -z "${DISPLAY:-}" ]; then
    RUN=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi

for look in plain neon; do
    flags=()
    background=white
    if [ "$look" = neon ]; then
        flags=(--neon)
        background=black
    fi
    if [ -z "$FRAMES" ]; then
        mkdir -p "$WORK/$look"
        (cd "$WORK/$look" && "${RUN[@]}" "$VELLA" --data "$DATA" --capture "$WORK/$look" --at "$AT" --mode "$MODE" \
            --samples 0 --no-dialog "${flags[@]}" >stdout.txt 2>&1) || {
            echo "$0: capture failed ($look):" >&2
            tail -5 "$WORK/$look/stdout.txt" >&2
            exit 1
        }
    fi
    for t in $TIMES; do
        frame="$WORK/$look/frame_$t.png"
        [ -s "$frame" ] || { echo "$0: frame at $t ms is missing ($look)" >&2; exit 1; }
        # Background pixels become transparent; the mean alpha is the drawn share.
        share=$(convert "$frame" -alpha off -fuzz "$FUZZ%" -transparent "$background" -alpha extract \
            -format '%[fx:mean]' info:)
        verdict=ok
        if [ "$t" -ge $((ENDTIME - CLOSING_FROM)) ] && awk -v s="$share" -v m="$CLOSING_SHARE" 'BEGIN { exit !(s < m) }'; then
            verdict="FAIL: under $CLOSING_SHARE in the closing stretch"
        elif awk -v s="$share" -v m="$EMPTY" 'BEGIN { exit !(s < m) }'; then
            verdict="FAIL: empty"
        fi
        printf '%-5s %7d ms  %6.1f %%  %s\n' "$look" "$t" "$(awk -v s="$share" 'BEGIN { print 100 * s }')" "$verdict"
    done
done | tee "$TABLE"
failures=$(grep -c FAIL "$TABLE" || true)
echo "$failures frame(s) failed; closing stretch $((ENDTIME - CLOSING_FROM)) to $FADE ms"
[ "$failures" -eq 0 ]
