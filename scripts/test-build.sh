# Sourced by scripts/test.sh and scripts/check-files.sh: the build folder of
# the test command and the function that configures it. One build with
# AddressSanitizer and UndefinedBehaviorSanitizer instead of an optimised one
# beside a sanitized one keeps a run from a cold cache short: compiling is
# most of such a run. It is a unity build (a third of the compiles) with line
# tables only, which a failure's stack needs; full debug information was half
# of the compile time and most of the link time.
root="${root:?set root to the checkout before sourcing}"
source "$root/scripts/ccache-env.sh"
build="$root/build/asan"
configure_test_build() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_UNITY_BUILD=ON -DKESTRAVA_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_C_FLAGS_DEBUG="-g1"
}
