#!/bin/sh
# Fails when a tracked C or C++ file is not as clang-format (.clang-format at the
# top) would write it; names each file. Mend with: clang-format -i FILE
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup.sh checks
files=$(git ls-files '*.cpp' '*.h' '*.c')
bad=""
for f in $files; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad="$bad $f"
done
if [ -n "$bad" ]; then
    echo "Not formatted (clang-format -i FILE):$bad" >&2
    exit 1
fi
echo "format: $(echo "$files" | wc -l) files as clang-format writes them"
