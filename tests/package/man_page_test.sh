#!/usr/bin/env bash
# The man page renders without a complaint from groff or mandoc, and names
# the same options as --help, in the same order and with the same arguments.
# Fails when either tool is missing.
# Its FIELDS section lists every name --print shows, in the same order.
# Usage: man_page_test.sh PROGRAM MAN_PAGE MAKE_PARTY
set -eu
program=$1
page=$2
make_party=$3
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
# Field names: each ".SS" of FIELDS starts a screen ("player.\fIN\fP" for the
# eight players), the text lines under it list its fields.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/varnethil-man-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
"$make_party" "$scratch/party.sav"
in_print=$("$program" -p "$scratch/party.sav" | sed 's/=.*//')
in_fields=$(sed -n '/^\.SH FIELDS/,/^\.SH /p' "$page" | sed 's/\\-/-/g; s/\\f[IPBR]//g' | awk '
  /^\.SS/ { screen = $2; sub(/^"/, "", screen); sub(/:$/, "", screen); next }
  /^\./ || screen == "" { next }
  { n = split($0, word, /, */); for (i = 1; i <= n; i++) if (word[i] != "") fields[screen] = fields[screen] " " word[i]
    if (!(screen in seen)) { seen[screen] = 1; order[++screens] = screen } }
  END {
    for (s = 1; s <= screens; s++) {
      screen = order[s]; n = split(fields[screen], word, " ")
      if (screen == "player.N") { for (p = 1; p <= 8; p++) for (i = 1; i <= n; i++) print "player." p "." word[i] }
      else for (i = 1; i <= n; i++) print screen "." word[i]
    }
  }')
if [ "$in_print" != "$in_fields" ]; then
  echo "field names differ (--print, then FIELDS):"
  diff <(echo "$in_print") <(echo "$in_fields") || true
  fail=1
fi
[ -n "$in_print" ] || { echo "--print showed no names"; fail=1; }

[ -n "$in_help" ] || { echo "no options found in --help"; fail=1; }
exit $fail
