#!/usr/bin/env bash
# Each example maker answers --help with its usage and exit status 0, and
# refuses another option-like first argument with status 2, writing no file
# by either name.
#   usage_test.sh MAKER...
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
for maker in "$@"; do
  name=$(basename "$maker")
  out=$("$maker" --help 2>/dev/null); status=$?
  if [ "$status" -ne 0 ] || [[ "$out" != "usage: $name "* ]]; then
    echo "FAIL: $name --help gave status $status and '$out'"; failed=1
  fi
  "$maker" --size 2>/dev/null; status=$?
  if [ "$status" -ne 2 ]; then echo "FAIL: $name --size gave status $status, not 2"; failed=1; fi
  if [ -n "$(ls -A)" ]; then echo "FAIL: $name wrote: $(ls -A)"; failed=1; rm -rf ./* ./.[!.]* 2>/dev/null; fi
done
exit $failed
