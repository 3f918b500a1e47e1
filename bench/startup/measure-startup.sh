#!/usr/bin/env bash
# Process CPU (user + system) to the first swapped frame: the game with "--quit-after-frames=1"
# against a bare window that opens, makes its context and swaps once. Each runs RUNS times under
# its own virtual screen; the median of each is printed, with the ratio.
# Usage: bench/startup/measure-startup.sh [BUILD_DIR] [RUNS] [BARE_WINDOW]
# (BARE_WINDOW defaults to the one in BUILD_DIR; give it to measure another build's game.)
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
runs=${2:-5}
bare_window=$(realpath "${3:-$build/bench/bare_window}")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export ALSOFT_DRIVERS=null HOME="$home"

# Prints user+system seconds and the peak resident size (KiB) of one run of the command.
cpu_of() {
  local out
  out=$(mktemp)
  xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -o "$out" -f "%U %S %M" "$@" >/dev/null 2>&1 || true
  # A failed run puts the exit status first; the figures are on the last line.
  tail -n 1 "$out" | awk '{ printf "%.3f %d\n", $1 + $2, $3 }'
  rm -f "$out"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {
  local name=$1
  shift
  local values=()
  for _ in $(seq "$runs"); do
    values+=("$(cpu_of "$@" | cut -d' ' -f1)")
  done
  local middle
  middle=$(printf '%s\n' "${values[@]}" | median)
  echo "$name: median $middle s of CPU over $runs runs (${values[*]})" >&2
  echo "$middle"
}

cd "$build"
# A first run writes the options and the save folder, as a player's first start does; the runs
# measured are the starts after it.
cpu_of ./harrowdeep --quit-after-frames=1 >/dev/null
game=$(measure game ./harrowdeep --quit-after-frames=1)
bare=$(measure "bare window" "$bare_window")
awk -v g="$game" -v b="$bare" 'BEGIN { printf "game %.3f s, bare window %.3f s, ratio %.2f\n", g, b, g / b }'
