# What the whole-program tests (tests/*.sh) share, sourced first thing:
#   . "$(dirname "$0")/lib.sh"
#   test_begin NAME [VELLA SOURCE]
#                              names the test for its messages, sets $VELLA and
#                              $SOURCE to absolute paths of the program and the
#                              source tree (the arguments ctest passes), makes
#                              $WORK (a fresh temporary folder) and, at exit,
#                              stops the processes handed to test_track (killed
#                              when they do not stop within 2 s) and removes $WORK
#   need_display               fails unless a display is set
#   need_tools TOOL...         fails unless every tool is installed
#   keep_display_up            holds one client on the display for the whole
#                              test: Xvfb resets itself, and refuses
#                              connections meanwhile, when its last client
#                              leaves, which would break the runs after the first
#   production_folder DIR [FOLDER...]
#                              DIR/data with the source's data folders linked in
#                              (fonts graphics shaders meshes unless named)
#   fail MESSAGE               "NAME: MESSAGE" and the end of each file in
#                              $TEST_LOGS (default $WORK/log.txt) on stderr, exit 1
#   test_track PID, test_untrack PID
#                              a background process stopped at exit, or no more
# Every wait has a limit in seconds and polls instead of sleeping blindly:
#   wait_until SECONDS COMMAND...          status 0 once COMMAND succeeds, 1 at the limit
#   wait_for_log_line FILE PATTERN SECONDS [PID]
#                              a line matching PATTERN (grep) in FILE; fails at
#                              the limit, or as soon as PID (when given) ends
#   wait_for_window NAME SECONDS           prints the id of the first window
#                              whose name matches NAME (xdotool); fails at the limit
#   wait_for_exit PID SECONDS WHAT         fails unless PID ends within the
#                              limit; sets EXIT_STATUS to its exit code
#   wait_for_file FILE SECONDS             FILE exists and is not empty; fails at the limit

TEST_NAME="${TEST_NAME:-$(basename "$0" .sh)}"
TEST_PIDS=()
TEST_LOGS=""
WORK=""

# Asked to stop first; killed when it does not within two seconds (a
# program that hangs may ignore the request).
stop_process() {
    kill "$1" 2>/dev/null || return 0
    wait_until 2 process_ended "$1" || kill -9 "$1" 2>/dev/null || true
}

test_cleanup() {
    local pid
    for pid in "${TEST_PIDS[@]}"; do
        stop_process "$pid"
    done
    if [ -n "$WORK" ]; then rm -rf "$WORK"; fi
}

test_begin() {
    TEST_NAME="$1"
    if [ "$#" -ge 3 ]; then
        VELLA="$(realpath "$2")"
        SOURCE="$(realpath "$3")"
    fi
    WORK="$(mktemp -d)"
    TEST_LOGS="$WORK/log.txt"
    trap test_cleanup EXIT
}

fail() {
    echo "$TEST_NAME: $*" >&2
    local file
    for file in $TEST_LOGS; do
        [ -f "$file" ] || continue
        echo "--- $(basename "$file")" >&2
        grep -v "created a timeline entry" "$file" | tail -n 40 >&2 || true
    done
    exit 1
}

need_display() {
    [ -n "${DISPLAY:-}" ] || fail "needs a display (run under xvfb-run)"
}

need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "needs $tool"
    done
}

test_track() {
    TEST_PIDS+=("$1")
}

test_untrack() {
    local kept=() pid
    for pid in "${TEST_PIDS[@]}"; do
        [ "$pid" = "$1" ] || kept+=("$pid")
    done
    TEST_PIDS=("${kept[@]}")
}

wait_until() {
    local deadline=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

log_has_line() {  # log_has_line FILE PATTERN [PID]
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    if [ -n "${3:-}" ] && ! kill -0 "$3" 2>/dev/null; then
        grep -q -- "$2" "$1" 2>/dev/null || fail "the program ended while waiting for '$2'"
    fi
    return 1
}

wait_for_log_line() {
    wait_until "$3" log_has_line "$1" "$2" "${4:-}" || fail "no line '$2' in $(basename "$1") within $3 s"
}

first_window_named() {  # prints the id; status 1 when there is none
    local id
    id="$(xdotool search --name "$1" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && echo "$id"
}

wait_for_window() {
    local id=""
    wait_until "$2" first_window_named "$1" >/dev/null || fail "no window named '$1' within $2 s"
    id="$(first_window_named "$1")" || fail "the window named '$1' went away"
    echo "$id"
}

process_ended() {
    ! kill -0 "$1" 2>/dev/null
}

wait_for_exit() {
    wait_until "$2" process_ended "$1" || fail "$3 did not end the program within $2 s"
    EXIT_STATUS=0
    wait "$1" 2>/dev/null || EXIT_STATUS=$?
    test_untrack "$1"
}

file_has_bytes() {
    [ -s "$1" ]
}

wait_for_file() {
    wait_until "$2" file_has_bytes "$1" || fail "no $(basename "$1") within $2 s"
}

display_answers() {
    xdotool getdisplaygeometry >/dev/null 2>&1
}

# The holder's connection shows as a socket among its open files.
holder_connected() {
    find "/proc/$1/fd" -lname 'socket:*' 2>/dev/null | grep -q .
}

start_display_holder() {
    xdotool search --sync --name "^no window is called this $$\$" >/dev/null 2>&1 &
    DISPLAY_HOLDER=$!
    test_track "$DISPLAY_HOLDER"
}

# A holder that connected while the server was resetting (its last client,
# perhaps our own check, had just left) is refused and ends: start another.
display_held() {
    holder_connected "$DISPLAY_HOLDER" && return 0
    local state
    state="$(awk '{print $3}' "/proc/$DISPLAY_HOLDER/stat" 2>/dev/null)"
    if [ -z "$state" ] || [ "$state" = Z ]; then
        test_untrack "$DISPLAY_HOLDER"
        start_display_holder
    fi
    return 1
}

keep_display_up() {
    wait_until 5 display_answers || fail "the display $DISPLAY does not answer"
    start_display_holder
    wait_until 10 display_held || fail "could not hold the display open"
}

production_folder() {
    local folder="$1"
    shift
    [ "$#" -gt 0 ] || set -- fonts graphics shaders meshes
    mkdir -p "$folder/data"
    local name
    for name in "$@"; do
        ln -s "$SOURCE/data/$name" "$folder/data/$name"
    done
}
