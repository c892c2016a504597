#!/usr/bin/env bash
# Resynchronisations through a real sound server: plays the first SECONDS of
# the production RUNS times through a private PulseAudio null sink
# (SDL_AUDIODRIVER=pulseaudio), 640x360 in a window, and prints per run the
# "audio out of sync!" lines and whether the clock gave up waiting for the
# output's first buffer, with the load average.
#
# usage: bench/resync.sh [path-to-vella] [runs] [seconds]   (needs a display: xvfb-run)
set -euo pipefail
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
VELLA="$(realpath "${1:-$SOURCE/build/vella}")"
RUNS="${2:-5}"
SECONDS_EACH="${3:-30}"
[ -x "$VELLA" ] || { echo "resync.sh: no program at $VELLA" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "resync.sh: needs a display" >&2; exit 2; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
. "$SOURCE/tests/helpers/pulse_server.sh"
pulse_start resync

for run in $(seq "$RUNS"); do
    rm -f "$WORK/log.txt"
    (cd "$WORK" && SDL_AUDIODRIVER=pulseaudio timeout -s INT "$((SECONDS_EACH + 2))" \
        "$VELLA" --data "$SOURCE" --no-dialog --windowed --mode 640x360 >/dev/null 2>&1) || true
    resyncs="$(grep -c 'audio out of sync' "$WORK/log.txt" || true)"
    waits="$(grep -c 'has not started playing' "$WORK/log.txt" || true)"
    echo "run $run: $resyncs resync lines, $waits start-wait lines, load $(cut -d' ' -f1-3 /proc/loadavg)"
done
