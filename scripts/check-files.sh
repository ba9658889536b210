#!/usr/bin/env bash
# Checks that every source file compiles on its own, tests included. The
# test command's build compiles files in unity batches, where one file's
# includes serve the files after it: each file that follows another in its
# batch is compiled here alone, for syntax only (no code, no link), with its
# batch's flags. The first file of a batch, and the files built outside
# batches, are compiled alone by the build itself. Clang checks them: its
# front end is a quarter faster than the build's compiler on these sources
# and reads the same standard library, and it is the stricter of the two
# where a template needs a type that a file declares only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/test-build.sh"
configure_test_build >/dev/null
clang="$(command -v clang++)" || { echo "check-files.sh needs clang++ (scripts/setup.sh installs it)" >&2; exit 1; }
commands="$build/check-files.txt"
cmake -DDATABASE="$build/compile_commands.json" -DOUTPUT="$commands" -DCOMPILER="$clang" -P "$root/cmake/SyntaxCheckCommands.cmake"
echo "Checking $(wc -l <"$commands") files, each on its own"
cd "$build"
tr '\n' '\0' <"$commands" | xargs -0 -P "$(nproc)" -n 1 sh -c
echo "Every file compiles on its own"
