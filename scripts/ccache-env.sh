# Sourced by the build scripts: one compiler cache for every build folder and
# clone of these sources.
root="${root:?set root to the checkout before sourcing}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Hash paths relative to the checkout, so that another clone of the same
# sources still hits the cache.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
