#!/usr/bin/env bash
# Start-up of the production: process start to the first demo frame (the
# "first frame after N ms" log line), the CPU time of the whole run (all
# threads) and the peak resident memory, over a few runs. Each run is the
# real program with the real data (music included) and a copy of the script
# that ends after its first frame.
#
# usage: bench/startup.sh [path-to-vella] [runs]     (needs a display)
set -euo pipefail
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
VELLA="$(realpath "${1:-$SOURCE/build/vella}")"
RUNS="${2:-5}"
[ -x "$VELLA" ] || { echo "startup.sh: no program at $VELLA" >&2; exit 2; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/data"
for entry in "$SOURCE"/data/*; do
    [ "$(basename "$entry")" = script.txt ] || ln -s "$entry" "$WORK/data/"
done
sed -E 's/^([[:space:]]*endtime[[:space:]]*=[[:space:]]*)[0-9]+/\11/' "$SOURCE/data/script.txt" > "$WORK/data/script.txt"

printf '%-4s %16s %14s %14s %14s\n' run "first frame ms" "whole run s" "CPU s" "peak RSS MB"
firsts=()
for run in $(seq 1 "$RUNS"); do
    ( cd "$WORK" && /usr/bin/time -v "$VELLA" --data "$WORK" --no-dialog --windowed --mode 1280x720 \
        > "$WORK/out.txt" 2> "$WORK/time.txt" ) || { cat "$WORK/out.txt" "$WORK/time.txt" >&2; exit 1; }
    first="$(sed -n 's/.*first frame after \([0-9]*\) ms.*/\1/p' "$WORK/log.txt" | head -n 1)"
    wall="$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$WORK/time.txt" |
        awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')"
    rss="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$WORK/time.txt")"
    cpu="$(sed -n 's/.*\(User\|System\) time (seconds): //p' "$WORK/time.txt" | paste -sd+ | bc -l)"
    printf '%-4s %16s %14.2f %14.2f %14.1f\n' "$run" "${first:-?}" "$wall" "$cpu" "$(echo "$rss / 1024" | bc -l)"
    firsts+=("${first:-0}")
done
median="$(printf '%s\n' "${firsts[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
echo "median first frame: $median ms; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
