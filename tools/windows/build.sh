#!/usr/bin/env bash
# Cross-builds vella.exe and its unit tests for 64-bit Windows in Release into
# build-win64/ (or $VELLA_WIN64_BUILD_DIR), after the libraries it links
# (tools/windows/libraries.sh, cached outside the source tree). Extra
# arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${VELLA_WIN64_BUILD_DIR:-build-win64}"
prefix="$(bash tools/windows/libraries.sh)"
cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/windows/mingw-w64.cmake" \
    -DVELLA_WIN64_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
