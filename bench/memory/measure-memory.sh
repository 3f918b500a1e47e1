#!/usr/bin/env bash
# Resident memory of the running game (stage 1, the player walking through doors) against a bare
# window of the same size: the median over a few runs of the peak and of the late resident size.
# Each run makes its own floor, so runs differ by a few MiB; take five or more.
# Usage: bench/memory/measure-memory.sh [build folder] [runs]
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
runs=${2:-5}
frames=600
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ALSOFT_DRIVERS=null HARROWDEEP_WALK_DOORS=4

# Runs one program under Xvfb; prints "peak_kib late_kib": the peak the kernel kept and the median
# of the resident sizes sampled over the middle of the run's second half (start-up and shut-down
# left out).
measure() {
    # A save folder of its own, so options another run wrote cannot change what is measured.
    rm -rf "$scratch/home"; mkdir -p "$scratch/home"
    HOME="$scratch/home" xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
        scratch=$1; shift
        /usr/bin/time -o "$scratch/time" -f "%M" "$@" >"$scratch/out" 2>&1 &
        watcher=$!
        pid=""
        while [ -z "$pid" ] && kill -0 $watcher 2>/dev/null; do pid=$(pgrep -P $watcher | head -1 || true); sleep 0.05; done
        : >"$scratch/samples"
        while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; do
            awk "/^VmRSS/ {print \$2}" /proc/$pid/status >>"$scratch/samples" 2>/dev/null || true
            sleep 0.1
        done
        wait $watcher || true
        count=$(wc -l <"$scratch/samples")
        late=$(sed -n "$((count / 2 + 1)),$((count * 9 / 10))p" "$scratch/samples" | sort -n |
               awk "{a[NR]=\$1} END {print a[int((NR + 1) / 2)] + 0}")
        echo "$(tail -1 "$scratch/time") $late"' measure "$scratch" "$@"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

report() {
    local name=$1; shift
    : >"$scratch/peaks"; : >"$scratch/lates"
    for _ in $(seq "$runs"); do
        read -r peak late < <(measure "$@")
        echo "$peak" >>"$scratch/peaks"; echo "$late" >>"$scratch/lates"
    done
    printf "%-12s peak %4d MiB  late %4d MiB  (median of %d)\n" "$name" \
        $(( $(median <"$scratch/peaks") / 1024 )) $(( $(median <"$scratch/lates") / 1024 )) "$runs"
}

cd "$build"
report "bare window" bench/bare_window "$frames" 960 540
report "game" ./harrowdeep --set-stage=1 --quit-after-frames="$frames"
