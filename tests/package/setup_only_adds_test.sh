#!/bin/sh
# The set-up only ever adds packages: every apt-get install in the scripts,
# CI and the package's rules passes --no-remove, and the list names no
# package that another one merely provides (fuse3 provides fuse, yet
# dpkg-query calls fuse missing, and installing it removes fuse3 and what
# needs it).
# Usage: setup_only_adds_test.sh SOURCE_DIR
set -eu
source=$1
fail=0
for virtual in fuse; do
  if grep -Eq "^$virtual[[:space:]]*\$" "$source/scripts/packages.txt"; then
    echo "scripts/packages.txt lists '$virtual', which another package only provides"
    fail=1
  fi
done
lines=$(grep -rn --include='*.sh' --include='run' --include='rules' --include='*.cmake' --include='CMakeLists.txt' \
  -e 'apt-get[^|;&]* install' "$source/scripts" "$source/.ci" "$source/debian" "$source/tests" "$source/CMakeLists.txt" \
  2>/dev/null | grep -v 'setup_only_adds_test.sh' || true)
[ -n "$lines" ] || { echo "found no apt-get install line at all"; fail=1; }
echo "$lines" | while IFS= read -r line; do
  [ -z "$line" ] && continue
  case $line in
    *--no-remove*) ;;
    *) echo "installs without --no-remove: $line"; exit 1 ;;
  esac
done || fail=1
exit $fail
