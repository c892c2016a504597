#!/usr/bin/env bash
# Runs every kept input of every fuzz target (tests/fuzz/corpus/<target>/)
# through the target's replay program of the normal build, measuring each
# input's time and how far it raises the peak resident memory, and prints per
# target the slowest and the largest inputs and any input under 4 KiB that
# took over 100 ms or raised the peak by over 64 MB.
#
#   tools/fuzz_cost.sh [target...]     (default: every target)
#
# Needs the replay programs of a build with tests (tools/build.sh makes them
# in build/, or $VELLA_BUILD_DIR). Times are wall time: run it on a quiet
# machine and give the load average (uptime) with the figures. Exits non-zero
# when an input is over the limits.
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE_DIR="$(pwd)"
BUILD_DIR="${VELLA_BUILD_DIR:-build}"
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$SOURCE_DIR/$BUILD_DIR" ;; esac
TARGETS=(script obj font spline poem image music commandline)
if [ $# -gt 0 ]; then
    TARGETS=("$@")
fi

status=0
uptime
for target in "${TARGETS[@]}"; do
    replay="$BUILD_DIR/fuzz/${target}_replay"
    if [ ! -x "$replay" ]; then
        echo "no $replay: build with tests first (tools/build.sh)" >&2
        exit 2
    fi
    echo "== $target"
    # The poem target's scripts may name poem files: run where there are none.
    workdir="$(mktemp -d)"
    output="$(cd "$workdir" && "$replay" --cost "$SOURCE_DIR/tests/fuzz/corpus/$target")"
    rm -rf "$workdir"
    echo "$output"
    if ! grep -q "^0 inputs under" <<<"$output"; then
        status=1
    fi
done
exit $status
