#!/usr/bin/env bash
# Makes the Debian package with CPack and checks its contents (the same
# files an install puts under /usr) and its declared dependencies.
# Arguments: BUILD_DIR WITH_WINDOW(ON/OFF)
set -euo pipefail
source "$(dirname "$0")/expected_files.sh"
build=$1
with_window=$2
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$out"/miragedots_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single miragedots_*.deb in $(ls "$out")"
deb=${debs[0]}

actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort)
expected=$(expected_files "$with_window" | sed 's|^|usr/|')
diff <(echo "$expected") <(echo "$actual") || fail "package files differ from the expected list (< expected, > packaged)"

[ "$(dpkg-deb -f "$deb" Package)" = miragedots ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -q 'libc6' <<<"$depends" || fail "Depends does not name the C library"
grep -q 'libstdc++6' <<<"$depends" || fail "Depends does not name the C++ library"
# The animated GIFs of miragedots-cli are written through giflib.
grep -q 'libgif7' <<<"$depends" || fail "Depends does not name giflib"
grep -q 'libfreetype6' <<<"$depends" || fail "Depends does not name FreeType"
grep -q 'fonts-dejavu-core' <<<"$depends" || fail "Depends does not name the default font of a text"
if [ "$with_window" = ON ]; then
  grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends does not name the Qt 6 widgets library"
fi
echo "$(basename "$deb"): $(echo "$actual" | wc -l) files as expected"
