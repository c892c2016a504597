#!/usr/bin/env bash
# Packs the folder NAME inside PARENT into the zip ARCHIVE (an absolute path)
# with the names sorted and every file's time set to the source's last
# commit, so the same build gives the same bytes.
# Usage: bash tools/package/zip_folder.sh <parent> <name> <archive>
set -euo pipefail
parent="$1"
name="$2"
archive="$3"
source="$(cd "$(dirname "$0")/../.." && pwd)"
stamp="$(git -C "$source" log -1 --format=%cd --date=format:%Y%m%d%H%M.%S 2>/dev/null || echo 202601010000.00)"
find "$parent/$name" -exec touch -h -t "$stamp" {} +
rm -f "$archive"
(cd "$parent" && find "$name" | LC_ALL=C sort | zip -X -9 -q "$archive" -@)
