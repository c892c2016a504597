#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds vella and its tests and
# runs the whole suite under a virtual X server of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build --output-on-failure --timeout 600
