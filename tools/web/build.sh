#!/usr/bin/env bash
# Builds vella for the web in Release into build-web/ (or $VELLA_WEB_BUILD_DIR)
# with Debian's emscripten, after the libraries it links
# (tools/web/libraries.sh, cached outside the source tree). Extra arguments
# go to CMake.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${VELLA_WEB_BUILD_DIR:-build-web}"
prefix="$(bash tools/web/libraries.sh)"
# emcc's optimising steps need Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" \
    -DVELLA_WEB_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$BUILD_DIR" --parallel "${VELLA_WEB_JOBS:-$(nproc)}"
