#!/usr/bin/env bash
# The Windows archive under Wine, on the same virtual X server and software
# OpenGL as the Linux tests. In order: the cross-built unit tests pass;
# vella.exe --version names the same version and commit as the Linux build;
# frames captured at fixed times across the production, plain and with Neon
# lights, match the Linux build's frames (identical, or PSNR >= 45 dB); the
# music played through Wine's PulseAudio driver into a private null sink is
# the song (cross-correlation, as tests/sound_server.sh); Escape ends a long
# run (the time is reported; over five seconds counts as a hang); and
# nothing is written outside the unpacked folder during a run (the Wine
# prefix's user folders, the starting directory).
# Usage: bash wine.sh <archive.zip> <linux-build-dir> <win64-build-dir> <source-dir>;
# needs a display. VELLA_WINE_TIMES overrides the capture times (ms).
set -euo pipefail
TEST_NAME=windows
. "$(dirname "$0")/../lib.sh"
test_begin windows
ARCHIVE="$(realpath "$1")"
LINUX_BUILD="$(realpath "$2")"
WIN_BUILD="$(realpath "$3")"
SOURCE="$(realpath "$4")"
VELLA="$LINUX_BUILD/vella"
TIMES="${VELLA_WINE_TIMES:-3000,40000,80000,120000,160000}"
need_display
need_tools wine unzip compare parec
keep_display_up

export WINEPREFIX="$WORK/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
started=$SECONDS
wineboot --init >"$WORK/wineboot.log" 2>&1 || { cat "$WORK/wineboot.log" >&2; fail "wineboot failed"; }
echo "windows: Wine prefix ready in $((SECONDS - started)) s"
# The virtual X server has no window manager, and Wine waits two seconds for
# one to confirm every window it hides unless its windows are unmanaged.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$WORK/wineboot.log" 2>&1

# --- The unit tests.
# Windows has no "no display" to start without.
(cd "$WIN_BUILD/tests/windows" && timeout 600 wine ./vella_tests.exe --gtest_brief=1 \
    --gtest_filter=-GLWindowCreation.WithoutDisplayFailsWithLogLineAndNoBox) >"$WORK/unit.log" 2>&1 ||
    { tail -n 60 "$WORK/unit.log" >&2; fail "unit tests under Wine failed"; }
grep -E "PASSED|tests? ran" "$WORK/unit.log" | tail -n 2 | sed 's/^/windows: unit tests: /'

# --- The archive, unpacked as a viewer would, into a folder whose name has a
# blank and letters outside ASCII (the program's paths are UTF-8 inside and
# wide at the Windows interfaces).
UNPACKED="$WORK/Demot ja ääkköset"
mkdir -p "$UNPACKED" "$WORK/start" "$WORK/linux-start"
unzip -q "$ARCHIVE" -d "$UNPACKED"
EXE="$(find "$UNPACKED" -maxdepth 2 -name vella.exe | head -n 1)"
[ -n "$EXE" ] || fail "no vella.exe in the archive"
FOLDER="$(dirname "$EXE")"
for file in data/script.txt vella.nfo README.txt; do
    [ -f "$FOLDER/$file" ] || fail "the archive lacks $file"
done
grep -q $'\r$' "$FOLDER/README.txt" || fail "README.txt does not have Windows line ends"
[ -z "$(find "$FOLDER" -maxdepth 1 -iname '*.dll')" ] || fail "the archive carries DLLs though vella.exe links statically"

# --- --version, the same as the Linux build's.
windows_version="$(cd "$WORK/start" && wine "$EXE" --version 2>/dev/null | tr -d '\r')"
linux_version="$("$VELLA" --version)"
[ "$windows_version" = "$linux_version" ] ||
    fail "vella.exe --version says '$windows_version', the Linux build '$linux_version'"
echo "windows: --version: $windows_version"

# Files in the places a run could write to besides the unpacked folder.
snapshot() {
    find "$WINEPREFIX/drive_c/users" "$WINEPREFIX/drive_c/windows/temp" "$WORK/start" \
        -newer "$WORK/marker" -type f 2>/dev/null | sort
}

# --- Frames against the Linux build's, plain and with Neon lights.
TEST_LOGS="$FOLDER/log.txt"
touch "$WORK/marker"
mkdir -p "$WORK/shots"
# Wine offers no pixel format with 8 samples (the default falls back to 2),
# so both builds draw with 4.
for look in plain neon; do
    flags=(--samples 4)
    [ "$look" = neon ] && flags+=(--neon)
    # The Linux build writes its log.txt where it starts, so not in start/.
    (cd "$WORK/linux-start" && timeout 1500 "$VELLA" --no-dialog --capture "$WORK/linux-$look" --at "$TIMES" \
        --mode 640x360 --data "$SOURCE" "${flags[@]}" >/dev/null 2>&1) || fail "the Linux capture ($look) failed"
    started=$SECONDS
    (cd "$WORK/start" && timeout 1500 wine "$EXE" --no-dialog --capture "Z:$WORK/shots/$look" --at "$TIMES" \
        --mode 640x360 "${flags[@]}" >/dev/null 2>&1) || fail "the capture under Wine ($look) failed"
    echo "windows: $look frames under Wine in $((SECONDS - started)) s"
    for time in ${TIMES//,/ }; do
        frame="frame_$time.png"
        [ -s "$WORK/shots/$look/$frame" ] || fail "no $look $frame from vella.exe"
        if cmp -s "$WORK/linux-$look/$frame" "$WORK/shots/$look/$frame"; then
            echo "windows: $look $time ms: identical"
            continue
        fi
        psnr="$(compare -metric PSNR "$WORK/linux-$look/$frame" "$WORK/shots/$look/$frame" null: 2>&1 || true)"
        psnr="${psnr%% *}"
        echo "windows: $look $time ms: PSNR $psnr dB"
        [ "$psnr" = inf ] || [ "$(echo "$psnr >= 45" | bc)" -eq 1 ] ||
            fail "$look frame at $time ms differs from the Linux build's (PSNR $psnr dB)"
    done
done
rm -rf "$WORK/shots"

# --- The music through Wine's PulseAudio driver.
. "$SOURCE/tests/helpers/pulse_server.sh"
pulse_start vella_wine
noise_production "$WORK/song"
record_sink vella_wine "$WORK/recording.raw"
status=0
(cd "$WORK/start" && timeout 120 wine "$EXE" --no-dialog --windowed --mode 640x360 --samples 0 \
    --data "Z:$WORK/song" >/dev/null 2>&1) || status=$?
sleep 0.3
kill "$RECORDER"
wait_for_exit "$RECORDER" 5 "stopping parec"
[ "$status" -eq 0 ] || fail "the sound run under Wine ended with $status"
grep -q "audio output" "$FOLDER/log.txt" || fail "vella.exe opened no audio output"
grep "audio output" "$FOLDER/log.txt" | sed 's/^.*     /windows: /'
result="$("$LINUX_BUILD/tools/syncprobe/syncprobe" lag "$WORK/song/data/audio/noise.ogg" "$WORK/recording.raw")" ||
    fail "syncprobe failed"
correlation=$(echo "$result" | sed -n 's/.*correlation=\([-0-9.]*\).*/\1/p')
echo "windows: the song under Wine: $result"
[ "$(echo "$correlation > 0.5" | bc)" -eq 1 ] || fail "the recording is not the song (correlation $correlation)"
pulse_stop

# --- Escape ends a long run within a second.
(cd "$WORK/start" && exec wine "$EXE" --no-dialog --windowed --mode 640x360 --samples 0 >/dev/null 2>&1) &
PID=$!
test_track "$PID"
wait_for_log_line "$FOLDER/log.txt" "starting demo now!" 120 "$PID"
window=$(wait_for_window '^vella$' 10)
xdotool mousemove --window "$window" 100 100 2>/dev/null || true
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null || true
pressed=$(date +%s%N)
xdotool key Escape
wait_for_exit "$PID" 10 "Escape"
elapsed_ms=$((($(date +%s%N) - pressed) / 1000000))
[ "$EXIT_STATUS" -eq 0 ] || fail "exit code $EXIT_STATUS after Escape"
grep -q "demo quitting.." "$FOLDER/log.txt" || fail "no teardown after Escape"
# The figure is reported; the limit only tells a run that ends from one that
# hangs on a busy machine.
echo "windows: Escape ended the run after $elapsed_ms ms"
[ "$elapsed_ms" -le 5000 ] || fail "Escape took $elapsed_ms ms to end the run"

# --- Nothing written outside the unpacked folder.
written="$(snapshot)"
[ -z "$written" ] || fail "written outside the unpacked folder: $written"
echo "windows: ok"
