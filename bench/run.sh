#!/usr/bin/env bash
# Installs what the benchmark needs, builds it and runs it:
# ./bench/run.sh [bench_terminal options]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/common.sh"
install_missing_packages build tests benchmark
cmake -S "$ROOT" -B "$BUILD_DIR" -DVARNETHIL_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" --target bench_terminal
exec "$BUILD_DIR/bench/bench_terminal" "$@"
