# A private PulseAudio server for one test, sourced by test scripts:
#   . "$(dirname "$0")/helpers/pulse_server.sh"
#   pulse_start NAME     starts it with a null sink NAME (the default sink),
#                        exports XDG_RUNTIME_DIR and PULSE_SERVER for the
#                        programs the test runs, and stops it on exit
#   pulse_stop           stops it now (also run at exit, pass or fail)
#   pulse_kill           kills the server at once (SIGKILL), as a crash does;
#                        its folder stays for pulse_restart
#   pulse_restart NAME   a new server in the same folder with the sink NAME
#   noise_production DIR [SECONDS]
#                        a production folder (tests/lib.sh's production_folder)
#                        whose script plays data/audio/noise.ogg, SECONDS
#                        (default 5) of pink noise, until a second before its
#                        end: noise correlates with itself at one lag only
#   record_sink NAME FILE
#                        records the sink's monitor (44.1 kHz, 16-bit stereo)
#                        into FILE until stopped; RECORDER is parec's process
#                        id, tracked by the test; fails when nothing arrives
#                        within 10 s
# The server has its own runtime folder, so it never meets a system-wide or
# another test's server, and is stopped by its own process id.

PULSE_DIR=""
PULSE_PID=""

pulse_stop() {
    if [ -n "$PULSE_PID" ]; then
        kill "$PULSE_PID" 2>/dev/null || true
        for _ in $(seq 1 50); do
            kill -0 "$PULSE_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$PULSE_PID" 2>/dev/null || true
        PULSE_PID=""
    fi
    if [ -n "$PULSE_DIR" ]; then
        rm -rf "$PULSE_DIR"
        PULSE_DIR=""
    fi
}

pulse_start() {
    local sink="$1"
    command -v pulseaudio >/dev/null || { echo "pulse_start: pulseaudio is not installed" >&2; return 1; }
    PULSE_DIR="$(mktemp -d)"
    chmod 700 "$PULSE_DIR"
    export XDG_RUNTIME_DIR="$PULSE_DIR"
    # Stopped at exit, before whatever the test itself clears up then.
    local previous
    previous="$(trap -p EXIT | sed -E "s/^trap -- '(.*)' EXIT\$/\1/")"
    trap "pulse_stop; $previous" EXIT
    export PULSE_SERVER="unix:$PULSE_DIR/pulse/native"
    pulse_launch "$sink"
}

pulse_kill() {
    kill -9 "$PULSE_PID" 2>/dev/null || true
    wait "$PULSE_PID" 2>/dev/null || true
    PULSE_PID=""
}

pulse_restart() {
    pulse_kill
    pulse_launch "$1"
}

pulse_launch() {
    local sink="$1"
    # In the foreground of a background job, so the test holds its process id.
    HOME="$PULSE_DIR" pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit \
        --use-pid-file=no --log-target=stderr --log-level=error \
        --load="module-null-sink sink_name=$sink" \
        --load="module-native-protocol-unix" 2>>"$PULSE_DIR/server.log" &
    PULSE_PID=$!
    for _ in $(seq 1 100); do
        if pactl info >/dev/null 2>&1; then
            pactl set-default-sink "$sink"
            return 0
        fi
        kill -0 "$PULSE_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "pulse_start: the sound server did not come up" >&2
    cat "$PULSE_DIR/server.log" >&2 || true
    return 1
}

noise_production() {
    local folder="$1" seconds="${2:-5}"
    production_folder "$folder"
    mkdir -p "$folder/data/audio"
    ffmpeg -loglevel error -f lavfi -i "anoisesrc=duration=$seconds:color=pink:amplitude=0.5:seed=7" -ac 2 -ar 44100 \
        -c:a libvorbis "$folder/data/audio/noise.ogg"
    cat >"$folder/data/script.txt" <<SCRIPT
democonfig
{
    developermode = false
    sound = true
    song = noise.ogg
    endtime = $((seconds * 1000 - 1000))
}
timeline
{
}
SCRIPT
}

record_sink() {
    parec -d "$1.monitor" --format=s16le --rate=44100 --channels=2 --latency-msec=5 >"$2" &
    RECORDER=$!
    test_track "$RECORDER"
    wait_until 10 file_has_bytes "$2" || fail "parec records nothing in 10 s"
}
