#!/bin/sh
# cmake --install into a scratch DESTDIR under a chosen prefix, after building
# the program's target alone: every file in its GNU place, the completion
# scripts where bash, zsh and fish look, and the installed program answers
# --version. The completion scripts are removed from the build first, so the
# program's target has to make them again.
# Usage: install_test.sh BUILD_DIR VERSION
set -eu
build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for script in varnethil.bash _varnethil varnethil.fish; do rm -f "$build/$script"; done
cmake --build "$build" --target varnethil >/dev/null
DESTDIR="$scratch" cmake --install "$build" --prefix /opt/varnethil-test >/dev/null
root="$scratch/opt/varnethil-test"
fail=0
completions="share/bash-completion/completions/varnethil share/zsh/vendor-completions/_varnethil
  share/fish/vendor_completions.d/varnethil.fish"
for file in bin/varnethil share/man/man1/varnethil.1 $completions share/doc/varnethil/README.md \
  share/doc/varnethil/docs/screens/menu.svg share/doc/varnethil/docs/screens/save_question.svg; do
  [ -f "$root/$file" ] || { echo "not installed: $file"; fail=1; }
done
# Each completion script is the one made from the tables, names and all.
for file in $completions; do
  grep -q 'player\.8\.health' "$root/$file" 2>/dev/null || { echo "$file lacks the field names"; fail=1; }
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
