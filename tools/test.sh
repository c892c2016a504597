#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, checks that no include points
# up the folder layers and that clang-format leaves the code as it is, builds
# vella and its tests and runs the whole suite
# under a virtual X server of its own. Then builds everything again with
# AddressSanitizer and UndefinedBehaviorSanitizer (in build-sanitize/, or
# $VELLA_SANITIZE_BUILD_DIR) and runs under them the unit tests, the OpenGL
# tests, the whole-program tests, the kept fuzz inputs and twenty seconds of
# the production; then the music tests once more under ThreadSanitizer (in
# build-tsan/, or $VELLA_TSAN_BUILD_DIR). Any report fails the run.
# Between the two, the Windows stage: the Windows archive cross-built
# (tools/package.sh --windows, the libraries cached in ~/.cache/vella-win64)
# and tested under Wine (tests/windows/wine.sh). VELLA_SKIP_WINDOWS=1 leaves
# the Windows stage out, VELLA_SKIP_SANITIZE=1 the sanitizer stage.
# After the Windows stage, the web stage: the web build (tools/package.sh
# --web, the libraries cached in ~/.cache/vella-web) in headless Chromium
# (tests/web/browser.sh); VELLA_SKIP_WEB=1 leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
bash tools/setup.sh
# An include that points up the folder layers fails before anything is built.
python3 tools/check_layers.py
# So does code that clang-format would change.
bash tools/check_format.sh
bash tools/build.sh
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build --output-on-failure --no-tests=error --timeout 600

if [ "${VELLA_SKIP_WINDOWS:-0}" != "1" ]; then
    started=$SECONDS
    VELLA_DIST_DIR="$ROOT/build-win64/dist" bash tools/package.sh --windows
    version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-win64/CMakeCache.txt)"
    xvfb-run -a -s "-screen 0 1920x1080x24" \
        bash tests/windows/wine.sh "build-win64/dist/vella-$version-win64.zip" build build-win64 .
    echo "windows: cross-build and Wine tests passed ($((SECONDS - started)) s)"
fi

if [ "${VELLA_SKIP_WEB:-0}" != "1" ]; then
    started=$SECONDS
    VELLA_DIST_DIR="$ROOT/build-web/dist" bash tools/package.sh --web
    version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)"
    xvfb-run -a -s "-screen 0 1920x1080x24" \
        bash tests/web/browser.sh "build-web/dist/vella-$version-web" build .
    echo "web: build and browser tests passed ($((SECONDS - started)) s)"
fi

if [ "${VELLA_SKIP_SANITIZE:-0}" = "1" ]; then
    exit 0
fi

SAN_DIR="${VELLA_SANITIZE_BUILD_DIR:-build-sanitize}"
TSAN_DIR="${VELLA_TSAN_BUILD_DIR:-build-tsan}"
started=$SECONDS
# -O1 keeps the instrumented build quick to compile and still fast to run.
cmake -S . -B "$SAN_DIR" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DVELLA_SANITIZE=ON -DVELLA_BUILD_BENCH=OFF >/dev/null
cmake --build "$SAN_DIR" --parallel "$(nproc)"

# Any report ends the program with a failure status; leaks inside the
# system's graphics and windowing libraries are suppressed by library.
# No __tls_get_addr interception: GCC 12's runtime takes a dynamic TLS block
# whose address happens to lie 16 bytes into a page for an old glibc's block
# header, reads a bogus range from it and its leak check dies scanning that
# ("Tracer caught signal 11"), depending only on where memory landed. Thread-
# local data of dlopen'ed libraries is then not scanned for pointers.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_init_order=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

echo "sanitizer: unit tests"
(cd "$SAN_DIR/tests" && ./vella_tests --gtest_brief=1)

echo "sanitizer: OpenGL tests"
(cd "$SAN_DIR/tests" && xvfb-run -a -s "-screen 0 1920x1080x24" ./vella_gl_tests --gtest_brief=1)

# The whole-program tests (tests/*.sh, the glow picture check) and the kept
# fuzz inputs: every ctest name in lower case, i.e. none of the unit test
# cases above. Left out: the package test, which builds its own release, and
# the A/V benchmark's bound, which times a benchmark program, not vella.
echo "sanitizer: whole-program tests and the kept fuzz inputs"
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$SAN_DIR" --output-on-failure --no-tests=error --timeout 900 \
    -R '^[a-z0-9_]+$' -E '^(package|av_sync)$'

echo "sanitizer: twenty seconds of the production, every frame drawn"
SAN_PATH="$(cd "$SAN_DIR" && pwd)"
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
# Started in the temporary directory so its log.txt lands there; the data
# is found next to the executable's directory.
(cd "$shots" && xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$SAN_PATH/vella" --no-dialog --mode 640x360 --capture "$shots" --at 20000 --play-through)
if [ ! -s "$shots/frame_20000.png" ]; then
    echo "sanitizer: the production run wrote no frame at 20 s" >&2
    exit 1
fi
echo "sanitizer: clean ($((SECONDS - started)) s)"

# ThreadSanitizer over the music: the decoder thread, the audio callback and
# the calls of the frame loop (play, pause, seek, switching songs, teardown).
started=$SECONDS
cmake -S . -B "$TSAN_DIR" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DVELLA_SANITIZE_THREAD=ON -DVELLA_BUILD_BENCH=OFF >/dev/null
cmake --build "$TSAN_DIR" --parallel "$(nproc)" --target vella_audio_tests
echo "sanitizer: music tests under ThreadSanitizer"
(cd "$TSAN_DIR/tests" && \
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    ./vella_audio_tests --gtest_brief=1)
echo "sanitizer: threads clean ($((SECONDS - started)) s)"
