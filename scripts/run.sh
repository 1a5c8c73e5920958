#!/usr/bin/env bash
# Installs what is missing, builds, and opens the editor on ./party.sav, or on
# a demo party in a scratch directory when there is none here.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/common.sh"

install_missing_packages build
# The editor and the party generator only. A first configure leaves the tests
# out, as they need packages of their own; a build directory that the tests
# configured keeps them.
tests=()
[[ -f "$BUILD_DIR/CMakeCache.txt" ]] || tests=(-DVARNETHIL_TESTS=OFF)
cmake -S "$ROOT" -B "$BUILD_DIR" "${tests[@]}" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target varnethil make_party >/dev/null

# Arguments go to the editor as they are (a party file or its directory).
if (($# > 0)); then
  exec "$BUILD_DIR/varnethil" "$@"
fi

# The editor also takes a name that differs only in case (PARTY.SAV).
if [[ -n "$(find . -maxdepth 1 -iname party.sav -print -quit)" ]]; then
  exec "$BUILD_DIR/varnethil"
fi

demo="$(mktemp -d "${TMPDIR:-/tmp}/varnethil-demo-XXXXXX")"
"$BUILD_DIR/make_party" "$demo/party.sav"
echo "No party.sav here: opening a demo party in $demo"
cd "$demo"
exec "$BUILD_DIR/varnethil"
