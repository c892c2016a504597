#!/usr/bin/env bash
# Writes the Windows archive dist/vella-<version>-win64.zip (into
# $VELLA_DIST_DIR if set): installs what the build needs (tools/setup.sh),
# cross-builds vella.exe (tools/windows/build.sh, into build-win64/ or
# $VELLA_WIN64_BUILD_DIR) and packs one folder, vella-<version>-win64, with
# vella.exe, data/, the release text vella.nfo, README.txt and COPYRIGHT,
# the texts in Windows line ends. vella.exe links every library statically,
# so no DLL comes with it; the archive is checked for that.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="$(realpath -m "${VELLA_WIN64_BUILD_DIR:-build-win64}")"
DIST_DIR="$(realpath -m "${VELLA_DIST_DIR:-dist}")"

bash tools/setup.sh
VELLA_WIN64_BUILD_DIR="$BUILD_DIR" bash tools/windows/build.sh
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")"
name="vella-${version}-win64"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
top="$work/$name"
mkdir -p "$top" "$DIST_DIR"

x86_64-w64-mingw32-strip -o "$top/vella.exe" "$BUILD_DIR/vella.exe"
# Every DLL the program imports must be one that Windows brings.
imports="$(x86_64-w64-mingw32-objdump -p "$top/vella.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)"
for dll in $imports; do
    grep -qx "$dll" tools/windows/system-dlls.txt ||
        { echo "package: vella.exe imports $dll, which Windows does not bring" >&2; exit 1; }
done

# The data as the Linux packages ship it: no saved scripts, temporaries or
# splines of a developer's session.
cp -r data "$top/data"
rm -rf "$top/data/splines" "$top/data/script_saved.txt"
find "$top/data" -name '*.tmp' -delete
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
sed "s/@PROJECT_VERSION@/$version/g" tools/windows/vella.nfo.in >"$work/vella.nfo"
crlf "$work/vella.nfo" "$top/vella.nfo"
crlf README.md "$top/README.txt"
crlf tools/package/copyright "$top/COPYRIGHT.txt"

bash tools/package/zip_folder.sh "$work" "$name" "$DIST_DIR/$name.zip"
echo "package: $DIST_DIR/$name.zip"
