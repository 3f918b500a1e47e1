#!/usr/bin/env bash
# CPU the running game spends while the frame pacer holds it at 60 passes a second: stage 1 on
# two cores under Xvfb (1280x720), the player walking through doors. Each run reports the CPU
# seconds per second of the run (1.0 = one core busy) and the passes per second; the builds
# given take turns, so a busy machine weighs on each alike. Prints the median of the runs.
# With vertical sync on (the default option) the buffer swap may pace the loop by itself; VSYNC=0
# in the environment turns the option off so that the pacer's own wait holds the loop.
# CORES (default "0,1") names the cores the game may use.
# Usage: [VSYNC=0] [CORES=0,1] bench/pacing/measure-pacing-cpu.sh [runs] build-folder...
set -euo pipefail
runs=${1:-5}
shift || true
[ $# -gt 0 ] || set -- build/release
frames=900
save_folder="Ballads of Vemor Harrowdeep+"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ALSOFT_DRIVERS=null HARROWDEEP_WALK_DOORS=4

# Prints "cores fps" for one run of the game in the build folder.
measure() {
    rm -rf "$scratch/home"; mkdir -p "$scratch/home"
    if [ "${VSYNC:-1}" = 0 ]; then
        mkdir -p "$scratch/home/Documents/My Games/$save_folder"
        printf '[Options]\nVSync=0\n' >"$scratch/home/Documents/My Games/$save_folder/options.ini"
    fi
    (cd "$1" && HOME="$scratch/home" xvfb-run -a -s "-screen 0 1280x720x24" \
        /usr/bin/time -o "$scratch/time" -f "%e %U %S" taskset -c "${CORES:-0,1}" \
        ./harrowdeep --set-stage=1 --quit-after-frames="$frames" >/dev/null 2>&1) || true
    read -r wall user system <"$scratch/time"
    awk -v w="$wall" -v u="$user" -v s="$system" -v f="$frames" 'BEGIN {printf "%.3f %.1f\n", (u + s) / w, f / w}'
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for build in "$@"; do : >"$scratch/$(echo "$build" | md5sum | cut -c1-8)"; done
for _ in $(seq "$runs"); do
    for build in "$@"; do
        measure "$build" >>"$scratch/$(echo "$build" | md5sum | cut -c1-8)"
    done
done
for build in "$@"; do
    file="$scratch/$(echo "$build" | md5sum | cut -c1-8)"
    printf "%-40s cores %s  passes/s %s  (median of %d)\n" "$build" \
        "$(cut -d' ' -f1 "$file" | median)" "$(cut -d' ' -f2 "$file" | median)" "$runs"
done
