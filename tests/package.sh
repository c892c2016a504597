#!/usr/bin/env bash
# The release files. tools/package.sh makes the Debian package and the
# tarball from the Release build; lintian finds no error in the package; its
# control fields and manual page are checked; then the package unpacked with
# dpkg-deb -x into a scratch root, and the unpacked tarball, each capture a
# frame with no --data. The unpacked package starts in a directory it cannot
# write (/proc), so its log goes to $XDG_STATE_HOME and its saves to
# $XDG_DATA_HOME (F5 in developer mode is pressed to see it); the tarball
# starts in a writable one and keeps both local.
# Usage: bash package.sh <path-to-vella> <source-dir>; needs a display and a
# Release build (exits 77, skipped, otherwise).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin package "$@"
BUILD="$(cd "$(dirname "$VELLA")" && pwd)"
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$BUILD/CMakeCache.txt"; then
    echo "package: skipped, $BUILD is not a Release build"
    exit 77
fi

TEST_LOGS="$WORK/state/vella/log.txt"
need_display

VELLA_BUILD_DIR="$BUILD" VELLA_DIST_DIR="$WORK/dist" bash "$SOURCE/tools/package.sh" >"$WORK/package.log" 2>&1 ||
    { cat "$WORK/package.log" >&2; fail "tools/package.sh failed"; }
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")"
deb="$WORK/dist/vella_${version}_amd64.deb"
tarball="$WORK/dist/vella-${version}-linux-x86_64.tar.gz"
[ -s "$deb" ] || fail "no $(basename "$deb")"
[ -s "$tarball" ] || fail "no $(basename "$tarball")"

# Depends come from dpkg-shlibdeps, so the libraries the program links are there.
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libsdl2 libglew libsndfile1 libpng libjpeg libkissfft libc6; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "ffmpeg" ] || fail "Recommends is not ffmpeg"
dpkg-deb -c "$deb" | awk '{print $6}' >"$WORK/contents.txt"
for path in ./usr/games/vella ./usr/share/vella/data/script.txt ./usr/share/man/man6/vella.6.gz \
    ./usr/share/applications/vella.desktop ./usr/share/icons/hicolor/48x48/apps/vella.png \
    ./usr/share/doc/vella/copyright ./usr/share/doc/vella/changelog.gz; do
    grep -qx -- "$path" "$WORK/contents.txt" || fail "the package lacks $path"
done

lintian --fail-on error "$deb" >"$WORK/lintian.txt" 2>&1 || { cat "$WORK/lintian.txt" >&2; fail "lintian found errors"; }
cat "$WORK/lintian.txt"

ROOT="$WORK/root"
dpkg-deb -x "$deb" "$ROOT"
installed="$ROOT/usr/games/vella"
"$installed" --version >"$WORK/version.txt"
grep -q "^vella $version" "$WORK/version.txt" || fail "--version says: $(cat "$WORK/version.txt")"
# The manual page is written from the table --help prints: every option is in both.
gzip -dc "$ROOT/usr/share/man/man6/vella.6.gz" | sed 's/\\-/-/g' >"$WORK/manual.txt"
for option in $("$installed" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "$option" "$WORK/manual.txt" || fail "the manual page lacks $option"
done

keep_display_up

# A frame that is not one flat colour: the production's data was found.
check_frame() {
    [ -s "$1" ] || fail "$2 wrote no frame"
    colours="$(convert "$1" -format '%k' info:)"
    [ "$colours" -gt 1 ] || fail "$2's frame is one flat colour"
}

status=0
(cd /proc && env XDG_STATE_HOME="$WORK/state" XDG_DATA_HOME="$WORK/share" "$installed" --no-dialog \
    --mode 320x180 --capture "$WORK/deb-shots" --at 3000) >"$WORK/deb.out" 2>"$WORK/deb.err" || status=$?
[ "$status" -eq 0 ] || { cat "$WORK/deb.err" >&2; fail "the unpacked package exited with $status"; }
check_frame "$WORK/deb-shots/frame_3000.png" "the unpacked package"
[ "$(grep -c "log is $WORK/state/vella/log.txt" "$WORK/deb.err")" -eq 1 ] ||
    fail "stderr does not say once where the log went: $(cat "$WORK/deb.err")"
grep -q "saves go to $WORK/share/vella/" "$WORK/state/vella/log.txt" || fail "saves do not go to XDG_DATA_HOME"

# Developer mode's F5 in the unpacked package saves to XDG_DATA_HOME, never under its /usr.
(cd /proc && exec env XDG_STATE_HOME="$WORK/state" XDG_DATA_HOME="$WORK/share" "$installed" --developer \
    --no-dialog --windowed --mode 640x360 --no-sound) >/dev/null 2>&1 &
APP=$!
test_track "$APP"
WINDOW=$(wait_for_window '^time = ' 120)
wait_for_log_line "$WORK/state/vella/log.txt" "starting demo now!" 120 "$APP"
xdotool mousemove --window "$WINDOW" 320 180
sleep 0.5  # the pointer's entry gives the window the keyboard
xdotool keydown F5 sleep 0.4 keyup F5
wait_for_log_line "$WORK/state/vella/log.txt" "saved parameters to $WORK/share/vella/script_saved.txt" 20 "$APP"
[ -s "$WORK/share/vella/script_saved.txt" ] || fail "F5 wrote no script_saved.txt"
xdotool key Escape
wait_for_exit "$APP" 20 "Escape"
[ -z "$(find "$ROOT" -name script_saved.txt)" ] || fail "F5 wrote into the unpacked package"

mkdir -p "$WORK/tar" "$WORK/elsewhere"
tar -xzf "$tarball" -C "$WORK/tar"
top="$WORK/tar/vella-${version}-linux-x86_64"
for file in vella data/script.txt README.md vella.nfo vella.6 COPYRIGHT; do
    [ -e "$top/$file" ] || fail "the tarball lacks $file"
done
status=0
(cd "$WORK/elsewhere" && "$top/vella" --no-dialog --mode 320x180 --capture shots --at 3000) \
    >"$WORK/tar.out" 2>"$WORK/tar.err" || status=$?
[ "$status" -eq 0 ] || { cat "$WORK/tar.err" >&2; fail "the unpacked tarball exited with $status"; }
check_frame "$WORK/elsewhere/shots/frame_3000.png" "the unpacked tarball"
grep -q "saves go to data/" "$WORK/elsewhere/log.txt" || fail "the tarball's saves do not stay in its data/"
echo "package: ok"
