#!/usr/bin/env bash
# An hour of play under Xvfb: the soak mod (main.lua beside this script) moves through every
# stage and stage type, walks rooms, shoots, spawns monsters and drops bombs, while the game's
# resident memory is sampled every 30 s. At the end it prints the samples' summary: the spread of
# memory once every floor kind was seen (one full turn of the mod's floors), the log's size, the
# assertions logged and any crash dump; the exit status is 1 when the spread passes 10 %, the
# game crashed or asserted, or the log passed 2 MB.
# Usage: bench/soak/soak.sh [build folder] [seconds, default 3600] [frames per floor, default 2400]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build/release}" && pwd)
seconds=${2:-3600}
floorFrames=${3:-2400}
interval=30
# The mod visits the game's 30 floors (stage and look) before any comes back.
warmFloors=30
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ALSOFT_DRIVERS=null

save="$scratch/home/Documents/My Games/Ballads of Vemor Harrowdeep+"
mods="$save Mods"
mkdir -p "$mods/soak" "$save"
cp "$here/main.lua" "$here/metadata.xml" "$mods/soak/"
# The mod reads its pace from this file: the game's scripts see no environment.
echo "return $floorFrames" >"$mods/soak/pace.lua"

cd "$build"
frames=$((seconds * 60))
HOME="$scratch/home" xvfb-run -a -s "-screen 0 1280x720x24" \
    ./harrowdeep --set-stage=1 --quit-after-frames="$frames" >"$scratch/out" 2>&1 &
runner=$!
pid=""
while [ -z "$pid" ] && kill -0 $runner 2>/dev/null; do
    pid=$(pgrep -f -n "^./harrowdeep --set-stage=1 --quit-after-frames=$frames" || true)
    sleep 0.2
done
echo "seconds,rss_kib,floors" >"$scratch/samples.csv"
start=$(date +%s)
while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo "")
    floors=$(grep -c "soak floor" "$save/log.txt" 2>/dev/null || echo 0)
    [ -n "$rss" ] && echo "$(( $(date +%s) - start )),$rss,$floors" | tee -a "$scratch/samples.csv"
    for _ in $(seq $((interval * 5))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
done
status=0
wait $runner || status=$?
cp "$scratch/samples.csv" "$build/soak-samples.csv"
cp "$save/log.txt" "$build/soak-log.txt" 2>/dev/null || true

logBytes=$(stat -c %s "$save/log.txt" 2>/dev/null || echo 0)
asserts=$(grep -c "\[ASSERT\]" "$save/log.txt" 2>/dev/null || true)
dumps=$(find "$save" -name "*.dmp" | wc -l)
summary=$(awk -F, -v warm="$warmFloors" 'NR > 1 && $3 >= warm {
        n++; if (min == "" || $2 < min) min = $2; if ($2 > max) max = $2 }
    END { if (n == 0) print "0 0 0"; else print n, min, max }' "$scratch/samples.csv")
read -r warmSamples low high <<<"$summary"
floors=$(grep -c "soak floor" "$save/log.txt" 2>/dev/null || true)
echo "exit status: $status, floors: $floors, log: $logBytes bytes, assertions: $asserts, crash dumps: $dumps"
echo "samples once every floor kind was seen: $warmSamples, resident $((low / 1024)) to $((high / 1024)) MiB"
echo "samples: $build/soak-samples.csv, log: $build/soak-log.txt"
failed=0
[ "$status" -eq 0 ] || failed=1
[ "$asserts" -eq 0 ] && [ "$dumps" -eq 0 ] || failed=1
[ "$logBytes" -le 2000000 ] || failed=1
if [ "$warmSamples" -gt 0 ]; then
    # Within 10 %: the highest sample at most a tenth above the lowest.
    [ $((high * 10)) -le $((low * 11)) ] || failed=1
else
    echo "the run ended before every floor kind was seen"
fi
exit $failed
