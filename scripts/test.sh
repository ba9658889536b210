#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, and a build with
# AddressSanitizer and UndefinedBehaviorSanitizer. With clang present, the
# fuzz targets are built too and run over their corpora. All three are unity
# builds (a third of the compiles, which is most of a cold run's time) and keep
# no more debug information than a failure's stack needs: none in the
# optimised builds, line tables in the sanitizer build. Debug information was
# half of the compile time and most of the link time of a cold run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Hash paths relative to the checkout, so that another clone of the same
# sources still hits the cache.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export QTWEBENGINE_DISABLE_SANDBOX=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Configures, builds and tests one build folder, saying how long each took.
run() {
  local dir="$1"; shift
  local start=$SECONDS
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j"$jobs"
  local built=$SECONDS
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 900
  echo "== $(basename "$dir"): build $((built - start)) s, tests $((SECONDS - built)) s"
}

echo "== normal build"
run "$root/build/test" -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
echo "== sanitizer build"
run "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_UNITY_BUILD=ON -DKESTRAVA_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1" -DKESTRAVA_APP=OFF -DKESTRAVA_BENCHMARKS=OFF
if command -v clang++ >/dev/null 2>&1 && [ -n "$(find "$root/fuzz" -mindepth 2 -name CMakeLists.txt -print -quit)" ]; then
  echo "== fuzz targets"
  CC=clang CXX=clang++ run "$root/build/fuzz" -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON -DKESTRAVA_FUZZERS=ON \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -g1 -DNDEBUG" \
    -DKESTRAVA_APP=OFF -DKESTRAVA_BENCHMARKS=OFF
fi
