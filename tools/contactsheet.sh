#!/usr/bin/env bash
# Contact sheet of the whole production: one frame every 5 seconds from 0 to
# the script's endtime, captured on the virtual clock at a small display mode
# and tiled into one PNG, each tile labelled with its time and the scenes of
# the timeline active then.
#
# Usage: tools/contactsheet.sh [--neon] [--mode WxH] [--every MS] [--from MS]
#                              [--tile WxH] [--keep DIR | --frames DIR] OUT.png
#
# --from MS starts the sheet at that time (e.g. the last 40 s of the
# production); --tile WxH scales each frame to at most that size in the sheet
# (frames captured at 1280x720 shown as 480x270 tiles); --keep DIR keeps the
# frames and the capture's log.txt in DIR; --frames DIR captures nothing and
# tiles the frames DIR/frame_T.png of an earlier capture (--keep, or vella
# --capture with the same times), e.g. one sheet of the last 40 s and one of
# the whole production from a single capture.
# Environment: VELLA_BUILD_DIR (default build-prod) is built if needed;
# VELLA_DATA (default the source tree) is the directory that holds data/.
# Runs under xvfb-run when there is no display. The capture's log is kept
# beside the sheet as OUT.log.txt.
set -euo pipefail

SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${VELLA_BUILD_DIR:-$SOURCE/build-prod}"
DATA="${VELLA_DATA:-$SOURCE}"
MODE=480x270
EVERY=5000
FROM=0
TILE=""
NEON=()
KEEP=""
FRAMES=""
OUT=""

usage() {
    echo "usage: $0 [--neon] [--mode WxH] [--every MS] [--from MS] [--tile WxH] [--keep DIR | --frames DIR] OUT.png" >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
    --neon) NEON=(--neon) ;;
    --mode) [ $# -ge 2 ] || usage; MODE="$2"; shift ;;
    --every) [ $# -ge 2 ] || usage; EVERY="$2"; shift ;;
    --from) [ $# -ge 2 ] || usage; FROM="$2"; shift ;;
    --tile) [ $# -ge 2 ] || usage; TILE="$2"; shift ;;
    --keep) [ $# -ge 2 ] || usage; KEEP="$2"; shift ;;
    --frames) [ $# -ge 2 ] || usage; FRAMES="$2"; shift ;;
    -h | --help) usage ;;
    -*) echo "$0: unknown option '$1'" >&2; usage ;;
    *) [ -z "$OUT" ] || usage; OUT="$1" ;;
    esac
    shift
done
[ -n "$OUT" ] || usage
[ -z "$KEEP" ] || [ -z "$FRAMES" ] || usage
case "$EVERY" in '' | *[!0-9]* | 0) echo "$0: --every needs a positive number of ms" >&2; exit 2 ;; esac
case "$FROM" in '' | *[!0-9]*) echo "$0: --from needs a number of ms" >&2; exit 2 ;; esac
case "$TILE" in '' | [1-9]*x[1-9]*) ;; *) echo "$0: --tile needs WxH" >&2; exit 2 ;; esac
command -v montage >/dev/null || { echo "$0: montage (imagemagick) is not installed" >&2; exit 1; }
OUT="$(realpath -m "$OUT")"
mkdir -p "$(dirname "$OUT")"

SCRIPT="$DATA/data/script.txt"
[ -f "$SCRIPT" ] || { echo "$0: no script at $SCRIPT" >&2; exit 1; }

# Build (cmake rebuilds only what changed).
if [ -z "$FRAMES" ]; then
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S "$SOURCE" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
    cmake --build "$BUILD_DIR" --target vella -j2 >/dev/null
fi
VELLA="$BUILD_DIR/vella"

# The democonfig endtime and the timeline entries (name start end), comments
# and block comments skipped.
read_script() {
    awk '
        /^[[:space:]]*\/\*/ { comment = 1 }
        comment { if ($0 ~ /^[[:space:]]*\*\//) comment = 0; next }
        /^[[:space:]]*[#;]/ || NF == 0 { next }
        $1 == "{" { next }
        $1 == "}" { block = ""; next }
        block == "" { block = tolower($1); next }
        block == "democonfig" && tolower($1) == "endtime" && $2 == "=" { print "endtime", $3 }
        block == "timeline" && NF >= 3 { print "entry", tolower($1), $2, $3 }
    ' "$SCRIPT"
}
ENDTIME=$(read_script | awk '$1 == "endtime" { e = $2 } END { print e + 0 }')
[ "$ENDTIME" -gt 0 ] || { echo "$0: the script has no endtime" >&2; exit 1; }
[ "$FROM" -lt "$ENDTIME" ] || { echo "$0: --from $FROM is not before the end time $ENDTIME" >&2; exit 2; }
ENTRIES=$(read_script | awk '$1 == "entry" { print $2, $3, $4 }')

TIMES=()
for ((t = FROM; t <= ENDTIME; t += EVERY)); do
    # The last moment is drawn just before the end, while something still runs.
    [ "$t" -lt "$ENDTIME" ] && TIMES+=("$t") || TIMES+=("$((ENDTIME - 20))")
done
AT=$(IFS=,; echo "${TIMES[*]}")

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
if [ -n "$FRAMES" ]; then
    ln -s "$(realpath "$FRAMES")" "$WORK/frames"
else
    # Without a display the capture runs on a virtual X server of its own.
    RUN=()
    if [ -z "${DISPLAY:-}" ]; then
        command -v xvfb-run >/dev/null || { echo "$0: no display and no xvfb-run" >&2; exit 1; }
        RUN=(xvfb-run -a -s "-screen 0 1920x1080x24")
    fi
    # The program writes log.txt where it starts: keep it with the frames.
    (cd "$WORK" && "${RUN[@]}" "$VELLA" --data "$DATA" --capture "$WORK/frames" --at "$AT" --mode "$MODE" \
        --samples 0 --no-dialog "${NEON[@]}" >"$WORK/stdout.txt" 2>&1) || {
        echo "$0: capture failed:" >&2
        tail -5 "$WORK/stdout.txt" >&2
        exit 1
    }
    cp "$WORK/log.txt" "${OUT%.png}.log.txt"
    if [ -n "$KEEP" ]; then
        mkdir -p "$KEEP"
        cp "$WORK"/frames/*.png "$WORK/log.txt" "$KEEP"/
    fi
fi

TILES=()
for t in "${TIMES[@]}"; do
    frame="$WORK/frames/frame_$t.png"
    [ -s "$frame" ] || { echo "$0: frame at $t ms is missing" >&2; exit 1; }
    scenes=$(echo "$ENTRIES" | awk -v t="$t" '$2 <= t && t < $3 { s = s (s == "" ? "" : "+") $1 } END { print s }')
    label=$(printf '%d:%02d.%d  %s' $((t / 60000)) $((t / 1000 % 60)) $((t / 100 % 10)) "${scenes:--}")
    TILES+=(-label "$label" "$frame")
done

title="vella  $MODE  every ${EVERY} ms"
[ "$FROM" -eq 0 ] || title="$title  from ${FROM} ms"
[ ${#NEON[@]} -eq 0 ] || title="$title  Neon lights"
GEOMETRY=+4+4
[ -z "$TILE" ] || GEOMETRY="${TILE}>+4+4"
montage "${TILES[@]}" -tile 6x -geometry "$GEOMETRY" -depth 8 -font DejaVu-Sans -pointsize 13 -background '#202024' -fill '#e8e8e8' \
    -title "$title" "$OUT"
echo "$OUT: ${#TIMES[@]} frames, $FROM to $ENDTIME ms"
