#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds vella and plays the demo.
# Arguments are passed on to vella (see `build/vella --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
exec ./build/vella "$@"
