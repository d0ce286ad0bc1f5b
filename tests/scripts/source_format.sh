#!/usr/bin/env bash
# Every C++ source and header in the repository is as clang-format 14 and the
# repository's .clang-format leave it.
# Usage: source_format.sh BUILD_DIR (unused)
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
format=$(command -v clang-format-14 || command -v clang-format) ||
    { echo "FATAL: clang-format is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
cd "$root" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else  # an unpacked source tree: everything but build folders
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
[ "${#files[@]}" -gt 0 ] || { echo "FAIL: no sources found under $root" >&2; exit 1; }
if ! "$format" --dry-run -Werror "${files[@]}"; then
    echo "FAIL: run clang-format -i on the files above" >&2
    exit 1
fi
echo "${#files[@]} files formatted"
