#!/usr/bin/env bash
# Prints peak and RMS (dBFS) of every section of a rendered track, read from its
# section map, plus the whole file. Needs sox.
#   bash tools/musicgen/measure.sh data/audio/vella.ogg tools/musicgen/tracks/vella.map
set -euo pipefail
audio="$1"
map="$2"
db() { awk -v v="$1" 'BEGIN { if (v <= 0) print "-inf"; else printf "%.1f", 20 * log(v) / log(10) }'; }
measure() { # start_s length_s (length empty: to the end)
    local stats
    stats=$(sox "$audio" -n trim "$1" ${2:+"$2"} stat 2>&1)
    local peak rms
    peak=$(echo "$stats" | awk '/^Maximum amplitude/ { max = $3 } /^Minimum amplitude/ { min = -$3 } END { print (max > min ? max : min) }')
    rms=$(echo "$stats" | awk '/^RMS +amplitude/ { print $3 }')
    printf "peak %6s dBFS  rms %6s dBFS" "$(db "$peak")" "$(db "$rms")"
}
printf "%-16s %9s %9s  %s\n" "section" "start_s" "length_s" "level"
while read -r keyword name start length _; do
    [ "$keyword" = "section" ] || continue
    s=$(awk -v v="$start" 'BEGIN { printf "%.3f", v / 1000 }')
    l=$(awk -v v="$length" 'BEGIN { printf "%.3f", v / 1000 }')
    printf "%-16s %9s %9s  %s\n" "$name" "$s" "$l" "$(measure "$s" "$l")"
done < "$map"
printf "%-16s %9s %9s  %s\n" "whole file" "0" "-" "$(measure 0 "")"
