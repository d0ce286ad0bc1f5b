#!/usr/bin/env bash
# The toolbar GIFs keep the format the program's look depends on: 16x16,
# the GIF version, the global colour table size and the transparent index.
# Usage: icons_format.sh BUILD_DIR (unused)
icons=$(cd "$(dirname "$0")/../../icons" && pwd)
failures=0
# name version colours transparent-index (- for none)
while read -r name version colours transparent; do
    file=$icons/$name.gif
    header=$(head -c 6 "$file")
    [ "$header" = "$version" ] || { echo "FAIL: $name is $header, expected $version"; failures=$((failures + 1)); }
    # Logical screen: width, height (little endian), packed flags.
    read -r w0 w1 h0 h1 packed <<<"$(od -A n -t u1 -j 6 -N 5 "$file")"
    [ $((w0 + 256 * w1)) -eq 16 ] && [ $((h0 + 256 * h1)) -eq 16 ] ||
        { echo "FAIL: $name is not 16x16"; failures=$((failures + 1)); }
    [ $((packed & 0x80)) -ne 0 ] && [ $((2 << (packed & 7))) -eq "$colours" ] ||
        { echo "FAIL: $name has no global table of $colours colours"; failures=$((failures + 1)); }
    # A graphic control extension right after the colour table, if any.
    offset=$((13 + 3 * colours))
    read -r b0 b1 b2 flags _ _ index <<<"$(od -A n -t u1 -j "$offset" -N 7 "$file")"
    if [ "$transparent" = - ]; then
        [ "$b0" -eq 44 ] || { echo "FAIL: $name should start its image right after the table"; failures=$((failures + 1)); }
    else
        [ "$b0" -eq 33 ] && [ "$b1" -eq 249 ] && [ "$b2" -eq 4 ] && [ $((flags & 1)) -eq 1 ] &&
            [ "$index" -eq "$transparent" ] ||
            { echo "FAIL: $name lacks transparent index $transparent"; failures=$((failures + 1)); }
    fi
    # The image data decodes to 16x16 pixels.
    if command -v identify >/dev/null; then
        [ "$(identify -format '%wx%h' "$file")" = 16x16 ] ||
            { echo "FAIL: $name does not decode"; failures=$((failures + 1)); }
    fi
done <<'TABLE'
clear GIF89a 2 0
show GIF87a 8 -
hide GIF87a 8 -
tune GIF87a 4 -
text GIF89a 4 0
quit GIF87a 8 -
TABLE
[ "$failures" -eq 0 ] && echo "icons ok"
exit $((failures > 0))
