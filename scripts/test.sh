#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the ordinary build (build/),
# then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-sanitize/), where any sanitizer report fails its test. In CI (CI=true) warnings
# of the ordinary build are errors. QUILLARY_SKIP_SANITIZE=1 runs the ordinary build only.
set -euo pipefail
cd "$(dirname "$0")/.."
werror=()
[ "${CI:-}" = true ] && werror=(-DQUILLARY_WERROR=ON)
jobs=$(nproc)

echo "== build and test (build/)"
scripts/build.sh "${werror[@]}"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

[ "${QUILLARY_SKIP_SANITIZE:-}" = 1 ] && exit 0

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/)"
# Warnings are the ordinary build's gate: GCC's analysis under the sanitizers' instrumentation
# reports truncations and uninitialised values the ordinary build does not see.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLARY_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize --output-on-failure -j"$jobs" --timeout 1200
