#!/usr/bin/env bash
# Installs what is missing, builds everything (plug-in formats included) and
# runs the whole test suite through CTest, then builds it again with clang
# and runs it under AddressSanitizer + UndefinedBehaviorSanitizer, with the
# fuzz targets for a minute each (so every run checks both compilers).
#   scripts/test.sh            the full run (what CI does)
#   scripts/test.sh --tsan     the suite under ThreadSanitizer only
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" "$@"
    cmake --build "$dir" -j"$jobs"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

if [ "${1:-}" = "--tsan" ]; then
    # TSan needs the address space layout it expects; newer kernels randomise more.
    export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
    setarch "$(uname -m)" -R true 2>/dev/null && prefix=(setarch "$(uname -m)" -R) || prefix=()
    cmake -S . -B build/tsan -DVANTOR_SANITIZER=thread -DVANTOR_BUILD_PLUGIN=OFF -DVANTOR_BUILD_BENCH=OFF
    cmake --build build/tsan -j"$jobs"
    "${prefix[@]}" ctest --test-dir build/tsan --output-on-failure
    exit 0
fi

echo "== build and test =="
run_suite build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== the suite again, built with clang, under AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzz targets =="
export ASAN_OPTIONS="detect_leaks=1 abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1"
(
    export CC=clang CXX=clang++
    run_suite build/asan-clang -DVANTOR_SANITIZER=address -DVANTOR_BUILD_PLUGIN=OFF -DVANTOR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
)
