#!/bin/sh
# The man page renders without a complaint from groff or mandoc, and names
# the same options as --help, in the same order and with the same arguments.
# Fails when either tool is missing.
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

# Options: each option's heading as --help writes it from the option table
# ("-s, --set NAME=VALUE") against the man page's OPTIONS headings, in order.
in_help=$("$program" --help </dev/null | sed -n '/^Options:/,/^$/p' | grep -E '^ +-' | sed -E 's/^ +//; s/  .*//')
in_page=$(groff -man -Tascii -P-cbou "$page" | sed -n '/^OPTIONS/,/^[A-Z]/p' | grep -E '^       -' |
  sed -E 's/^ +//; s/  .*//')
if [ "$in_help" != "$in_page" ]; then
  echo "options differ"
  echo "--help:"; echo "$in_help"
  echo "man page:"; echo "$in_page"
  fail=1
fi
[ -n "$in_help" ] || { echo "no options found in --help"; fail=1; }
exit $fail
