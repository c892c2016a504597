#!/usr/bin/env bash
# Writes the web build dist/vella-<version>-web/ and its zip
# dist/vella-<version>-web.zip (into $VELLA_DIST_DIR if set): installs what
# the build needs (tools/setup.sh), builds vella for the web
# (tools/web/build.sh, into build-web/ or $VELLA_WEB_BUILD_DIR) and puts the
# start page index.html, vella.js, vella.wasm, the preloaded data vella.data
# and the title picture in one folder that any static web server can serve.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="$(realpath -m "${VELLA_WEB_BUILD_DIR:-build-web}")"
DIST_DIR="$(realpath -m "${VELLA_DIST_DIR:-dist}")"

bash tools/setup.sh
VELLA_WEB_BUILD_DIR="$BUILD_DIR" bash tools/web/build.sh
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")"
name="vella-${version}-web"
top="$DIST_DIR/$name"
rm -rf "$top"
mkdir -p "$top"
cp "$BUILD_DIR/vella.js" "$BUILD_DIR/vella.wasm" "$BUILD_DIR/vella.data" "$top/"
cp tools/web/index.html data/graphics/dialog/config_top.png "$top/"
cp tools/package/copyright "$top/COPYRIGHT.txt"

bash tools/package/zip_folder.sh "$DIST_DIR" "$name" "$DIST_DIR/$name.zip"
echo "package: $top"
echo "package: $DIST_DIR/$name.zip"
