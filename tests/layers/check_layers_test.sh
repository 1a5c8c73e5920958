#!/bin/sh
# The layer check on small trees of its own: each case is one file with one
# include in a tree that holds a header in every layer, and whether the check
# lets it pass.
#
#   tests/layers/check_layers_test.sh CHECK_LAYERS_SH
set -eu

check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0
# FILE  INCLUDED  pass|refuse
while read -r file included expected; do
  tree=$scratch/src
  rm -rf "$tree"
  for header in base/b.h platform/p.h screen/number_reader.h screen/s.h party/y.h fields/f.h app/a.h \
    editors/e.h menu/m.h cli/c.h; do
    mkdir -p "$tree/${header%/*}"
    : >"$tree/$header"
  done
  mkdir -p "$(dirname "$tree/$file")"
  printf '#include "%s"\n' "$included" >"$tree/$file"
  if sh "$check" "$tree" >/dev/null 2>&1; then got=pass; else got=refuse; fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $file including $included: the check says $got, not $expected"
    failed=1
  fi
done <<'CASES'
base/x.cpp       base/b.h                pass
base/x.cpp       platform/p.h            refuse
base/x.cpp       cli/c.h                 refuse
platform/x.cpp   base/b.h                pass
platform/x.cpp   screen/s.h              refuse
party/x.cpp      base/b.h                pass
fields/x.cpp     base/b.h                pass
fields/x.cpp     screen/number_reader.h  pass
fields/x.cpp     screen/s.h              refuse
fields/x.cpp     platform/p.h            refuse
fields/x.cpp     app/a.h                 refuse
menu/x.cpp       cli/c.h                 pass
editors/x.cpp    menu/m.h                refuse
main.cpp         cli/c.h                 pass
tools/x.cpp      base/b.h                refuse
base/x.cpp       base/missing.h          refuse
CASES
exit $failed
