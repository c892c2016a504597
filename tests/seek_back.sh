#!/usr/bin/env bash
# Seeking back is exact: frames captured after seeks back, long (the times
# in descending order) and short (120 ms back, less than a music clock
# correction), equal byte for byte the frames of a capture that only goes
# forward and those of a fresh process capturing that one time, at twenty
# moments spread over the production, in both looks.
# Usage: bash seek_back.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin seek_back "$@"

need_display
keep_display_up
cd "$WORK"
MOMENTS=(2500 9000 17500 20000 26100 38700 47300 59900 68500 77100 88700 97300 110900 119500 133100 141700
    150300 162900 179500 205100)
joined() { local IFS=,; echo "$*"; }

capture() {  # capture DIR TIMES [OPTION...]
    local directory="$1" times="$2"
    shift 2
    timeout 300 "$VELLA" --no-dialog --data "$SOURCE" --mode 320x180 --capture "$directory" --at "$times" "$@" \
        >/dev/null 2>&1 || fail "capture into $directory at $times failed"
}

same_moments() {  # same_moments REFERENCE DIR
    local t
    for t in "${MOMENTS[@]}"; do
        cmp -s "$1/frame_$t.png" "$2/frame_$t.png" || fail "$2/frame_$t.png differs from $1/frame_$t.png"
    done
}

descending=()
for t in "${MOMENTS[@]}"; do
    descending=("$t" "${descending[@]}")
done
# Every moment in one run: 120 ms past it, then back.
short_backs() {
    local t times=()
    for t in "${MOMENTS[@]}"; do
        times+=("$((t + 120))" "$t")
    done
    joined "${times[@]}"
}

for look in plain neon; do
    options=()
    [ "$look" = neon ] && options=(--neon)
    capture "$look-forward" "$(joined "${MOMENTS[@]}")" "${options[@]}"
    capture "$look-back" "$(joined "${descending[@]}")" "${options[@]}"
    capture "$look-short" "$(short_backs)" "${options[@]}"
    same_moments "$look-forward" "$look-back"
    same_moments "$look-forward" "$look-short"
done

# A fresh process for each moment, two at a time: nothing drawn or simulated
# before it.
for ((i = 0; i < ${#MOMENTS[@]}; i += 2)); do
    capture fresh "${MOMENTS[i]}" &
    first=$!
    capture fresh "${MOMENTS[i + 1]}" &
    second=$!
    wait "$first" || fail "fresh capture at ${MOMENTS[i]} failed"
    wait "$second" || fail "fresh capture at ${MOMENTS[i + 1]} failed"
done
same_moments fresh plain-forward
echo "seek_back: ok"
