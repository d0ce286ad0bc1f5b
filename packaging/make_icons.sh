#!/usr/bin/env bash
# Renders the application icon's PNG sizes from the SVG. Needs rsvg-convert
# (Debian package librsvg2-bin); run it after changing the SVG and commit the
# PNGs it writes:  bash packaging/make_icons.sh
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 48 128; do
    rsvg-convert --width "$size" --height "$size" orlek.svg --output "orlek-$size.png"
    # Same bytes on every run: no time stamps in the file.
    convert "orlek-$size.png" -strip -define png:exclude-chunks=date,time "orlek-$size.png"
done
