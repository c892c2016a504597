#!/usr/bin/env bash
# Renders one piece of a render plan (written by `vella --render PLAN_VIDEO
# --render-plan PLAN`): the plan's "piece INDEX FROM TO FILE" line, with the
# plan's arguments, into FILE in the plan's folder, the piece's log.txt in a
# folder named after it. Without a display it runs under xvfb-run. A piece
# that fails is tried once more. The job command of tools/render_parallel.sh
# and tools/render_slurm.sh, and of any other job runner.
#
# usage: tools/render_piece.sh PLAN INDEX
# Environment: VELLA, the vella to run (default: build/vella beside this
# script's source tree, else vella on PATH).
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: render_piece.sh PLAN INDEX" >&2; exit 2; }
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "${VELLA:-}" ]; then
    VELLA="$SOURCE/build/vella"
    [ -x "$VELLA" ] || VELLA=vella
fi
plan="$(realpath "$1")"
index="$2"
line="$(grep -m1 "^piece $index " "$plan")" || { echo "render_piece.sh: no piece $index in $plan" >&2; exit 2; }
read -r _ _ from to file <<<"$line"
read -r -a arguments <<<"$(sed -n 's/^arguments//p' "$plan")"
folder="$(dirname "$plan")/${file%.*}"
mkdir -p "$folder"
cd "$folder"

# The screen holds the window: the plan's --mode, at least the default size.
screen=1920x1080
mode="$(sed -n 's/^arguments.*--mode \([0-9]*x[0-9]*\).*/\1/p' "$plan")"
if [ -n "$mode" ] && { [ "${mode%x*}" -gt 1920 ] || [ "${mode#*x}" -gt 1080 ]; }; then screen="$mode"; fi

render() {
    # Standard output carries the frames done, for a parent that counts them.
    if [ -n "${DISPLAY:-}" ]; then
        "$VELLA" "${arguments[@]}" --render "../$file" --from "$from" --to "$to" >/dev/null
    else
        xvfb-run -a -s "-screen 0 ${screen}x24" "$VELLA" "${arguments[@]}" --render "../$file" --from "$from" \
            --to "$to" >/dev/null
    fi
}
if ! render; then
    echo "render_piece.sh: piece $index of $plan failed; trying it once more" >&2
    render
fi
