#!/usr/bin/env bash
# Installs the Debian packages a task needs, when they are missing.
# Usage: scripts/deps.sh build|test-build|test
#   build       what building the program needs
#   test-build  what the test command's builds need (scripts/test.sh installs
#               the rest while it compiles)
#   test        everything the tests need
set -euo pipefail

# dpkg-dev: cpack finds the package's dependencies with its dpkg-shlibdeps.
build_packages=(cmake ninja-build g++ pkg-config libfox-1.6-dev dpkg-dev
  nlohmann-json3-dev libcairo2-dev)
# The package test validates with lintian, desktop-file-utils and appstream,
# reads the manual pages with man-db and watches the caches of
# shared-mime-info and hicolor-icon-theme; gio (libglib2.0-bin) asks the MIME
# database what a drawing is, as a file manager does.
test_build_packages=("${build_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev ccache)
test_packages=("${test_build_packages[@]}"
  clang clang-format libclang-rt-14-dev xvfb xauth xdotool imagemagick x11-utils
  lintian desktop-file-utils appstream man-db shared-mime-info hicolor-icon-theme
  libglib2.0-bin)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test-build) wanted=("${test_build_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 build|test-build|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null; then
  apt_get=(sudo apt-get)
else
  echo "Missing packages and not root: run as root or install them: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}" </dev/null
