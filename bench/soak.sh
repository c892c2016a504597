#!/usr/bin/env bash
# Soak: the whole production played several times in one process (--loops),
# real time, 640x360, under a virtual X server when there is no display.
# Prints each pass's resident memory against the first pass's, OpenGL errors,
# and every log line a later pass wrote that the first pass did not (time
# stamps and numbers aside).
#
# usage: bench/soak.sh [path-to-vella] [passes]
set -euo pipefail
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
VELLA="$(realpath "${1:-$SOURCE/build/vella}")"
PASSES="${2:-3}"
[ -x "$VELLA" ] || { echo "soak.sh: no program at $VELLA" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$VELLA" "$PASSES"
fi

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
echo "soak: $PASSES passes at 640x360 from $(date -u +%H:%M) UTC, load $(cut -d' ' -f1-3 /proc/loadavg)"
(cd "$WORK" && "$VELLA" --data "$SOURCE" --no-dialog --windowed --mode 640x360 --loops "$PASSES" \
    >/dev/null 2>&1) || { tail -n 20 "$WORK/log.txt" >&2; exit 1; }
echo "soak: finished at $(date -u +%H:%M) UTC, load $(cut -d' ' -f1-3 /proc/loadavg)"

# Lines without the stamp, numbers blanked, one file per pass.
awk -v dir="$WORK" '
    BEGIN { pass = 1 }
    { line = substr($0, 25); gsub(/[0-9]+(\.[0-9]+)?/, "#", line) }
    /pass [0-9]+ of [0-9]+ done/ { pass++; next }
    started { print line > (dir "/pass" pass ".txt") }
    /starting demo now!/ { started = 1 }
' "$WORK/log.txt"

printf '%-6s %12s %10s %10s %12s\n' pass "RSS MB" "vs first" "GL errors" "new lines"
first=""
status=0
pass=0
while IFS= read -r line; do
    pass=$((pass + 1))
    rss="$(sed -n 's/.*resident memory \([0-9.]*\) MB.*/\1/p' <<< "$line")"
    [ -n "$first" ] || first="$rss"
    ratio="$(awk -v a="$rss" -v b="$first" 'BEGIN { printf "%+.1f %%", (a / b - 1) * 100 }')"
    touch "$WORK/pass$pass.txt"
    errors="$(grep -c "OpenGL error" "$WORK/pass$pass.txt" || true)"
    fresh="$(sort -u "$WORK/pass$pass.txt" | comm -23 - <(sort -u "$WORK/pass1.txt") | wc -l)"
    printf '%-6s %12s %10s %10s %12s\n' "$pass" "$rss" "$ratio" "$errors" "$fresh"
    if [ "$fresh" -gt 0 ]; then
        sort -u "$WORK/pass$pass.txt" | comm -23 - <(sort -u "$WORK/pass1.txt") | sed 's/^/    new: /'
    fi
    awk -v a="$rss" -v b="$first" 'BEGIN { exit !(a > b * 1.05) }' && status=1
    [ "$errors" -eq 0 ] || status=1
done < <(grep "pass [0-9]* of [0-9]* done" "$WORK/log.txt")
[ "$pass" -eq "$PASSES" ] || { echo "soak: $pass of $PASSES passes logged" >&2; exit 1; }
exit "$status"
