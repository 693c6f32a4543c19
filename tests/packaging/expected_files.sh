# The files an install puts under its prefix, sorted; the window's files
# only when the window is built (first argument ON).
# shellcheck shell=bash
expected_files() {
  local with_window=$1
  {
    echo bin/miragedots-cli
    echo share/doc/miragedots/LICENSE
    echo share/doc/miragedots/README.md
    echo share/man/man1/miragedots-cli.1
    if [ "$with_window" = ON ]; then
      echo bin/miragedots
      echo share/applications/miragedots.desktop
      for size in 16 32 64 128 256; do
        echo "share/icons/hicolor/${size}x${size}/apps/miragedots.png"
      done
    fi
  } | LC_ALL=C sort
}

# Fails the test with a message on standard error.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Needs a program from a Debian package that scripts/test installs.
need() {
  command -v "$1" >/dev/null || fail "$1 not found (Debian package $2)"
}
