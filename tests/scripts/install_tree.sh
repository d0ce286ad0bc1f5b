#!/usr/bin/env bash
# What cmake --install puts in place, checked without root (the package test
# needs root): exactly the expected files under the prefix layout, a desktop
# entry, metainfo and MIME definition that their tools accept, and manual
# pages that format without a warning.
# Usage: install_tree.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?build directory expected}" && pwd)
for tool in desktop-file-validate appstreamcli update-mime-database man; do
    command -v "$tool" >/dev/null ||
        { echo "FATAL: $tool is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orlek-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

ROOT=$WORK/root
DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
    { cat "$WORK/install.log" >&2; echo "FATAL: cmake --install failed" >&2; exit 1; }

cache() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
app_id=$(cache ORLEK_APP_ID)
expected=(
    usr/bin/orlek-replay
    usr/share/doc/orlek/changelog.gz
    usr/share/doc/orlek/copyright
    usr/share/man/man1/orlek-replay.1.gz
)
if [ "$(cache ORLEK_BUILD_GUI)" != OFF ]; then
    expected+=(
        usr/bin/orlek
        "usr/share/applications/$app_id.desktop"
        usr/share/icons/hicolor/128x128/apps/orlek.png
        usr/share/icons/hicolor/48x48/apps/orlek.png
        usr/share/icons/hicolor/scalable/apps/orlek.svg
        usr/share/man/man1/orlek.1.gz
        "usr/share/metainfo/$app_id.metainfo.xml"
        usr/share/mime/packages/orlek.xml
    )
fi
got=$(cd "$ROOT" && find . -type f -o -type l | sed 's|^\./||' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
[ "$got" = "$want" ] || fail "installed files differ from the expected:
$(diff <(echo "$want") <(echo "$got"))"

# The changelog is written by hand: its latest entry must be this version.
version=$(cache CMAKE_PROJECT_VERSION)
latest=$(zcat "$ROOT/usr/share/doc/orlek/changelog.gz" | head -n 1)
[[ $latest == "orlek ($version) "* ]] ||
    fail "packaging/changelog begins '$latest', not an entry for version $version"

# Manual pages: the formatter's warnings are what lintian reports as errors.
for page in "$ROOT"/usr/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
    zcat "$page" | grep -q '@[A-Z_]*@' && fail "$(basename "$page") has an unreplaced @VARIABLE@"
done

if [ -e "$ROOT/usr/bin/orlek" ]; then
    desktop-file-validate "$ROOT/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
    appstreamcli validate-tree --no-net "$ROOT" >"$WORK/appstream.txt" 2>&1 ||
        fail "appstreamcli validate-tree: $(cat "$WORK/appstream.txt")"
    grep -q '@[A-Z_]*@' "$ROOT/usr/share/metainfo/$app_id.metainfo.xml" &&
        fail "the metainfo has an unreplaced @VARIABLE@"
    # A MIME database built from the definition alone knows the drawing's name
    # pattern and content.
    update-mime-database "$ROOT/usr/share/mime" 2>"$WORK/mime.txt" || fail "update-mime-database: $(cat "$WORK/mime.txt")"
    grep -q -x -F '50:application/x-orlek-drawing:*.orlek.json' "$ROOT/usr/share/mime/globs2" ||
        fail "no glob for *.orlek.json in the built MIME database"
    grep -q -a -F 'orlek-drawing' "$ROOT/usr/share/mime/magic" ||
        fail "no content match in the built MIME database"
    grep -q -x -F 'application/x-orlek-drawing application/json' "$ROOT/usr/share/mime/subclasses" ||
        fail "the drawing type is not a kind of application/json"
fi

if [ "$failures" -ne 0 ]; then
    echo "install_tree: $failures check(s) failed"
    exit 1
fi
echo "install_tree: passed"
