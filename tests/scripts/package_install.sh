#!/usr/bin/env bash
# The Debian package as a user gets it: cpack builds it from this build,
# lintian checks it, apt installs it; then the installed programs answer
# --version, the manual pages are found, the desktop entry and metainfo
# validate, the installed window starts under Xvfb and quits with status 0;
# apt removes it and nothing of it is left, caches included.
# Needs root (it installs on this machine); skips otherwise, and when a
# package named orlek is already installed.
# Usage: package_install.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?build directory expected}" && pwd)
PACKAGE=orlek

skip() {
    echo "SKIP: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
grep -q '^ORLEK_BUILD_GUI:BOOL=OFF$' "$BUILD/CMakeCache.txt" 2>/dev/null &&
    skip "this build has no FOX program (ORLEK_BUILD_GUI=OFF)"
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"
for tool in cpack dpkg-shlibdeps apt-get lintian desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null ||
        { echo "FATAL: $tool is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
done

# One run at a time on a machine: two would install and remove the same package.
exec 9>/var/lock/orlek-package-install.lock
flock -w 900 9 || { echo "FATAL: another package test holds the lock" >&2; exit 1; }
# A run stopped before its clean-up (a time-out kills it) leaves this mark
# beside the package it installed; a package without the mark is someone's.
MARK=/var/tmp/orlek-package-test.installed
if dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q 'ok installed'; then
    [ -e "$MARK" ] || skip "package $PACKAGE is installed here; the test would replace it"
    echo "removing the $PACKAGE package an earlier run of this test left installed"
    DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600 remove "$PACKAGE" \
        </dev/null >/dev/null || { echo "FATAL: cannot remove the earlier $PACKAGE" >&2; exit 1; }
fi
rm -f "$MARK"

. "$(dirname "$0")/lib/xtest.sh"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
die() {
    echo "FATAL: $*" >&2
    exit 1
}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/orlek-package.XXXXXX")
# apt reads a local package as its own unprivileged user.
chmod 755 "$WORK"
installed=
apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600 "$@" </dev/null
}
cleanup() {
    local status=$?
    xt_cleanup
    if [ -n "$installed" ]; then
        apt_get remove "$PACKAGE" >/dev/null 2>&1 || dpkg --remove "$PACKAGE" >/dev/null 2>&1
        rm -f "$MARK"
    fi
    if [ "$status" -eq 0 ] && [ "$failures" -eq 0 ]; then
        rm -rf "$WORK"
    else
        echo "kept for inspection: $WORK" >&2
    fi
}
trap cleanup EXIT

# ---- the package file ----------------------------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[ -n "$version" ] || die "no project version in $BUILD/CMakeCache.txt"
deb=$WORK/${PACKAGE}_${version}_$(dpkg --print-architecture).deb
cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK" >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log" >&2; die "cpack failed"; }
[ -f "$deb" ] || die "cpack made no $(basename "$deb"): $(ls "$WORK")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ $depends == *libfox-1.6* ]] || fail "dpkg-shlibdeps found no FOX dependency: '$depends'"

# Lintian: errors fail; warnings and notes are shown.
lintian --allow-root --display-info --fail-on error "$deb" >"$WORK/lintian.txt" 2>&1 ||
    fail "lintian reports errors"
cat "$WORK/lintian.txt"

# The tree as packaged: metainfo, desktop entry and icon belong together.
dpkg-deb -x "$deb" "$WORK/tree"
appstreamcli validate-tree --no-net "$WORK/tree" || fail "appstreamcli validate-tree"

# ---- installed ------------------------------------------------------------------
touch "$MARK"
installed=1
apt_get install "$deb" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log" >&2; die "apt install failed"; }
mapfile -t owned < <(dpkg -L "$PACKAGE")
[ ${#owned[@]} -gt 0 ] || die "dpkg lists no files of $PACKAGE"

# --version and --help answer without a display.
out=$(env -u DISPLAY /usr/bin/orlek --version 2>&1)
[ "$out" = "orlek $version" ] || fail "orlek --version said '$out'"
out=$(/usr/bin/orlek-replay --version 2>&1)
[ "$out" = "orlek-replay $version" ] || fail "orlek-replay --version said '$out'"
for program in orlek orlek-replay; do
    out=$(env -u DISPLAY "/usr/bin/$program" --help 2>&1 | head -n 1)
    [[ $out == "usage: $program "* ]] || fail "$program --help began with '$out'"
done
# Each icon is the size its folder says.
for icon in $(printf '%s\n' "${owned[@]}" | grep -E '^/usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/.*\.png$'); do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    out=$(identify -format '%wx%h' "$icon")
    [ "$out" = "$size" ] || fail "$icon is $out"
done
for page in orlek orlek-replay; do
    out=$(env -u MANPATH man -w "$page" 2>&1)
    [ "$out" = "/usr/share/man/man1/$page.1.gz" ] || fail "man -w $page said '$out'"
done

desktop=$(printf '%s\n' "${owned[@]}" | grep '^/usr/share/applications/.*\.desktop$')
metainfo=$(printf '%s\n' "${owned[@]}" | grep '^/usr/share/metainfo/.*\.metainfo\.xml$')
[ -n "$desktop" ] && [ -n "$metainfo" ] || die "no desktop entry or metainfo installed"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
# The menu starts the installed program in the refined mode, handing it the
# file to open.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "orlek --refine %f" ] || fail "desktop entry runs '$exec_line'"
[ "$(command -v "${exec_line%% *}")" = /usr/bin/orlek ] || fail "'${exec_line%% *}' is not /usr/bin/orlek on PATH"

# The triggers of the cache owners ran: the drawing type, the menu's MIME
# list and the icon cache know Orlek.
MIME_TYPE=application/x-orlek-drawing
cache_checks() { # cache_checks present|absent
    local want=$1 found
    check() {
        found=${found:-0}
        if [ "$want" = present ] && [ "$found" -eq 0 ]; then fail "$1 does not know Orlek"; fi
        if [ "$want" = absent ] && [ "$found" -ne 0 ]; then fail "$1 still knows Orlek"; fi
    }
    if command -v update-mime-database >/dev/null; then
        found=$(grep -c -F "$MIME_TYPE:*.orlek.json" /usr/share/mime/globs2 2>/dev/null)
        check "the MIME database's globs"
        found=$([ -e "/usr/share/mime/$MIME_TYPE.xml" ] && echo 1 || echo 0)
        check "the MIME database"
    fi
    if command -v update-desktop-database >/dev/null; then
        found=$(grep -c -F "$MIME_TYPE=" /usr/share/applications/mimeinfo.cache 2>/dev/null)
        check "the desktop MIME cache"
    fi
    if command -v gtk-update-icon-cache >/dev/null; then
        found=$(grep -a -c -w orlek /usr/share/icons/hicolor/icon-theme.cache 2>/dev/null)
        check "the hicolor icon cache"
    fi
}
cache_checks present

# A file manager (through GIO) takes a drawing for the document type, by its
# name and, without a telling name, by its content, and offers Orlek for it.
if command -v gio >/dev/null; then
    drawing='{"format": "orlek-drawing", "version": 1, "lines": [], "constraints": []}'
    echo "$drawing" >"$WORK/house.orlek.json"
    echo "$drawing" >"$WORK/house"
    echo '{"format": "something else", "version": 1}' >"$WORK/other.json"
    content_type() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
    for file in house.orlek.json house; do
        out=$(content_type "$WORK/$file")
        [ "$out" = "$MIME_TYPE" ] || fail "$file is taken for '$out', not $MIME_TYPE"
    done
    out=$(content_type "$WORK/other.json")
    [ "$out" = application/json ] || fail "other.json is taken for '$out', not application/json"
    gio mime "$MIME_TYPE" | grep -q -F "$(basename "$desktop")" ||
        fail "no application registered for $MIME_TYPE: $(gio mime "$MIME_TYPE" 2>&1)"
fi

# The installed window under its own Xvfb: up, then Quit with status 0.
xt_init "$BUILD" 51 /usr/bin/orlek
trap cleanup EXIT # xt_init put its own in place
xt_start_program
xt_quit
[ "$XT_FAILURES" -eq 0 ] || fail "the installed orlek did not start and quit cleanly"

# ---- removed --------------------------------------------------------------------
apt_get remove "$PACKAGE" >"$WORK/remove.log" 2>&1 || { cat "$WORK/remove.log" >&2; die "apt remove failed"; }
installed=
rm -f "$MARK"
status=$(dpkg-query -W -f='${db:Status-Status}' "$PACKAGE" 2>/dev/null)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "dpkg still has $PACKAGE as '$status'"
for path in "${owned[@]}"; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    # A folder stays when another package owns it too.
    if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then continue; fi
    fail "left behind: $path"
done
cache_checks absent
if command -v gio >/dev/null; then
    out=$(content_type "$WORK/house.orlek.json")
    [ "$out" != "$MIME_TYPE" ] || fail "after removal a drawing is still taken for $MIME_TYPE"
fi

if [ "$failures" -ne 0 ]; then
    echo "package_install: $failures check(s) failed"
    exit 1
fi
echo "package_install: passed"
