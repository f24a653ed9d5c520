#!/usr/bin/env bash
# Formats the C++ sources with the root .clang-format, or checks that they are formatted.
#
#   tools/format.sh              reformats every tracked .cpp and .h file in place
#   tools/format.sh --check      changes nothing: a line per file that differs, and a
#                                non-zero status when one does
#   tools/format.sh [--check] FILE...   only these files
#
# Settings (environment): CLANG_FORMAT (the program, default clang-format). The settings
# describe the code as Debian 12's clang-format 14 formats it; other versions break a few
# lines otherwise, so the check is meant for that one.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
check=0
if [ "${1:-}" = --check ]; then
    check=1
    shift
fi
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
if ! command -v "$CLANG_FORMAT" >/dev/null; then
    echo "format.sh: $CLANG_FORMAT not found (Debian: clang-format)" >&2
    exit 2
fi
if [ $check = 0 ]; then
    "$CLANG_FORMAT" -i "${files[@]}"
    exit 0
fi
differ=0
for f in "${files[@]}"; do
    if ! "$CLANG_FORMAT" "$f" | cmp -s "$f" -; then
        lines=$("$CLANG_FORMAT" "$f" | diff "$f" - | grep -c '^[<>]' || true)
        echo "format: $f: $lines lines differ from .clang-format"
        differ=$((differ + 1))
    fi
done
if [ $differ -gt 0 ]; then
    echo "format: $differ of ${#files[@]} files differ; tools/format.sh reformats them"
    exit 1
fi
echo "format: all ${#files[@]} files are formatted"
