#!/usr/bin/env bash
# Process CPU (user + system) to the FRAMES-th swapped frame (the first by default): the game with
# "--quit-after-frames=FRAMES" against a bare window that opens, makes its context and swaps once.
# The two run in turn, RUNS times each, each under its own virtual screen, so a busy machine
# weighs on both alike; the median of each is printed with their ratio, and the page faults
# (minor) of each median run.
# Usage: bench/startup/measure-startup.sh [BUILD_DIR] [RUNS] [BARE_WINDOW] [FRAMES]
# (BARE_WINDOW defaults to the one in BUILD_DIR; give it to measure another build's game.)
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
runs=${2:-5}
bare_window=$(realpath "${3:-$build/bench/bare_window}")
frames=${4:-1}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export ALSOFT_DRIVERS=null HOME="$home"

# Prints "CPU-seconds minor-faults" of one run of the command.
cpu_of() {
  local out
  out=$(mktemp)
  xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -o "$out" -f "%U %S %R" "$@" >/dev/null 2>&1 || true
  # A failed run puts the exit status first; the figures are on the last line.
  tail -n 1 "$out" | awk '{ printf "%.3f %d\n", $1 + $2, $3 }'
  rm -f "$out"
}

# The middle line of "seconds faults" lines, ordered by seconds.
median() { sort -n | awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'; }

cd "$build"
# A first run writes the options and the save folder, as a player's first start does; the runs
# measured are the starts after it.
cpu_of ./harrowdeep --quit-after-frames=1 >/dev/null
game_runs=()
bare_runs=()
for _ in $(seq "$runs"); do
  game_runs+=("$(cpu_of ./harrowdeep --quit-after-frames="$frames")")
  bare_runs+=("$(cpu_of "$bare_window")")
done
game=$(printf '%s\n' "${game_runs[@]}" | median)
bare=$(printf '%s\n' "${bare_runs[@]}" | median)
echo "game runs (s faults): $(printf '%s, ' "${game_runs[@]}")"
echo "bare window runs:     $(printf '%s, ' "${bare_runs[@]}")"
awk -v g="$game" -v b="$bare" 'BEGIN {
  split(g, gv, " "); split(b, bv, " ");
  printf "median: game to frame '"$frames"' %.3f s (%d faults), bare window %.3f s (%d faults), ratio %.2f\n", gv[1], gv[2], bv[1], bv[2], gv[1] / bv[1] }'
