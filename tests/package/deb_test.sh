#!/bin/sh
# Builds the Debian package from a scratch copy of the source, checks it with
# lintian (no error, no warning), unpacks it into a scratch root and runs
# that binary's --help and --version and its man page through man -l.
# Fails when any tool it needs is missing. Usage: deb_test.sh [SOURCE_DIR]
set -eu
source=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
for tool in dpkg-buildpackage dh lintian fakeroot man dpkg-deb git; do
  command -v "$tool" >/dev/null || { echo "deb_test: $tool is not installed" >&2; exit 1; }
done

version=$(sed -n '1s/^varnethil (\([^)]*\)).*/\1/p' "$source/debian/changelog")
arch=$(dpkg --print-architecture)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The tracked files as they are now, so the build leaves the tree untouched.
mkdir "$scratch/varnethil-$version"
(cd "$source" && git ls-files -z | tar --null -T - -cf -) | tar -C "$scratch/varnethil-$version" -xf -

echo "--- dpkg-buildpackage -us -uc -b"
(cd "$scratch/varnethil-$version" && dpkg-buildpackage -us -uc -b >"$scratch/build.log" 2>&1) || {
  tail -50 "$scratch/build.log"
  echo "deb_test: the package did not build" >&2
  exit 1
}
deb="$scratch/varnethil_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "deb_test: no $(basename "$deb")" >&2; ls "$scratch" >&2; exit 1; }

echo "--- lintian $(basename "$deb")"
lintian_output=$(lintian --fail-on error,warning --info --pedantic "$deb" 2>&1) || lintian_failed=1
[ -z "$lintian_output" ] || echo "$lintian_output"
if [ "${lintian_failed:-0}" = 1 ] || echo "$lintian_output" | grep -q '^[EW]:'; then
  echo "deb_test: lintian reports errors or warnings" >&2
  exit 1
fi

echo "--- dpkg -c $(basename "$deb")"
dpkg-deb -c "$deb"

echo "--- dpkg-deb -I: relations"
dpkg-deb -f "$deb" Depends Recommends
dpkg-deb -f "$deb" Depends | grep -q 'libtinfo6' || { echo "deb_test: Depends lacks the terminfo library" >&2; exit 1; }
if dpkg-deb -f "$deb" Depends | grep -q 'libncurses'; then
  echo "deb_test: the program draws for itself; ncurses must not be a dependency" >&2
  exit 1
fi
dpkg-deb -f "$deb" Recommends | grep -q 'libpulse0' || { echo "deb_test: libpulse0 is not recommended" >&2; exit 1; }
dpkg-deb -f "$deb" Recommends | grep -q 'bash-completion' || { echo "deb_test: bash-completion is not recommended" >&2; exit 1; }
for completion in bash-completion/completions/varnethil zsh/vendor-completions/_varnethil \
  fish/vendor_completions.d/varnethil.fish; do
  dpkg-deb -c "$deb" | grep -q " \./usr/share/$completion\$" ||
    { echo "deb_test: $completion is not in the package" >&2; exit 1; }
done
if dpkg-deb -f "$deb" Depends | grep -q 'libpulse'; then
  echo "deb_test: libpulse must not be a dependency" >&2
  exit 1
fi

root="$scratch/root"
dpkg -x "$deb" "$root"
program="$root/usr/bin/varnethil"
echo "--- $program --version"
got=$("$program" --version </dev/null)
echo "$got"
[ "$got" = "varnethil $version" ] || { echo "deb_test: --version says \"$got\"" >&2; exit 1; }
echo "--- $program --help"
"$program" --help </dev/null | tee "$scratch/help"
grep -q '^Usage: varnethil ' "$scratch/help" || { echo "deb_test: no usage from --help" >&2; exit 1; }

echo "--- man -l usr/share/man/man1/varnethil.1.gz"
page="$root/usr/share/man/man1/varnethil.1.gz"
rendered=$(MANWIDTH=80 man -l "$page" 2>"$scratch/man.err")
[ ! -s "$scratch/man.err" ] || { cat "$scratch/man.err"; echo "deb_test: man -l complained" >&2; exit 1; }
for section in NAME SYNOPSIS DESCRIPTION "SCREENS AND KEYS" FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
  echo "$rendered" | grep -q "^$section\$" || { echo "deb_test: the man page has no $section" >&2; exit 1; }
done
echo "$rendered" | head -12
echo "--- the package builds, passes lintian and runs"
