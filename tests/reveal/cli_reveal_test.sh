#!/bin/bash
# miragedots-cli --reveal from outside: our own stereograms of the example,
# in two styles and every mapping, as BMP and as PNG (written from the top,
# where the BMP source is stored from the bottom), verified against their
# source; wrong settings, a file that is no picture and a check with
# nothing to compare fail with status 1.
set -u
cli=$1
example=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # expect STATUS DESCRIPTION COMMAND...
    local want=$1 what=$2
    shift 2
    "$@" 2>"$work/stderr"
    local got=$?
    if [ "$got" != "$want" ]; then
        echo "FAIL: $what: status $got, expected $want"; cat "$work/stderr"; failures=$((failures + 1))
    fi
}
for style in bw random; do
    for mapping in levels quality depth; do
        expect 0 "make $style $mapping" "$cli" --quiet --style $style --mapping $mapping "$example" "$work/s.bmp"
        expect 0 "verify $style $mapping" "$cli" --reveal "$work/s.bmp" "$work/d.pgm" --verify "$example" \
            --style $style --mapping $mapping
        expect 0 "make $style $mapping PNG" "$cli" --quiet --style $style --mapping $mapping "$example" "$work/s.png"
        expect 0 "verify $style $mapping PNG" "$cli" --reveal "$work/s.png" "$work/d.pgm" --verify "$example" \
            --style $style --mapping $mapping
    done
done
expect 0 "make converging" "$cli" --quiet --converging --pattern-width 80 "$example" "$work/c.bmp"
expect 0 "verify converging" "$cli" --reveal "$work/c.bmp" "$work/c.png" --verify "$example" --converging --pattern-width 80
head -c 8 "$work/c.png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || { echo "FAIL: no PNG written"; failures=$((failures + 1)); }
expect 0 "reveal without settings" "$cli" --reveal "$work/c.bmp" "$work/d.pgm"
grep -q "^Revealed 480 x 320: separations " "$work/stderr" || { echo "FAIL: no summary line"; failures=$((failures + 1)); }
[ "$(head -c 15 "$work/d.pgm")" = "$(printf 'P5\n480 320\n255\n')" ] || { echo "FAIL: PGM header"; failures=$((failures + 1)); }
[ "$(stat -c %s "$work/d.pgm")" = $((15 + 480 * 320)) ] || { echo "FAIL: PGM size"; failures=$((failures + 1)); }
expect 1 "verify with the wrong pattern width" "$cli" --reveal "$work/c.bmp" "$work/d.pgm" --verify "$example" --pattern-width 60
printf 'not a picture at all' > "$work/junk.bmp"
expect 1 "a file that is no picture" "$cli" --reveal "$work/junk.bmp" "$work/d.pgm"
expect 2 "missing operands" "$cli" --reveal "$work/c.bmp"
# --reveal is a switch: the options may come first.
expect 0 "options before the files" "$cli" --reveal --converging --pattern-width 80 "$work/c.bmp" "$work/o.png" \
    --verify "$example"
cmp -s "$work/c.png" "$work/o.png" || { echo "FAIL: options first reveal otherwise"; failures=$((failures + 1)); }
# Nothing to compare (a stereogram narrower than two pattern widths) is no
# success.
expect 0 "make narrow" "$cli" --quiet --pattern-width 250 "$example" "$work/n.bmp"
expect 1 "verify with nothing to compare" "$cli" --reveal "$work/n.bmp" "$work/n.pgm" --verify "$example" --pattern-width 250
grep -q "^Error Message: Nothing to verify: " "$work/stderr" || { echo "FAIL: no message for nothing to verify"; failures=$((failures + 1)); }
# A reveal that fails after the depth map was begun leaves a depth map
# already there as it was, and no other file.
head -c $(( $(stat -c %s "$work/s.png") / 2 )) "$work/s.png" > "$work/cut.png"
printf 'old' > "$work/kept.pgm"
before=$(ls "$work" | sort)
expect 1 "a stereogram cut short" "$cli" --reveal "$work/cut.png" "$work/kept.pgm"
[ "$(cat "$work/kept.pgm")" = old ] || { echo "FAIL: the depth map already there was changed"; failures=$((failures + 1)); }
[ "$(ls "$work" | sort)" = "$before" ] || { echo "FAIL: files left behind"; ls "$work"; failures=$((failures + 1)); }
[ $failures = 0 ] && echo "all reveal command checks passed"
exit $failures
