#!/usr/bin/env bash
# Renders the pieces of a render plan with GNU parallel, on this machine or
# over ssh on others, then joins them into the plan's video with its music
# (vella --join). A job log in the plan's folder records every piece, so a
# rerun with --resume-failed renders only those that failed (or never ran).
#
# usage: tools/render_parallel.sh [options] PLAN
#   --sshlogin LOGIN  a machine to run pieces on, as parallel's -S takes it
#                     ("4/ssh -p 2222 me@box", ":" this machine); repeatable.
#                     Each machine needs vella (VELLA, or build/vella of a
#                     checkout at this script's path) with its data, and
#                     rsync; the plan goes to a folder of the plan's path
#                     there and the pieces come back.
#   --jobs N          pieces at once on each machine (default 34%: one for
#                     every three cores)
#   --resume-failed   render only the pieces whose job failed or never ran
#   --no-join         render the pieces only
# Environment: VELLA as for tools/render_piece.sh, here and on every machine.
set -euo pipefail
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
LOGINS=()
JOBS=34%
RESUME=()
JOIN=1
PLAN=
while [ $# -gt 0 ]; do
    case "$1" in
        --sshlogin) LOGINS+=(-S "$2"); shift 2 ;;
        --jobs) JOBS="$2"; shift 2 ;;
        --resume-failed) RESUME=(--resume-failed); shift ;;
        --no-join) JOIN=0; shift ;;
        -h|--help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
        -*) echo "render_parallel.sh: unknown option $1" >&2; exit 2 ;;
        *) PLAN="$1"; shift ;;
    esac
done
[ -n "$PLAN" ] && [ -f "$PLAN" ] || { echo "render_parallel.sh: no plan file given (see --help)" >&2; exit 2; }
if [ -z "${VELLA:-}" ]; then
    VELLA="$SOURCE/build/vella"
    [ -x "$VELLA" ] || VELLA=vella
fi
export VELLA
PLAN="$(realpath "$PLAN")"
cd "$(dirname "$PLAN")"
name="$(basename "$PLAN")"

# Other machines work in a folder of the same path (made when missing), get
# the plan first and send each piece back; this one works in the plan's.
REMOTE=()
if [ ${#LOGINS[@]} -gt 0 ]; then
    REMOTE=("${LOGINS[@]}" --env VELLA --basefile "$name" --wd "$(pwd)" --return "{5}" --cleanup)
fi
set +e
grep '^piece ' "$name" |
    parallel --colsep ' ' -j "$JOBS" --joblog joblog.txt "${RESUME[@]}" "${REMOTE[@]}" \
        "$SOURCE/tools/render_piece.sh" "$name" "{2}"
failures=$?
set -e
if [ "$failures" -ne 0 ]; then
    echo "render_parallel.sh: $failures pieces failed (see $(pwd)/joblog.txt and each piece's log.txt);" \
        "rerun with --resume-failed to render only those" >&2
    exit 1
fi
if [ "$JOIN" = 1 ]; then
    "$VELLA" --join "$PLAN"
fi
