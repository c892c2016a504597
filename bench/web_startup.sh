#!/usr/bin/env bash
# Start-up of the web build in headless Chromium from a static server on
# loopback, over a few runs: opening the page until its start button is
# ready (the download of vella.js, vella.wasm and vella.data and their
# compiling), and the click until the end of the first frame (start-up of
# the production: script, pictures, meshes, shaders, scenes). The window is
# 1280x720; SwiftShader draws on the CPU.
#
# usage: bench/web_startup.sh [web-folder] [runs]
#        (default dist/vella-<version>-web from tools/package.sh --web)
set -euo pipefail
SOURCE="$(cd "$(dirname "$0")/.." && pwd)"
SITE="${1:-$(ls -d "$SOURCE"/dist/vella-*-web 2>/dev/null | head -n 1)}"
RUNS="${2:-5}"
[ -f "$SITE/vella.wasm" ] || { echo "web_startup.sh: no web build in '$SITE' (tools/package.sh --web)" >&2; exit 2; }
CACHE="${VELLA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vella-web}"
PLAYWRIGHT_CORE="$(ls -d "$CACHE"/playwright-core-*/node_modules/playwright-core 2>/dev/null | tail -n 1)"
[ -n "$PLAYWRIGHT_CORE" ] || { echo "web_startup.sh: no playwright-core in $CACHE (tests/web/browser.sh installs it)" >&2; exit 2; }
export PLAYWRIGHT_CORE

printf '%-4s %14s %22s\n' run "page ready ms" "click to frame ms"
firsts=()
for run in $(seq 1 "$RUNS"); do
    result="$(node "$SOURCE/tests/web/browser.mjs" "$SITE" start)"
    ready=$(echo "$result" | sed -n 's/.*"readyMs":\([0-9]*\).*/\1/p')
    first=$(echo "$result" | sed -n 's/.*"firstFrameMs":\([0-9]*\).*/\1/p')
    printf '%-4s %14s %22s\n' "$run" "$ready" "$first"
    firsts+=("$first")
done
median="$(printf '%s\n' "${firsts[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
echo "median click to first frame: $median ms; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
