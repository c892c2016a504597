#!/usr/bin/env bash
# Checks that a frame depends only on its time: captures the production at
# fixed times by seeking (the default capture), again seeking back to each
# (the times in descending order), then drawing every frame on the way
# (--play-through) at several frame rates, and compares the PNG files byte
# for byte.
#
# Usage: tools/seekcheck.sh [--neon] [--mode WxH] [--fps "30 60 120"] [--at T1,T2,...]
#
# Default times: twenty moments spread over the production. Environment:
# VELLA_BUILD_DIR (default build) holds the vella to check. Runs under
# xvfb-run when there is no display. Exit code 1 when any frame differs.
set -euo pipefail

SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
VELLA="${VELLA_BUILD_DIR:-$SOURCE/build}/vella"
MODE=640x360
RATES="30 60 120"
AT="2500,9000,17500,20000,26100,38700,47300,59900,68500,77100,88700,97300,110900,119500,133100,\
141700,150300,162900,179500,205100"
NEON=()

usage() {
    echo "usage: $0 [--neon] [--mode WxH] [--fps \"R1 R2 ...\"] [--at T1,T2,...]" >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
    --neon) NEON=(--neon) ;;
    --mode) [ $# -ge 2 ] || usage; MODE="$2"; shift ;;
    --fps) [ $# -ge 2 ] || usage; RATES="$2"; shift ;;
    --at) [ $# -ge 2 ] || usage; AT="$2"; shift ;;
    *) usage ;;
    esac
    shift
done
[ -x "$VELLA" ] || { echo "$0: no vella at $VELLA (build it first)" >&2; exit 1; }

RUN=()
if [ -z "${DISPLAY:-}" ]; then
    RUN=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

capture() {
    local name="$1" times="$2"
    shift 2
    local started=$SECONDS
    (cd "$WORK" && "${RUN[@]}" "$VELLA" --no-dialog --data "$SOURCE" --mode "$MODE" "${NEON[@]}" \
        --capture "$WORK/$name" --at "$times" "$@" >/dev/null 2>&1) || { echo "$0: capture $name failed" >&2; exit 1; }
    echo "$name: $((SECONDS - started)) s"
}

IFS=, read -r -a TIMES <<<"$AT"
capture seek "$(printf '%s\n' "${TIMES[@]}" | sort -n | paste -sd,)"
capture back "$(printf '%s\n' "${TIMES[@]}" | sort -rn | paste -sd,)"
differing=0
compare_with_seek() {
    local t
    for t in "${TIMES[@]}"; do
        if ! cmp -s "$WORK/seek/frame_$t.png" "$WORK/$1/frame_$t.png"; then
            echo "differs: $t ms $2" >&2
            differing=$((differing + 1))
        fi
    done
}
compare_with_seek back "seeking back"
for rate in $RATES; do
    capture "played$rate" "$(printf '%s\n' "${TIMES[@]}" | sort -n | paste -sd,)" --play-through --fps "$rate"
    compare_with_seek "played$rate" "at $rate fps"
done
echo "${#TIMES[@]} times x (seeking back + $(echo $RATES | wc -w) frame rates)${NEON:+ with the glow}: $differing frames differ"
[ "$differing" -eq 0 ]
