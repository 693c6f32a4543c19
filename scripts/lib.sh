# Shared by the scripts: package installation and the build.
# shellcheck shell=bash

MIRAGEDOTS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages the build and the tests need on Debian. The tests use GoogleTest
# only (no GoogleMock); pkg-config finds libspng, giflib, libjpeg-turbo,
# libwebp, assimp, FreeType and fontconfig. Text is drawn in DejaVu Sans
# unless another font is named.
MIRAGEDOTS_PACKAGES=(cmake make g++ pkg-config libgtest-dev libspng-dev libgif-dev libjpeg62-turbo-dev libwebp-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core libassimp-dev)
# GNU parallel: a test splits a moving stereogram into slices run as
# parallel jobs, as the README shows.
MIRAGEDOTS_PACKAGES+=(parallel)
# The window (Qt 6 Widgets) and the font its panel is laid out in.
# qt6-base-dev brings the platform plugins, among them the offscreen one the
# window's tests run on, so they need no display server.
MIRAGEDOTS_GUI_PACKAGES=(qt6-base-dev fonts-dejavu-core)
# The install and package tests: the manual page's renderers, the desktop
# entry's validator, and dpkg-shlibdeps, which names the package's
# dependencies for CPack.
MIRAGEDOTS_PACKAGING_PACKAGES=(man-db groff-base desktop-file-utils dpkg-dev)

# Installs the named Debian packages that are missing, through sudo when not
# root. Without root and without sudo it names what is missing and the
# command that installs it, and fails.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages: ${missing[*]}" >&2
      echo "Neither root nor sudo is at hand to install them; as root, run:" >&2
      echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq || true
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures the given build directory with extra CMake arguments.
configure_tree() {
  local dir=$1
  shift
  cmake -S "$MIRAGEDOTS_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# Configures and builds everything into the given directory.
build_tree() {
  configure_tree "$@"
  cmake --build "$1" --parallel "$(nproc)"
}
