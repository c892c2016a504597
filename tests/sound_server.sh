#!/usr/bin/env bash
# Whole-program run through a real sound server: a private PulseAudio with a
# null sink, vella playing a 4 s production to it, parec recording the sink's
# monitor. The recording must be the song (cross-correlation against the
# decoded file), starting where the log says the music started; resync lines
# are counted, not judged (they depend on the machine's load).
# Usage: bash sound_server.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin sound_server "$@"
PROBE="$(dirname "$VELLA")/tools/syncprobe/syncprobe"

TEST_LOGS="$WORK/run/log.txt"
need_display
. "$SOURCE/tests/helpers/pulse_server.sh"
pulse_start vella_test

noise_production "$WORK/prod"
mkdir -p "$WORK/run"
# A null sink with no client yet renders blocks of up to two seconds, so the
# first bytes can come late and in one lump; after that the monitor keeps
# pace with the clock. Where the recording started is read back from how
# much has arrived at a moment once it flows.
record_sink vella_test "$WORK/recording.raw"
sleep 0.3
now=$(date +%s%N)
recorded_bytes=$(stat -c %s "$WORK/recording.raw")
# 44100 frames of 4 bytes a second.
recording_start=$(echo "$now - $recorded_bytes * 1000000000 / 176400" | bc)

cd "$WORK/run"
launch=$(date +%s%N)
status=0
SDL_AUDIODRIVER=pulseaudio timeout 60 "$VELLA" --no-dialog --windowed --mode 640x360 --samples 0 \
    --data "$WORK/prod" 2>"$WORK/stderr.txt" || status=$?
sleep 0.2
kill "$RECORDER"
wait_for_exit "$RECORDER" 5 "stopping parec"
[ "$status" -eq 0 ] || fail "exit code $status"
grep -q "audio output pulseaudio" log.txt || fail "vella did not play through the sound server"

result="$("$PROBE" lag "$WORK/prod/data/audio/noise.ogg" "$WORK/recording.raw")" || fail "syncprobe failed"
lag=$(echo "$result" | sed -n 's/.*lag_ms=\([-0-9.]*\).*/\1/p')
correlation=$(echo "$result" | sed -n 's/.*correlation=\([-0-9.]*\).*/\1/p')
first_frame=$(sed -n 's/.*first frame after \([0-9]*\) ms.*/\1/p' log.txt | head -n 1)
[ -n "$first_frame" ] || fail "no first-frame line"
# The music starts right before the first frame; both clocks are this machine's.
expected=$(echo "($launch - $recording_start) / 1000000 + $first_frame" | bc)
echo "sound_server: song at $lag ms in the recording (correlation $correlation), log says $expected ms"
# A clean recording correlates at 1.0; dropouts of a loaded machine lower
# it, while anything but the song stays near 0.
[ "$(echo "$correlation > 0.5" | bc)" -eq 1 ] || fail "the recording is not the song (correlation $correlation)"
difference=$(echo "$lag - $expected" | bc)
[ "$(echo "$difference < 250 && $difference > -250" | bc)" -eq 1 ] ||
    fail "the song starts $difference ms away from where the log says"
resyncs=$(grep -c "audio out of sync" log.txt || true)
echo "sound_server: $resyncs resynchronisation lines; load $(cut -d' ' -f1-3 /proc/loadavg)"
