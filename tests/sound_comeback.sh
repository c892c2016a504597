#!/usr/bin/env bash
# The sound server killed during a show and started again. The show plays on
# silently with one log line; once the new server is there the music comes
# back through it at the show's time: a stretch of the song recorded after
# the restart lies where the music's start (from the log) puts it.
# Usage: bash sound_comeback.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin sound_comeback "$@"
PROBE="$(dirname "$VELLA")/tools/syncprobe/syncprobe"

TEST_LOGS="$WORK/run/log.txt"
need_display
. "$SOURCE/tests/helpers/pulse_server.sh"
pulse_start vella_test

noise_production "$WORK/prod" 14
mkdir -p "$WORK/run"
cd "$WORK/run"
milliseconds() { echo $(($(date +%s%N) / 1000000)); }
sleep_until_music_at() {
    sleep "$(echo "($music_start + $1 - $(milliseconds)) / 1000" | bc -l | sed 's/^-.*/0/')"
}
launch=$(milliseconds)
SDL_AUDIODRIVER=pulseaudio timeout 60 "$VELLA" --no-dialog --windowed --mode 640x360 --samples 0 \
    --data "$WORK/prod" 2>"$WORK/stderr.txt" &
VELLA_PID=$!
test_track "$VELLA_PID"
wait_for_log_line log.txt "first frame after" 20 "$VELLA_PID"
grep -q "audio output pulseaudio" log.txt || fail "vella did not play through the sound server"
first_frame=$(sed -n 's/.*first frame after \([0-9]*\) ms.*/\1/p' log.txt | head -n 1)
music_start=$((launch + first_frame))

# Three seconds into the music the server dies.
sleep_until_music_at 3000
killed=$(milliseconds)
pulse_kill
wait_for_log_line log.txt "audio output pulseaudio lost" 5 "$VELLA_PID"
noticed=$(milliseconds)

sleep 1
pulse_restart vella_test
restarted=$(milliseconds)
wait_for_log_line log.txt "audio output pulseaudio open again" 10 "$VELLA_PID"
recovered=$(milliseconds)
# Where the recording started is read back from how much has arrived soon
# after: with vella playing, the sink's monitor keeps pace with the clock
# (44100 frames of 4 bytes a second).
record_sink vella_test "$WORK/after.raw"
sleep 0.3
recording_start=$(($(milliseconds) - $(stat -c %s "$WORK/after.raw") * 1000 / 176400))

wait_for_exit "$VELLA_PID" 30 "the show"
[ "$EXIT_STATUS" -eq 0 ] || fail "exit code $EXIT_STATUS"
kill "$RECORDER"
wait_for_exit "$RECORDER" 5 "stopping parec"
[ "$(grep -c "audio output pulseaudio lost" log.txt)" -eq 1 ] || fail "the loss is not told in exactly one line"

# Seconds 9 to 12 of the song, well after the output is back.
ffmpeg -loglevel error -i "$WORK/prod/data/audio/noise.ogg" -ss 9 -t 3 "$WORK/stretch.wav"
result="$("$PROBE" lag "$WORK/stretch.wav" "$WORK/after.raw")" || fail "syncprobe failed"
lag=$(echo "$result" | sed -n 's/.*lag_ms=\([-0-9.]*\).*/\1/p')
correlation=$(echo "$result" | sed -n 's/.*correlation=\([-0-9.]*\).*/\1/p')
expected=$((music_start + 9000 - recording_start))
echo "sound_comeback: loss noticed after $((noticed - killed)) ms; music back $((recovered - restarted)) ms" \
    "after the restart; second 9 at $lag ms in the recording (correlation $correlation), expected $expected ms;" \
    "$(grep -c "audio out of sync" log.txt || true) resynchronisation lines; load $(cut -d' ' -f1-3 /proc/loadavg)"
[ "$(echo "$correlation > 0.5" | bc)" -eq 1 ] || fail "the recording is not the song (correlation $correlation)"
difference=$(echo "$lag - $expected" | bc)
[ "$(echo "$difference < 250 && $difference > -250" | bc)" -eq 1 ] ||
    fail "after the restart the song plays $difference ms away from the show's time"
