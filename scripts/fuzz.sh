#!/usr/bin/env bash
# The long fuzz run: the parsers' fuzz targets (tests/fuzz) built with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, run coverage-guided for
# SECONDS (default 600) in one process per core, from the seeds of every target. Inputs
# that crash are kept in build-fuzz/crashes/; the corpus grows in build-fuzz/corpus/.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
seconds=${1:-600}
jobs=$(nproc)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLARY_FUZZ=ON \
  >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_parsers
mkdir -p build-fuzz/corpus build-fuzz/crashes
# The seeds come from the ordinary build's driver of the same targets.
QUILLARY_BUILD_TARGET=fuzz_parsers scripts/build.sh >/dev/null
build/bin/fuzz_parsers --write-seeds build-fuzz/corpus
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-fuzz/bin/fuzz_parsers -fork="$jobs" -max_total_time="$seconds" -ignore_crashes=1 \
  -artifact_prefix=build-fuzz/crashes/ -print_final_stats=1 build-fuzz/corpus 2>&1 |
  tee build-fuzz/fuzz.log | grep -E "^#[0-9]+.*DONE|INFO: fuzzed|crash-|==ERROR" || true
echo "fuzz: $(grep -c . <(ls build-fuzz/crashes)) crashing inputs in build-fuzz/crashes/"
