#!/usr/bin/env bash
# Picture against sound through a real sound server: bench/avsync_flash
# flashes the window on every beat while its click track plays through a
# private PulseAudio null sink; one ffmpeg run records the screen (x11grab)
# and the sink's monitor (pulse), keeping both inputs' wall-clock times, and syncprobe pairs each
# flash with its click. First the recording chain itself is measured (flash
# and click made together, no demo clock), then the production; the figure
# that counts is the production's median offset minus the chain's.
#
# usage: bench/avsync.sh [build-dir] [seconds]     (needs a display: xvfb-run)
# Prints one line per measurement: pairs, median and spread (interquartile
# range) of flash-minus-click in ms; positive: the picture is late.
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

# 5 ms clicks of 1 kHz on every 500 ms, from 0 on.
ffmpeg -loglevel error -f lavfi \
    -i "aevalsrc='if(lt(mod(t\\,0.5)\\,0.005)\\,0.8*sin(2*PI*1000*t)\\,0)':s=44100:d=$((DURATION + 2))" \
    -ac 2 -c:a libvorbis "$WORK/clicks.ogg"

# Runs the given command while recording, then prints syncprobe's summary.
measure() {
    local label="$1"
    shift
    ffmpeg -loglevel error -y -copyts -f x11grab -framerate 60 -video_size 64x36 -i "$DISPLAY+0,0" \
        -f pulse -i vella_av.monitor -c:v ffv1 -c:a pcm_s16le \
        "$WORK/recording.mkv" </dev/null &
    RECORDER=$!
    sleep 1
    (cd "$WORK" && "$@" >/dev/null 2>&1)
    sleep 0.5
    kill -INT "$RECORDER"
    wait "$RECORDER" || true
    RECORDER=""
    ffmpeg -loglevel error -y -i "$WORK/recording.mkv" -map 0:a -f s16le -ac 2 -ar 44100 "$WORK/audio.raw"
    local audio_start
    audio_start=$(ffprobe -v error -select_streams a -show_entries stream=start_time -of csv=p=0 "$WORK/recording.mkv")
    ffprobe -v error -f lavfi -i "movie=$WORK/recording.mkv,signalstats" \
        -show_entries frame=pts_time:frame_tags=lavfi.signalstats.YAVG -of csv=p=0 > "$WORK/brightness.csv"
    "$PROBE" events "$WORK/audio.raw" "$WORK/brightness.csv" "$audio_start" > "$WORK/events.txt" || true
    echo "$label: $(tail -n 1 "$WORK/events.txt")"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
measure "recording chain" "$FLASH" --direct $((DURATION * 1000))
[ -z "${AVSYNC_CHAIN_ONLY:-}" ] || exit 0
measure "demo clock" env SDL_AUDIODRIVER=pulseaudio "$FLASH" "$WORK/clicks.ogg" $((DURATION * 1000))
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
