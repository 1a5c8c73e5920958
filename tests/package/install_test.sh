#!/bin/sh
# cmake --install into a scratch DESTDIR under a chosen prefix: every file in
# its GNU place, and the installed program answers --version.
# Usage: install_test.sh BUILD_DIR VERSION
set -eu
build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DESTDIR="$scratch" cmake --install "$build" --prefix /opt/varnethil-test >/dev/null
root="$scratch/opt/varnethil-test"
fail=0
for file in bin/varnethil share/man/man1/varnethil.1 share/bash-completion/completions/varnethil \
  share/doc/varnethil/README.md \
  share/doc/varnethil/docs/screens/menu.svg share/doc/varnethil/docs/screens/save_question.svg; do
  [ -f "$root/$file" ] || { echo "not installed: $file"; fail=1; }
done
# Every picture the README shows is installed where its link points.
for picture in $(grep -o 'docs/screens/[a-z_]*\.svg' "$root/share/doc/varnethil/README.md" | sort -u); do
  [ -f "$root/share/doc/varnethil/$picture" ] || { echo "README links a missing $picture"; fail=1; }
done
[ -x "$root/bin/varnethil" ] || { echo "bin/varnethil is not executable"; fail=1; }
# Nothing outside the prefix.
outside=$(find "$scratch" -mindepth 1 -maxdepth 1 ! -name opt)
[ -z "$outside" ] || { echo "installed outside the prefix: $outside"; fail=1; }

got=$("$root/bin/varnethil" --version </dev/null)
[ "$got" = "varnethil $version" ] || { echo "--version says \"$got\", not \"varnethil $version\""; fail=1; }
exit $fail
