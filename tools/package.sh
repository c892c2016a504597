#!/usr/bin/env bash
# Installs what the build needs (tools/setup.sh), builds vella in Release
# (reusing build/ or $VELLA_BUILD_DIR) and writes the
# Debian package dist/vella_<version>_amd64.deb and the tarball
# dist/vella-<version>-linux-x86_64.tar.gz (into $VELLA_DIST_DIR if set).
# The tarball is flat: the program, data/, README.md, the release text
# vella.nfo, the manual page and the copyright; it plays from wherever it
# is unpacked.
# With --windows it writes the Windows archive instead
# (tools/windows/package.sh), with --web the web build (tools/web/package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--windows" ]; then
    exec bash tools/windows/package.sh
fi
if [ "${1:-}" = "--web" ]; then
    exec bash tools/web/package.sh
fi
SOURCE="$PWD"
BUILD_DIR="$(realpath -m "${VELLA_BUILD_DIR:-build}")"
DIST_DIR="$(realpath -m "${VELLA_DIST_DIR:-dist}")"

bash tools/setup.sh
VELLA_BUILD_DIR="$BUILD_DIR" bash tools/build.sh
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")"
mkdir -p "$DIST_DIR"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The Debian package: CPack runs the install rules under /usr, strips the
# program and computes Depends with dpkg-shlibdeps.
(cd "$BUILD_DIR" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log") || {
    cat "$work/cpack.log" >&2
    exit 1
}
deb="vella_${version}_amd64.deb"
mv "$work/cpack/$deb" "$DIST_DIR/$deb"

# The tarball, from the same install rules.
cmake --install "$BUILD_DIR" --prefix "$work/usr" --strip >/dev/null
name="vella-${version}-linux-x86_64"
top="$work/tar/$name"
mkdir -p "$top"
cp "$work/usr/games/vella" "$top/vella"
cp -r "$work/usr/share/vella/data" "$top/data"
cp README.md "$BUILD_DIR/tools/package/vella.nfo" "$top/"
cp tools/package/copyright "$top/COPYRIGHT"
gzip -dc "$work/usr/share/man/man6/vella.6.gz" >"$top/vella.6"
# Owner, order and times fixed, so the same build gives the same bytes.
stamp="$(git -C "$SOURCE" log -1 --format=%ct 2>/dev/null || echo 0)"
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" \
    -C "$work/tar" -cf - "$name" | gzip -9n >"$DIST_DIR/$name.tar.gz"

echo "package: $DIST_DIR/$deb"
echo "package: $DIST_DIR/$name.tar.gz"
