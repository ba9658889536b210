#!/usr/bin/env bash
# Builds the program into build/release: the executable, its player, its
# modules and plug-ins, without the tests. Unity batches compile a third as
# many files; that every file also compiles on its own is
# scripts/check-files.sh's to show.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ccache-env.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
  -DKESTRAVA_TESTS=OFF -DKESTRAVA_BENCHMARKS=OFF
cmake --build "$root/build/release" -j"$(nproc)"
