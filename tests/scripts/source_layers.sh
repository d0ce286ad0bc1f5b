#!/usr/bin/env bash
# Layers run one way: a source folder includes only from folders listed
# before it here (or from itself). The core's part of the list is the order of
# ORLEK_CORE_FOLDERS in CMakeLists.txt; a new folder must take its place here.
# bench/, fuzz/ and tests/ sit on top of everything and are not checked.
# Usage: source_layers.sh BUILD_DIR (unused)
set -u
shopt -s nullglob
root=$(cd "$(dirname "$0")/../.." && pwd)
layers=(graphics support geometry stroke scene history document picture interaction tuning
    replay journal handdrawn app)
unchecked=(bench fuzz tests)
cd "$root" || exit 1

failures=0
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

# The core list in CMakeLists.txt is the start of this one.
core=$(sed -n '/^set(ORLEK_CORE_FOLDERS/,/)/p' CMakeLists.txt | tr -d '()\n' |
    sed 's/set\s*ORLEK_CORE_FOLDERS//' | xargs)
expected=$(echo "${layers[@]}" | cut -d' ' -f1-"$(echo "$core" | wc -w)")
[ "$core" = "$expected" ] ||
    { echo "FAIL: ORLEK_CORE_FOLDERS is '$core', this list starts '$expected'"; failures=$((failures + 1)); }

for dir in */; do
    folder=${dir%/}
    [[ " ${unchecked[*]} " == *" $folder "* ]] && continue
    sources=("$folder"/*.cpp "$folder"/*.h)
    [ "${#sources[@]}" -gt 0 ] || continue
    [ -n "${rank[$folder]+set}" ] ||
        { echo "FAIL: $folder/ has sources but no place in the layer list"; failures=$((failures + 1)); continue; }
    while IFS=: read -r file _ included; do
        target=${included%%/*}
        [ -n "${rank[$target]+set}" ] || continue  # a generated or system header
        if [ "${rank[$target]}" -gt "${rank[$folder]}" ]; then
            echo "FAIL: $file includes $included from a higher layer"
            failures=$((failures + 1))
        fi
    done < <(grep -HnoE '^#include "[a-z_]+/[^"]+"' "${sources[@]}" |
        sed -E 's/#include "([^"]+)"/\1/')
done
[ "$failures" -eq 0 ] || exit 1
echo "includes run one way through ${#layers[@]} layers"
