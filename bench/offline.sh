#!/usr/bin/env bash
# Offline speed in one run: the wall time of a capture early (0.1 s) and late
# (200 s) in the production, each start-up plus one frame, and the frames
# per second of `--render` for a span from 0 and a span from 150 s, start-up
# included, with the per-frame breakdown vella logs (drawing, reading back,
# handing over, the writing thread). Every run is a fresh process with Neon
# lights at 60 fps; the load average is printed before and after. With
# --against, another build (e.g. main's, built in a folder of its own) runs
# every measurement right after this one, so both see the same machine.
#
# usage: bench/offline.sh [options] [path-to-vella]
#   --modes WxH[,WxH]  picture sizes (default 1280x720; e.g. 1280x720,3840x2160)
#   --against VELLA    a second build measured side by side
#   --quality PRESET   the --render preset (builds without --quality use their own)
#   --renders-only     no captures
#   --span S           seconds per render span (default 10)
#   --whole            also render the whole production (the 1280x720 target)
#   --plain            without Neon lights
#   --jobs N|auto      also every render of this build in pieces by vella
#                      --jobs, with its speed-up over one process (target at
#                      1920x1080 on 8 or more cores: at least 2x; 3840x2160
#                      with --whole: within the production's 212 s)
# Starts a virtual X server when there is no display. Needs ffmpeg.
set -euo pipefail
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
ARGS=("$@")
MODES=1280x720
SPAN=10
WHOLE=0
NEON=(--neon)
VELLA=
AGAINST=
QUALITY=
CAPTURES=1
JOBS=
while [ $# -gt 0 ]; do
    case "$1" in
        --modes) MODES="$2"; shift 2 ;;
        --span) SPAN="$2"; shift 2 ;;
        --whole) WHOLE=1; shift ;;
        --plain) NEON=(); shift ;;
        --against) AGAINST="$2"; shift 2 ;;
        --quality) QUALITY="$2"; shift 2 ;;
        --renders-only) CAPTURES=0; shift ;;
        --jobs) JOBS="$2"; shift 2 ;;
        -h|--help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
        -*) echo "offline.sh: unknown option $1" >&2; exit 2 ;;
        *) VELLA="$1"; shift ;;
    esac
done
VELLA="$(realpath "${VELLA:-$SOURCE/build/vella}")"
[ -x "$VELLA" ] || { echo "offline.sh: no program at $VELLA" >&2; exit 2; }
BUILDS=("$VELLA")
if [ -n "$AGAINST" ]; then
    AGAINST="$(realpath "$AGAINST")"
    [ -x "$AGAINST" ] || { echo "offline.sh: no program at $AGAINST" >&2; exit 2; }
    BUILDS+=("$AGAINST")
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "${ARGS[@]}"
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
load() { cut -d' ' -f1-3 /proc/loadavg; }
now() { date +%s.%N; }

# run BUILD NAME ARGS...: one process of BUILD (an index into BUILDS) in a
# fresh directory; prints its wall time in seconds. Its log stays in
# $WORK/NAME/log.txt.
run() {
    local program="${BUILDS[$1]}" name="$2"
    shift 2
    mkdir -p "$WORK/$name"
    local start end
    start=$(now)
    ( cd "$WORK/$name" && "$program" --no-dialog "${NEON[@]}" --data "$SOURCE" "$@" >out.txt 2>&1 ) ||
        { echo "offline.sh: vella $* failed:" >&2; cat "$WORK/$name/out.txt" >&2; exit 1; }
    end=$(now)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}

# The "per frame ..." part of a render's timing line in its log.
breakdown() {
    sed -n 's/.*render: per frame \(.*\); .* s in all.*/\1/p' "$WORK/$1/log.txt" | tail -n 1
}

# in_pieces MODE: this build's renders above again with --jobs, against
# their walls.
declare -A WALLS
in_pieces() {
    local mode="$1" name wall frames span from
    for name in "${!WALLS[@]}"; do
        [[ "$name" == *"_${mode}_0" ]] || continue
        case "$name" in
        render_whole_*) span=() ;;
        *) from="${name#render_}"; from="${from%%_*}"; span=(--from "$from" --to $((from + SPAN * 1000))) ;;
        esac
        # shellcheck disable=SC2046
        wall=$(run 0 "jobs_$name" --mode "$mode" --render pieces.mp4 $(quality_for 0) --jobs "$JOBS" "${span[@]}")
        frames=$(sed -n 's/.*rendered \([0-9]*\) of [0-9]* frames.*/\1/p' "$WORK/jobs_$name/log.txt" | tail -n 1)
        printf '%-44s %9s s   %6.1f frames per second, %.2fx one process (%s)\n' \
            "$(n="${name#render_}"; echo "${n%_0}") --jobs $JOBS" "$wall" "$(echo "${frames:-0} / $wall" | bc -l)" \
            "$(echo "${WALLS[$name]} / $wall" | bc -l)" \
            "$(sed -n 's/.*by \([0-9]* process.* in [0-9]* piece[s]*\).*/\1/p' "$WORK/jobs_$name/log.txt" | tail -n 1)"
    done
}

# The preset option for a build that has presets.
quality_for() {
    if [ -n "$QUALITY" ] && "${BUILDS[$1]}" --help | grep -q -- "--quality"; then
        echo "--quality $QUALITY"
    fi
}
# label BUILD: the build's name in a line of figures.
label() {
    [ ${#BUILDS[@]} -gt 1 ] && echo "[$([ "$1" = 0 ] && echo this || echo against)] " || true
}

for b in "${!BUILDS[@]}"; do echo "vella $(label "$b"): ${BUILDS[$b]}"; done
glxinfo -B 2>/dev/null | grep -E 'OpenGL renderer string' || true
echo "load average before: $(load)"
echo "cores: $(nproc) usable, $(nproc --all) in the machine"
echo "Neon lights: $([ ${#NEON[@]} -gt 0 ] && echo on || echo off), 60 fps, render spans of $SPAN s"
echo

for mode in ${MODES//,/ }; do
    echo "== $mode"
    for b in "${!BUILDS[@]}"; do
        [ "$CAPTURES" = 1 ] || break
        early=$(run "$b" "capture_early_${mode}_$b" --mode "$mode" --capture frames --at 100)
        late=$(run "$b" "capture_late_${mode}_$b" --mode "$mode" --capture frames --at 200000)
        printf '%-44s %9s s\n' "$(label "$b")capture --at 100" "$early"
        printf '%-44s %9s s   %.2fx the early capture (target: at most 2x)\n' "$(label "$b")capture --at 200000" \
            "$late" "$(echo "$late / $early" | bc -l)"
    done
    spanMs=$((SPAN * 1000))
    for from in 0 150000; do
        for b in "${!BUILDS[@]}"; do
            name="render_${from}_${mode}_$b"
            # shellcheck disable=SC2046
            wall=$(run "$b" "$name" --mode "$mode" --render span.mp4 $(quality_for "$b") --from "$from" \
                --to $((from + spanMs)))
            frames=$((SPAN * 60))
            printf '%-44s %9s s   %6.1f frames per second, start-up included (target: 60)\n' \
                "$(label "$b")render $((from / 1000))-$(((from + spanMs) / 1000)) s ($frames frames)" "$wall" \
                "$(echo "$frames / $wall" | bc -l)"
            echo "    per frame: $(breakdown "$name")"
            echo "    file: $(stat -c %s "$WORK/$name/span.mp4") bytes"
            WALLS["$name"]="$wall"
        done
    done
    if [ "$WHOLE" = 1 ]; then
        for b in "${!BUILDS[@]}"; do
            name="render_whole_${mode}_$b"
            # shellcheck disable=SC2046
            wall=$(run "$b" "$name" --mode "$mode" --render whole.mp4 $(quality_for "$b"))
            frames=$(sed -n 's/.*rendered \([0-9]*\) of [0-9]* frames.*/\1/p' "$WORK/$name/log.txt" | tail -n 1)
            printf '%-44s %9s s   %6.1f frames per second (target: the whole production in 212 s)\n' \
                "$(label "$b")render, the whole production" "$wall" "$(echo "${frames:-0} / $wall" | bc -l)"
            echo "    per frame: $(breakdown "$name")"
            echo "    file: $(stat -c %s "$WORK/$name/whole.mp4") bytes"
            WALLS["$name"]="$wall"
        done
    fi
    if [ -n "$JOBS" ]; then
        in_pieces "$mode"
    fi
    echo
done
echo "load average after: $(load)"
