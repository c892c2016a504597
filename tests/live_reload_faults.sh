#!/usr/bin/env bash
# Live reload against half-written files and a stream of saves, in developer
# mode while the demo plays:
#  - the script caught empty or cut inside a block, and a spline file cut
#    short, are not taken (one line each), a shader cut short keeps its
#    program; the complete file, saved a moment later, is taken;
#  - 1,000 saves in about 60 s, the script, a shader and a spline in turn,
#    some in place and some by renaming a new file: the program keeps
#    running, its resident memory stays flat, and the last version of each
#    is the one in use (the script's parameter by F5's saved copy, the
#    spline by the editor's save, the shader by its compiler's message).
# Usage: bash live_reload_faults.sh <path-to-vella> <source-dir>; needs a display.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/helpers/spline_editor.sh"
test_begin live_reload_faults "$@"

need_display
need_tools xdotool
cp -r "$SOURCE/data" "$WORK/"
cd "$WORK"
SCRIPT=data/script.txt
SHADER=data/shaders/font.fs
SPLINE=data/splines/testispline.txt
cp "$SCRIPT" script.orig
cp "$SHADER" font.orig
mkdir -p data/splines

wait_for() {  # wait_for PATTERN SECONDS: a line of vella's log.txt
    wait_for_log_line log.txt "$1" "$2" "$APP"
}
count() { grep -c -- "$1" log.txt || true; }
has_count() { [ "$(count "$1")" -ge "$2" ]; }
wait_for_count() {  # wait_for_count PATTERN N SECONDS
    wait_until "$3" has_count "$1" "$2" || fail "fewer than $2 lines '$1' within $3 s"
}
resident_kb() { sed -n 's/^VmRSS:\s*\([0-9]*\) kB/\1/p' "/proc/$APP/status"; }
script_version() {  # the script with a parameter telling its version
    cat script.orig
    printf 'namespace stream\n{\n    float version = %s\n}\n' "$1"
}
spline_version() {  # two points, the second one's value telling the version
    printf 'name = testispline\npoints = 2\ntype = 1\nstiffness = 0\ntension = 0\nbias = 0\n'
    printf 'controlpoint 0 = 0 0 false -1\ncontrolpoint 1 = 12000 %s false -1\n' "$1"
}
spline_version 0.5 >"$SPLINE"

"$VELLA" --developer --no-dialog --windowed --mode 1280x720 --no-sound --data "$WORK" >/dev/null 2>&1 &
APP=$!
test_track "$APP"
WINDOW=$(wait_for_window '^time = ' 120)
wait_for "starting demo now!" 80
grep -q "watching data/ for changes" log.txt || fail "developer mode does not watch data/"
# The spline editor's spline is the one in use.
open_spline_editor
# The demo loops over 1 s to 6 s (F6, F7), so the memory it takes settles
# while it plays: a new scene later on would take more.
caption_time() { xdotool getwindowname "$WINDOW" | sed -n 's/^time = \([0-9]*\).*/\1/p'; }
time_past() { [ "$(caption_time)" -ge "$1" ] 2>/dev/null; }
wait_until 30 time_past 1000 || fail "the demo time did not reach 1 s"
xdotool keydown F6 sleep 0.2 keyup F6
wait_until 30 time_past 6000 || fail "the demo time did not reach 6 s"
xdotool keydown F7 sleep 0.2 keyup F7
wait_for "loop end at" 10

# Half-written files, completed 0.3 s later.
half=$(($(stat -c %s script.orig) / 2))
taken=$(count "loading script")
for cut in "empty" "half"; do
    if [ "$cut" = empty ]; then : >"$SCRIPT"; else head -c "$half" script.orig >"$SCRIPT"; fi
    wait_for_count "script $SCRIPT not taken" "$([ "$cut" = empty ] && echo 1 || echo 2)" 10
    sleep 0.3
    script_version 1 >"$SCRIPT"
    taken=$((taken + 2))
    wait_for_count "loading script" "$taken" 10
done
[ "$(count "not taken")" = 2 ] || fail "a complete script was not taken"
spline_version 0.25 | head -n 7 >"$SPLINE"
wait_for "spline file testispline not taken" 10
sleep 0.3
spline_version 0.25 >"$SPLINE"
wait_for_count "loadspline file $SPLINE" 2 10
[ "$(count "spline file testispline not taken")" = 1 ] || fail "the complete spline file was not taken"
# A shader cut short does not build and keeps its program; once complete it
# builds again and its message goes.
head -c "$(($(stat -c %s font.orig) / 2))" font.orig >"$SHADER"
wait_for "shader font failed to build, keeping the last good version" 10
errors=$(count "shader font failed to build")
sleep 0.3
cp font.orig "$SHADER"
wait_for_count "reloading shaders" 2 10
sleep 0.5
[ "$(count "shader font failed to build")" = "$errors" ] || fail "the complete shader does not build"

# The stream: every third save is the script, the shader or the spline; odd
# saves write in place, even ones rename a new file over the old.
save() {  # save FILE: standard input into FILE
    if [ $((saves % 2)) = 1 ]; then
        cat >"$1"
    else
        cat >"$(dirname "$1")/.saving" && mv "$(dirname "$1")/.saving" "$1"
    fi
}
first=$(resident_kb)
started=$(date +%s%N)
saves=0
while [ "$saves" -lt 1000 ]; do
    saves=$((saves + 1))
    case $((saves % 3)) in
    0) script_version "$saves" | save "$SCRIPT" ;;
    1) { cat font.orig; echo "// save $saves"; } | save "$SHADER" ;;
    2) spline_version "0.$saves" | save "$SPLINE" ;;
    esac
    # About 60 ms a save, whatever writing it took.
    next=$((started + saves * 60000000))
    now=$(date +%s%N)
    [ "$now" -ge "$next" ] || sleep "$(echo "($next - $now) / 1000000000" | bc -l)"
    kill -0 "$APP" 2>/dev/null || fail "vella ended during the stream, at save $saves"
    # Measured from the 100th save on, once the first loop rounds are over.
    [ "$saves" != 100 ] || before=$(resident_kb)
done
seconds=$(echo "($(date +%s%N) - $started) / 1000000000" | bc -l)
sleep 1
after=$(resident_kb)
# The last shader version does not build: its message names it.
{ cat font.orig; echo "#error last save"; } >"$SHADER"
wait_for "font.fs.*last save" 10
# The script's last version (save 999) by F5's copy of the parameters.
xdotool keydown F5 sleep 0.2 keyup F5
wait_for "saved parameters to" 10
grep -A3 "^namespace stream" data/script_saved.txt | grep -q "version = 999$" ||
    fail "the script in use is not the last saved: $(grep -A3 "^namespace stream" data/script_saved.txt)"
# The spline's last version (save 998) by the editor's own save.
click_save_spline
wait_for "savespline file" 10
grep -q "^controlpoint 1 = 12000 0.998 " "$SPLINE" || fail "the spline in use is not the last saved: $(cat "$SPLINE")"
[ "$(grep -c "^controlpoint" "$SPLINE")" = 2 ] || fail "the spline in use has gathered points: $(cat "$SPLINE")"
xdotool key Escape
wait_for_exit "$APP" 20 "Escape"
[ "$EXIT_STATUS" = 0 ] || fail "exit code $EXIT_STATUS"
echo "live_reload_faults: 1000 saves in $(printf %.1f "$seconds") s, $(count "reloading") reloads," \
    "$(count "loop: back to") loop rounds; resident memory $((first / 1024)) MB at the first save," \
    "$((before / 1024)) MB at the 100th, $((after / 1024)) MB after the last; load $(cut -d' ' -f1-3 /proc/loadavg)"
# AddressSanitizer's quarantine holds on to freed memory: no bound under it.
if [ -z "${ASAN_OPTIONS:-}" ]; then
    [ "$after" -lt $((before + 10 * 1024)) ] || fail "resident memory grew from $before kB to $after kB"
fi
