#!/usr/bin/env bash
# Builds the program into build/release.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/ccache-env.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAVA_BENCHMARKS=OFF
cmake --build "$root/build/release" -j"$(nproc)"
