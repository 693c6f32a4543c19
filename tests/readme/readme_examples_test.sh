#!/usr/bin/env bash
# The README's examples as a newcomer runs them: every command of its `sh`
# blocks that runs a program from build/bin/, in the README's order, from the
# root of a copy of the tree (its tracked files and those git would add) with
# the programs just built as build/bin/. Fails at the first command that
# fails, naming it, its README line and its output; and when the commands
# changed or removed a file of the tree, or wrote one outside scratch/, the
# folder git ignores for them.
#
#   readme_examples_test.sh SOURCE_DIR BIN_DIR
set -uo pipefail

source_dir=$1
bin_dir=$2
readme=$source_dir/README.md

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/tree
mkdir -p "$root" "$work/home"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files of a fresh clone: from git when the source is a checkout (files
# not yet added count, so a new example's input is there before its commit),
# otherwise everything outside the build folders.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard) >"$work/listed"
else
  (cd "$source_dir" && find . \( -name .git -o -name 'build*' \) -prune -o -type f -print0) >"$work/listed"
fi
# A file deleted but not yet removed from git's index is not in a clone.
(cd "$source_dir" && while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done <"$work/listed") >"$work/files"
(cd "$source_dir" && tar --null -T "$work/files" -cf -) | tar -xf - -C "$root" || fail "could not copy the tree"
mkdir -p "$root/build"
ln -s "$bin_dir" "$root/build/bin"

# "PATH<TAB>CHECKSUM INODE MTIME" for every file of the tree but build/: a
# file written over with the bytes it held (a rename onto it, a rewrite)
# shows as well as one whose bytes changed.
snapshot() {
  (cd "$root" && find . -path ./build -prune -o -type f -print0 | xargs -0 -r sha256sum) |
    awk '{ print substr($0, 67) "\t" $1 }' | sort >"$work/sums"
  (cd "$root" && find . -path ./build -prune -o -type f -printf '%p\t%i %T@\n') | sort >"$work/stats"
  join -t $'\t' "$work/sums" "$work/stats" | awk -F '\t' '{ print $1 "\t" $2 " " $3 }'
}
snapshot >"$work/before"

# The commands: lines of ```sh blocks (joined where a line ends in "\") that
# run build/bin/ at their start or after an assignment, "(", ";", "&" or "|";
# each with its README line number, as "LINE<TAB>COMMAND".
awk '
  /^```/ { if (insh) { insh = 0 } else if ($0 ~ /^```sh[[:space:]]*$/) { insh = 1 }; next }
  insh {
    if (pending != "") { line = pending " " $0 } else { line = $0; start = NR }
    if (line ~ /\\$/) { sub(/\\$/, "", line); pending = line; next }
    pending = ""
    sub(/^[[:space:]]+/, "", line)
    if (line ~ /(^|[[:space:]=(;&|])build\/bin\//) print start "\t" line
  }
' "$readme" >"$work/commands"
total=$(wc -l <"$work/commands")
[ "$total" -gt 0 ] || fail "found no build/bin/ command in the sh blocks of $readme"

number=0
while IFS=$'\t' read -r line command; do
  number=$((number + 1))
  (cd "$root" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" timeout 120 bash -c "$command") \
    </dev/null >"$work/output" 2>&1
  status=$?
  if [ "$status" -ne 0 ]; then
    {
      echo "FAIL: README.md line $line, command $number of $total, exited with status $status:"
      echo "  $command"
      echo "run from the root of a fresh copy of the tree after the commands before it; its output:"
      sed 's/^/  | /' "$work/output"
    } >&2
    exit 1
  fi
done <"$work/commands"

snapshot >"$work/after"
# Tree files changed or gone, and new files outside scratch/.
awk -F '\t' '
  NR == FNR { before[$1] = $2; next }
  { after[$1] = $2 }
  ($1 in before) && before[$1] != $2 { print "wrote over " substr($1, 3) ", a file of the tree" }
  !($1 in before) && $1 !~ /^\.\/scratch\// { print "wrote " substr($1, 3) ", outside scratch/ (the folder git ignores for them)" }
  END { for (f in before) if (!(f in after)) print "removed " substr(f, 3) ", a file of the tree" }
' "$work/before" "$work/after" | sort >"$work/problems"
problems=0
while IFS= read -r problem; do echo "FAIL: the README's commands $problem" >&2; problems=1; done <"$work/problems"
[ "$problems" -eq 0 ] || exit 1
echo "ran the README's $total build/bin/ commands; no file of the tree changed"
