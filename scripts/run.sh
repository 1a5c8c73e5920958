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
# A first build takes a while: it says so and shows cmake's progress. Later
# ones, which only bring it up to date, stay quiet.
if [[ -x "$BUILD_DIR/varnethil" && -x "$BUILD_DIR/make_party" ]]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" "${tests[@]}" >/dev/null
  cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target varnethil make_party >/dev/null
else
  echo "Building varnethil in $BUILD_DIR (the first time takes a little while)..."
  cmake -S "$ROOT" -B "$BUILD_DIR" "${tests[@]}" >/dev/null
  cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target varnethil make_party
fi

# Arguments go to the editor as they are (a party file or its directory).
if (($# > 0)); then
  exec "$BUILD_DIR/varnethil" "$@"
fi

# The editor also takes a name that differs only in case (PARTY.SAV).
if [[ -n "$(find . -maxdepth 1 -iname party.sav -print -quit)" ]]; then
  exec "$BUILD_DIR/varnethil"
fi

# The demo directory goes when the editor ends, unless something in it
# changed (a save, a backup, a kept edit): then it stays, and is named.
demo="$(mktemp -d "${TMPDIR:-/tmp}/varnethil-demo-XXXXXX")"
"$BUILD_DIR/make_party" "$demo/party.sav"
# A save replaces the file, so it counts even when it wrote the same bytes.
signature() { stat -c '%i %y %s' "$demo/party.sav" && cksum <"$demo/party.sav"; }
made="$(signature)"
demo_unchanged() {
  [[ "$(ls -A "$demo")" == party.sav && "$(signature)" == "$made" ]]
}
leave_demo() {
  if demo_unchanged; then
    rm -rf "$demo"
    echo "Removed the unchanged demo party in $demo"
  else
    echo "The demo party in $demo changed; it is kept there."
  fi
}
trap leave_demo EXIT
echo "No party.sav here: opening a demo party in $demo"
status=0
(cd "$demo" && "$BUILD_DIR/varnethil") || status=$?
exit "$status"
