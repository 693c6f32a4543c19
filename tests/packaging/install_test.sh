#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under a prefix of its own and
# checks what arrived: exactly the expected files, a desktop entry that
# validates and names the installed program and icon, icons of their
# folder's size, and a manual page that renders without warnings and
# describes exactly the options the installed program lists.
# Arguments: BUILD_DIR WITH_WINDOW(ON/OFF)
set -euo pipefail
source "$(dirname "$0")/expected_files.sh"
build=$1
with_window=$2
need groff groff-base
need man man-db

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=/opt/miragedots-install-test
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
root=$stage$prefix

# Nothing outside the prefix, nothing more and nothing less inside it.
actual=$(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
expected=$(expected_files "$with_window" | sed "s|^|${prefix#/}/|")
diff <(echo "$expected") <(echo "$actual") || fail "installed files differ from the expected list (< expected, > installed)"

[ -x "$root/bin/miragedots-cli" ] || fail "bin/miragedots-cli is not executable"

# The manual page: no warnings from groff at its strictest, nor from man.
page=$root/share/man/man1/miragedots-cli.1
warnings=$(groff -ww -z -man -Tutf8 "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about the manual page: $warnings"
grep -qF "$prefix/share/doc/miragedots/README.md" "$page" || fail "the manual page does not name the installed README"

# Its option entries are those the installed program lists in --help: the
# heads of the entries, not every option named somewhere in a text, so an
# option whose own entry is missing shows. A --help entry starts its line
# after two spaces (the reveal's after its command's name), a manual page
# entry at the rendered page's indentation of seven.
help_heads=$("$root/bin/miragedots-cli" --help |
  grep -oE -- '^  (miragedots-cli )?--[a-z][a-z-]*' | sed 's/^ *\(miragedots-cli \)\?//' | LC_ALL=C sort -u)
page_heads=$(MANWIDTH=200 man -l "$page" 2>/dev/null | grep -oE -- '^       --[a-z][a-z-]*' | sed 's/^ *//' | LC_ALL=C sort -u)
[ "$(echo "$help_heads" | wc -l)" -ge 20 ] || fail "too few option entries found in --help: $help_heads"
diff <(echo "$help_heads") <(echo "$page_heads") ||
  fail "option entries differ between --help (<) and the manual page (>)"

if [ "$with_window" = ON ]; then
  need desktop-file-validate desktop-file-utils
  entry=$root/share/applications/miragedots.desktop
  # Hints count too: they mean a menu might not show the entry where it
  # belongs.
  verdict=$(desktop-file-validate "$entry" 2>&1) && [ -z "$verdict" ] ||
    fail "desktop-file-validate finds fault with the desktop entry: $verdict"
  exec_line=$(grep '^Exec=' "$entry")
  [ "$exec_line" = "Exec=miragedots %f" ] || fail "unexpected $exec_line"
  [ -x "$root/bin/miragedots" ] || fail "the entry's program bin/miragedots is not installed"
  grep -qx 'Icon=miragedots' "$entry" || fail "the entry does not name the icon miragedots"
  grep -qx 'GenericName=Stereogram Generator' "$entry" || fail "unexpected GenericName"

  # A PNG's width and height are big-endian words at bytes 16 and 20.
  for icon in "$root"/share/icons/hicolor/*/apps/miragedots.png; do
    folder=$(basename "$(dirname "$(dirname "$icon")")")
    width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    height=$(od -An -tu1 -j20 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    [ "${width}x${height}" = "$folder" ] || fail "$icon is ${width}x${height}"
  done
fi
echo "install into DESTDIR: $(echo "$actual" | wc -l) files as expected"
