#!/bin/sh
# Builds and runs the terminal benchmark: ./bench/run.sh [bench_terminal options]
set -e
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target bench_terminal
exec "$build/bench/bench_terminal" "$@"
