#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (engine code, and the picture and
# music decoders from tools/fuzz/libraries.sh, under AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs one target or all of them.
#
#   tools/fuzz.sh [target|all] [seconds] [extra libFuzzer flags...]
#
# Targets: script obj font spline poem image music commandline track (default all,
# 60 seconds each, one after another). New inputs go to
# build-fuzz/corpus/<target>/, seeded from tests/fuzz/corpus/<target>/, which
# is never written; crashes, leaks, timeouts, inputs over the memory limits and
# slow inputs go to build-fuzz/findings/<target>/. The build directory is
# $VELLA_FUZZ_BUILD_DIR (default build-fuzz); $VELLA_FUZZ_JOBS sets the
# build's parallelism (default 2); $VELLA_FUZZ_TIMEOUT the seconds one input
# may take before it counts as a hang (default 1; libFuzzer measures wall
# time, so replay a timeout found on a busy machine before believing it).
# With VELLA_FUZZ_CLOCK=cpu the seconds are the fuzzer's own CPU time (user +
# system) instead of wall time, so a run on a shared machine does the work of
# the same run on an idle one; libFuzzer is then interrupted (and prints its
# final statistics) when the budget is spent or -runs is reached.
#
# Every target runs with a resident-memory limit of its own (at most 256 MB),
# no single allocation over 64 MB and a one-second time-out; what each limit
# is and why is in tests/fuzz/README.md.
#
# Reproduce one finding:  build-fuzz/fuzz/<target>_fuzz <file>
# Shrink a crash:          build-fuzz/fuzz/<target>_fuzz -minimize_crash=1 -runs=10000 <file>
# Shrink the seed corpus:  build-fuzz/fuzz/<target>_fuzz -merge=1 <new dir> tests/fuzz/corpus/<target>
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE_DIR="$(pwd)"

TARGETS=(script obj font spline poem image music commandline track)
WHICH="${1:-all}"
SECONDS_EACH="${2:-60}"
shift $(( $# > 2 ? 2 : $# ))
BUILD_DIR="${VELLA_FUZZ_BUILD_DIR:-build-fuzz}"
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$SOURCE_DIR/$BUILD_DIR" ;; esac

if [ "$WHICH" = all ]; then
    SELECTED=("${TARGETS[@]}")
elif [[ " ${TARGETS[*]} " == *" $WHICH "* ]]; then
    SELECTED=("$WHICH")
else
    echo "unknown fuzz target '$WHICH' (one of: ${TARGETS[*]} all)" >&2
    exit 2
fi

# The picture and music decoders, instrumented like the engine code and
# cached outside the tree (built once per Debian source version).
libraries="$(bash tools/fuzz/libraries.sh)"
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLA_BUILD_FUZZ=ON -DVELLA_FUZZ_LIBRARIES="$libraries" -DVELLA_BUILD_TESTS=OFF -DVELLA_BUILD_BENCH=OFF >/dev/null
for target in "${SELECTED[@]}"; do
    cmake --build "$BUILD_DIR" --parallel "${VELLA_FUZZ_JOBS:-2}" --target "${target}_fuzz"
done

# A small quarantine and no filling of fresh allocations: the targets allocate
# and free per input, and the defaults spend a third of the time in page
# faults. Use-after-free is still caught within the last 16 MiB freed.
# No allocation stacks either: recording one per malloc cost the script
# target 40 % of its time. A finding run on its own, as shown at the top,
# gets ASan's defaults and with them the stacks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16:max_malloc_fill_size=0:malloc_context_size=0}"

# Runs one fuzzer in the background and interrupts it once its CPU time
# reaches the budget; returns the fuzzer's status, an interrupt counting as 0.
run_on_cpu_budget() {
    local budget_ticks=$(( SECONDS_EACH * $(getconf CLK_TCK) )) pid used rc
    "$@" -max_total_time=0 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        sleep 2
        used=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)
        if [ "$used" -ge "$budget_ticks" ]; then
            kill -INT "$pid" 2>/dev/null || true
            break
        fi
    done
    rc=0
    wait "$pid" || rc=$?
    # libFuzzer exits with 72 when interrupted.
    [ "$rc" -eq 72 ] && rc=0
    return "$rc"
}

run_fuzzer() {
    if [ "${VELLA_FUZZ_CLOCK:-wall}" = cpu ]; then
        run_on_cpu_budget "$@"
    else
        "$@" -max_total_time="$SECONDS_EACH"
    fi
}

status=0
for target in "${SELECTED[@]}"; do
    corpus="$BUILD_DIR/corpus/$target"
    findings="$BUILD_DIR/findings/$target"
    mkdir -p "$corpus" "$findings"
    # The poem target's script may name poem files; run where there are none.
    workdir="$(mktemp -d)"
    # Scripts and poems grow slow to read as mutations lengthen them; 4 KiB
    # holds any block (the production script is kept as blocks of 1-2 KiB).
    # A picture may decode to 8192 times its file and a song to 512 frames a
    # byte: under 8 KiB keeps both below the 64 MiB allocation limit.
    case "$target" in
        script | poem) max_len=4096 ;;
        image | music) max_len=8000 ;;
        *) max_len=65536 ;;
    esac
    # Resident memory each target may reach (ASan's shadow and quarantine and
    # libFuzzer's corpus included): see tests/fuzz/README.md.
    case "$target" in
        commandline | font | obj | spline | track) rss_mb=192 ;;
        *) rss_mb=256 ;;
    esac
    echo "== $target: ${SECONDS_EACH}s (${VELLA_FUZZ_CLOCK:-wall} clock), rss limit ${rss_mb} MB"
    if ! (cd "$workdir" && run_fuzzer "$BUILD_DIR/fuzz/${target}_fuzz" "$corpus" "$SOURCE_DIR/tests/fuzz/corpus/$target" \
            -max_len="$max_len" -rss_limit_mb="$rss_mb" -malloc_limit_mb=64 \
            -timeout="${VELLA_FUZZ_TIMEOUT:-1}" -report_slow_units=1 -print_final_stats=1 \
            -artifact_prefix="$findings/" "$@"); then
        status=1
    fi
    rm -rf "$workdir"
done
exit $status
