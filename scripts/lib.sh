# Shared by the scripts: package installation and the build.
# shellcheck shell=bash

MIRAGEDOTS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages the build and the tests need on Debian.
MIRAGEDOTS_PACKAGES=(cmake make g++ pkg-config libgtest-dev libgmock-dev libspng-dev)
# The window (Qt 6 Widgets) and what its tests need without a display.
# qt6-base-dev brings the offscreen and X11 platform plugins; Xvfb and xauth
# let the window be looked at without a desktop (xvfb-run).
MIRAGEDOTS_GUI_PACKAGES=(qt6-base-dev fonts-dejavu-core xvfb xauth)
# The install and package tests: the manual page's renderers, the desktop
# entry's validator, and dpkg-shlibdeps, which names the package's
# dependencies for CPack.
MIRAGEDOTS_PACKAGING_PACKAGES=(man-db groff-base desktop-file-utils dpkg-dev)

# Installs the named Debian packages that are missing (with sudo when not root).
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq || true
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds into the given directory with extra CMake arguments.
build_tree() {
  local dir=$1
  shift
  cmake -S "$MIRAGEDOTS_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}
