#!/usr/bin/env bash
# Picture against sound through a real sound server: bench/avsync_flash
# flashes the window on every beat while its click track plays through a
# private PulseAudio null sink; one ffmpeg run records the screen (x11grab)
# and the sink's monitor (pulse), keeping both inputs' wall-clock times, and
# syncprobe pairs each flash with its click. First the recording chain itself is measured (flash
# and click made together, no demo clock), then the production; the figure
# that counts is the production's median offset minus the chain's.
#
# usage: bench/avsync.sh [build-dir] [seconds]     (needs a display: xvfb-run)
# Prints, for the chain and for the production, the pairs, the median and
# the spread (interquartile range) of flash-minus-click in ms (positive: the
# picture comes late), then the production's median minus the chain's.
set -euo pipefail
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(realpath "${1:-$SOURCE/build}")"
DURATION="${2:-20}"
FLASH="$BUILD/bench/avsync_flash"
PROBE="$BUILD/tools/syncprobe/syncprobe"
[ -x "$FLASH" ] && [ -x "$PROBE" ] || { echo "avsync.sh: build avsync_flash and syncprobe first" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "avsync.sh: needs a display" >&2; exit 2; }

WORK="$(mktemp -d)"
RECORDER=""
cleanup() {
    if [ -n "$RECORDER" ]; then kill "$RECORDER" 2>/dev/null || true; fi
    [ -n "${AVSYNC_KEEP:-}" ] && cp -r "$WORK" "$AVSYNC_KEEP" || true; rm -rf "$WORK"
}
trap cleanup EXIT
. "$SOURCE/tests/helpers/pulse_server.sh"
pulse_start vella_av

# 5 ms clicks of 1 kHz on every second, from 0 on.
ffmpeg -loglevel error -f lavfi \
    -i "aevalsrc='if(lt(mod(t\\,1)\\,0.005)\\,0.8*sin(2*PI*1000*t)\\,0)':s=44100:d=$((DURATION + 2))" \
    -ac 2 -c:a libvorbis "$WORK/clicks.ogg"

# Median and spread (interquartile range) of the offsets on stdin.
summary() {
    sort -n | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "pairs=0"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        lo = v[int((NR - 1) * 0.25) + 1]; hi = v[int((NR - 1) * 0.75) + 1]
        printf "pairs=%d median_ms=%.1f spread_ms=%.1f\n", NR, m, hi - lo }'
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# One recording for both, so they share whatever offset ffmpeg puts between
# its two inputs: first the chain's reference, then the production.
ffmpeg -loglevel error -y -copyts -f x11grab -framerate 60 -video_size 64x36 -i "$DISPLAY+0,0" \
    -f pulse -i vella_av.monitor -c:v ffv1 -c:a pcm_s16le "$WORK/recording.mkv" </dev/null &
RECORDER=$!
sleep 1
(cd "$WORK" && "$FLASH" --direct $((DURATION * 1000)) >/dev/null 2>&1)
boundary=$(date +%s%3N)
(cd "$WORK" && SDL_AUDIODRIVER=pulseaudio "$FLASH" "$WORK/clicks.ogg" $((DURATION * 1000)) >/dev/null 2>&1)
sleep 0.5
kill -INT "$RECORDER"
wait "$RECORDER" || true
RECORDER=""

ffmpeg -loglevel error -y -i "$WORK/recording.mkv" -map 0:a -f s16le -ac 2 -ar 44100 "$WORK/audio.raw"
audio_start=$(ffprobe -v error -select_streams a -show_entries stream=start_time -of csv=p=0 "$WORK/recording.mkv")
ffprobe -v error -f lavfi -i "movie=$WORK/recording.mkv,signalstats" \
    -show_entries frame=pts_time:frame_tags=lavfi.signalstats.YAVG -of csv=p=0 > "$WORK/brightness.csv"
"$PROBE" events "$WORK/audio.raw" "$WORK/brightness.csv" "$audio_start" > "$WORK/events.txt" || true
chain="$(awk -v b="$boundary" '$1 == "flash" && $2 < b { print $5 }' "$WORK/events.txt" | summary)"
demo="$(awk -v b="$boundary" '$1 == "flash" && $2 >= b { print $5 }' "$WORK/events.txt" | summary)"
echo "recording chain: $chain"
echo "demo clock: $demo"
chain_median=$(echo "$chain" | sed -n 's/.*median_ms=\([-0-9.]*\).*/\1/p')
demo_median=$(echo "$demo" | sed -n 's/.*median_ms=\([-0-9.]*\).*/\1/p')
if [ -n "$chain_median" ] && [ -n "$demo_median" ]; then
    echo "vella beyond the chain: $(awk -v d="$demo_median" -v c="$chain_median" 'BEGIN { printf "%.1f", d - c }') ms"
fi
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
