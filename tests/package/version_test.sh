#!/bin/sh
# The version is declared once, in CMake's project(); the Debian changelog's
# latest entry and the man page's title must say the same.
# Usage: version_test.sh SOURCE_DIR VERSION
set -eu
source=$1
version=$2
fail=0
changelog=$(sed -n '1s/^varnethil (\([^)]*\)).*/\1/p' "$source/debian/changelog")
[ "$changelog" = "$version" ] || { echo "debian/changelog says \"$changelog\", CMake says \"$version\""; fail=1; }
page=$(sed -n 's/^\.TH VARNETHIL 1 [^ ]* "varnethil \([^"]*\)".*/\1/p' "$source/varnethil.1")
[ "$page" = "$version" ] || { echo "varnethil.1 says \"$page\", CMake says \"$version\""; fail=1; }
exit $fail
