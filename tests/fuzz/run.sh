#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build directory and
# runs each for a fixed number of inputs. Usage: tests/fuzz/run.sh [runs]
# Installs the build and fuzzing packages of scripts/packages.txt when they
# are missing (as root, or through sudo).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../../scripts/common.sh
source "$ROOT/scripts/common.sh"
build="$ROOT/build-fuzz"
runs="${1:-200000}"

install_missing_packages build fuzzing
# libFuzzer's runtime ships with clang's compiler-rt.
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
  clang++ -fsanitize=fuzzer -x c++ - -o /dev/null 2>/dev/null ||
  { echo "fuzz: clang++ with libFuzzer is not available" >&2; exit 1; }

generator=""
command -v ninja >/dev/null 2>&1 && generator="-G Ninja"
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$build" $generator -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNETHIL_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_number_reader fuzz_edit_field fuzz_session fuzz_session_corpus

# A session's input is the 502-byte file and then its keys.
for target in fuzz_number_reader:512 fuzz_edit_field:512 fuzz_session:1024; do
  max_len="${target#*:}"
  target="${target%:*}"
  corpus="$build/corpus/$target"
  rm -rf "$corpus" && mkdir -p "$corpus"
  [ "$target" = fuzz_session ] && "$build/tests/fuzz/fuzz_session_corpus" "$corpus"
  echo "fuzz: $target, $runs runs"
  # Each run starts from a fresh random point, which libFuzzer prints on its
  # first line; a run that found something can be replayed from it.
  (cd "$build" && "./tests/fuzz/$target" -runs="$runs" -max_len="$max_len" -print_final_stats=1 "$corpus")
done
