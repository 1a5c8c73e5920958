#!/bin/sh
# The man page renders without a complaint from groff or mandoc, and names
# the same options as --help. Fails when either tool is missing.
# Usage: man_page_test.sh PROGRAM MAN_PAGE
set -eu
program=$1
page=$2
fail=0
for tool in groff mandoc; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done

complaints=$(groff -man -ww -z "$page" 2>&1) || { echo "groff failed"; fail=1; }
[ -z "$complaints" ] || { echo "groff -man -ww -z:"; echo "$complaints"; fail=1; }
complaints=$(mandoc -Tlint "$page" 2>&1) || { echo "mandoc -Tlint failed"; fail=1; }
[ -z "$complaints" ] || { echo "mandoc -Tlint:"; echo "$complaints"; fail=1; }

# Options: the words that start with a dash in the option lists, one a line.
in_help=$("$program" --help </dev/null | sed -n '/^Options:/,/^$/p' | grep -o -- '--\?[A-Za-z-]*' | sort -u)
in_page=$(sed -n '/^\.SH OPTIONS/,/^\.SH /{/^\.TP/{n;p}}' "$page" | sed 's/\\-/-/g' | grep -o -- '--\?[A-Za-z-]*' | sort -u)
if [ "$in_help" != "$in_page" ]; then
  echo "options differ"
  echo "--help:"; echo "$in_help"
  echo "man page:"; echo "$in_page"
  fail=1
fi
[ -n "$in_help" ] || { echo "no options found in --help"; fail=1; }
exit $fail
