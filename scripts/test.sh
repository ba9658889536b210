#!/usr/bin/env bash
# Builds everything (the program, its tests, the benchmarks and the fuzz
# targets) once, with AddressSanitizer and UndefinedBehaviorSanitizer
# (scripts/test-build.sh), and runs every test and every fuzz target's seed
# corpus. The optimised program is what scripts/build.sh builds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
source "$root/scripts/test-build.sh"
export QTWEBENGINE_DISABLE_SANDBOX=1
# The leak checker misreads some dynamic TLS blocks of the libraries the
# toolkit loads at run time (plugins) as ranges to scan, and its tracer then
# crashes at exit, after every test passed; it must not track them.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

start=$SECONDS
configure_test_build
cmake --build "$build" -j"$jobs"
built=$SECONDS
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 900
echo "== build $((built - start)) s, tests $((SECONDS - built)) s"
