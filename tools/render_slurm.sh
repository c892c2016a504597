#!/usr/bin/env bash
# Renders the pieces of a render plan on a Slurm cluster: a job array of one
# task per piece (the task's SLURM_ARRAY_TASK_ID is the piece), and a join
# job that waits for every task to succeed (--dependency=afterok) and joins
# the pieces into the plan's video with its music (vella --join). The plan's
# folder must be on a file system the nodes share; pieces run under xvfb-run
# on nodes without a display.
#
# usage: tools/render_slurm.sh [--wait] PLAN [SBATCH_OPTION...]
#   --wait   wait for the join job and exit with its status
#   SBATCH_OPTION... go to both sbatch calls (e.g. --partition=gpu, --time=1:00:00,
#            --cpus-per-task=3)
# Prints the two job ids. Each task's output is slurm_piece_N.out and the
# join's slurm_join.out in the plan's folder.
# Environment: VELLA as for tools/render_piece.sh (the same path on the nodes).
set -euo pipefail
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
WAIT=()
if [ "${1:-}" = --wait ]; then
    WAIT=(--wait)
    shift
fi
case "${1:-}" in
    -h|--help|"") awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
esac
PLAN="$(realpath "$1")"
shift
[ -f "$PLAN" ] || { echo "render_slurm.sh: no plan $PLAN" >&2; exit 2; }
if [ -z "${VELLA:-}" ]; then
    VELLA="$SOURCE/build/vella"
    [ -x "$VELLA" ] || VELLA="$(command -v vella || echo vella)"
fi
export VELLA
folder="$(dirname "$PLAN")"
pieces="$(grep -c '^piece ' "$PLAN")"
[ "$pieces" -gt 0 ] || { echo "render_slurm.sh: the plan has no pieces" >&2; exit 2; }

array="$(sbatch --parsable --job-name=vella-pieces --array="0-$((pieces - 1))" --chdir="$folder" \
    --output="$folder/slurm_piece_%a.out" --export=ALL "$@" \
    --wrap "exec '$SOURCE/tools/render_piece.sh' '$PLAN' \"\$SLURM_ARRAY_TASK_ID\"")"
array="${array%%;*}"
echo "pieces: job $array ($pieces tasks)"
join="$(sbatch --parsable --job-name=vella-join --dependency="afterok:$array" --kill-on-invalid-dep=yes \
    --chdir="$folder" --output="$folder/slurm_join.out" --export=ALL "${WAIT[@]}" "$@" \
    --wrap "exec '$VELLA' --join '$PLAN'")"
echo "join: job ${join%%;*}"
