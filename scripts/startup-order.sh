#!/usr/bin/env bash
# Writes app/startup.order: the executable's functions that start-up runs,
# up to the main window's first idle. An optimised build links their code
# first and together, so that start-up reads fewer pages of the executable.
#
# Usage: scripts/startup-order.sh [build folder]   (default build/release)
# Needs valgrind and xvfb-run. Run it after changes to start-up, then rebuild.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
program="$build/bin/kestrava"
[[ -x "$program" ]] || { echo "no program at $program: build it first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/tmp"

# A fresh profile and temporary folder, as at a first start.
XDG_CONFIG_HOME="$work/config" TMPDIR="$work/tmp" xvfb-run -a \
  valgrind --tool=callgrind --demangle=no --dump-line=no --callgrind-out-file="$work/callgrind.out" \
  "$program" >"$work/log" 2>&1 &
runner=$!

# The first idle: the program's CPU time (in ticks of 10 ms) grows by no
# more than its timers' few ticks a second, for two seconds.
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo gone; }
pid=""
last=""
still=0
for _ in $(seq 1 600); do
  sleep 1
  if [[ -z "$pid" ]]; then
    pid="$(pgrep -f -n "^[^ ]*valgrind[^ ]* .*callgrind-out-file=$work/" || true)"
    continue
  fi
  now="$(cpu_of "$pid")"
  [[ "$now" == gone ]] && break
  if [[ -n "$last" ]] && ((now - last <= 3)); then
    still=$((still + 1))
    ((still >= 2)) && break
  else
    still=0
  fi
  last="$now"
done
[[ -n "$pid" ]] && kill -TERM "$pid" 2>/dev/null || true
wait "$runner" || true
[[ -s "$work/callgrind.out" ]] || { echo "no profile written; the run's output:" >&2; cat "$work/log" >&2; exit 1; }

# Every function of the executable's own object with a cost, by name.
out="$root/app/startup.order"
awk -v exe="$(readlink -f "$program")" '
  # Names are given once, with their number, and later by the number alone;
  # a called function (cfn=) or its object (cob=) may be the one that names it.
  function named(spec, table,    id) {
    if (!match(spec, /^\([0-9]+\)/)) return spec
    id = substr(spec, RSTART, RLENGTH)
    if (length(spec) > RLENGTH) table[id] = substr(spec, RLENGTH + 2)
    return table[id]
  }
  /^ob=/ { inExe = (named(substr($0, 4), objects) == exe); next }
  /^cob=/ { named(substr($0, 5), objects); next }
  /^cfn=/ { named(substr($0, 5), functions); next }
  /^fn=/ {
    name = named(substr($0, 4), functions)
    # Code without a symbol is named by its address: nothing to order.
    if (inExe && name !~ /^0x/ && !(name in seen)) { seen[name] = 1; print name }
  }
' "$work/callgrind.out" >"$out.new"
[[ -s "$out.new" ]] || { rm -f "$out.new"; echo "the profile names no function of $program" >&2; exit 1; }
mv "$out.new" "$out"
echo "$(wc -l <"$out") functions written to $out"
