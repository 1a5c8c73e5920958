#!/usr/bin/env bash
# Installs what the benchmark needs, builds it and runs it:
# ./bench/run.sh [bench_terminal options]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/common.sh"
install_missing_packages build tests benchmark
[ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" --target bench_terminal
exec "$BUILD_DIR/bench/bench_terminal" "$@"
