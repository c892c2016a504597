#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/, bench/ or tools/ differs from what
# clang-format makes of it with the tree's .clang-format; lists those files.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT="${CLANG_FORMAT:-clang-format-14}"
command -v "$FORMAT" >/dev/null || FORMAT=clang-format
unformatted=0
while IFS= read -r file; do
    if ! "$FORMAT" --style=file "$file" | cmp -s "$file" -; then
        echo "not formatted: $file"
        unformatted=$((unformatted + 1))
    fi
done < <(git ls-files '*.cpp' '*.h' | grep -E '^(src|tests|bench|tools)/')
if [ "$unformatted" -gt 0 ]; then
    echo "format check: $unformatted file(s) differ from clang-format (run: $FORMAT -i --style=file FILE)" >&2
    exit 1
fi
echo "format check: clean"
