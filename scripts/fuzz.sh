#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them within a time budget (wall seconds,
# default 300), one target per core at a time. Any finding is summed up at
# the end (target, kept input, first lines of the report) and the exit status is 1.
set -euo pipefail
cd "$(dirname "$0")/.."
budget="${1:-300}"
# Line tables only: reports keep their files and lines, and the build takes far less disk.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRK_FUZZ=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
# Every target, by name: a source file missing here, or a target that did not build, stops the
# run instead of shrinking it unnoticed.
names=(
  fuzz_achievements
  fuzz_ambush
  fuzz_anm2
  fuzz_anmbundle
  fuzz_archive
  fuzz_audiolist
  fuzz_backdrops
  fuzz_bossportraits
  fuzz_challenges
  fuzz_config
  fuzz_consolehistory
  fuzz_costumes
  fuzz_curses
  fuzz_cutscenes
  fuzz_entityconfig
  fuzz_font
  fuzz_fortunes
  fuzz_fxlayers
  fuzz_giantbook
  fuzz_inputconfigs
  fuzz_itempools
  fuzz_items
  fuzz_keyvalue
  fuzz_leaderboard
  fuzz_modmetadata
  fuzz_modshaders
  fuzz_nightmares
  fuzz_ogg
  fuzz_options
  fuzz_org
  fuzz_pcx
  fuzz_persistentgamedata
  fuzz_png
  fuzz_pocketitems
  fuzz_preload
  fuzz_rgba
  fuzz_roombuild
  fuzz_roomsxml
  # The saved run's files.
  fuzz_runstate
  fuzz_rerunstate
  fuzz_olderprogress
  fuzz_firstedition
  fuzz_stageroomfile
  fuzz_stages
  fuzz_subtitles
  fuzz_translations
  fuzz_usercontent
  fuzz_userstats
  fuzz_video
  fuzz_wav
  fuzz_xmldocument
)
for source in tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  [[ " ${names[*]} " == *" $name "* ]] || { echo "$source is not listed in $0"; exit 1; }
done
cmake --build build/fuzz
targets=()
for name in "${names[@]}"; do
  target="build/fuzz/tests/fuzz/$name"
  [ -x "$target" ] || { echo "fuzz target $name was not built"; exit 1; }
  targets+=("$target")
done
# The targets run side by side, one per core, so the budget is the stage's wall time and each
# target gets its share of every core.
jobs=$(nproc)
seconds=$(( budget * jobs / ${#targets[@]} ))
[ "$seconds" -ge 1 ] || seconds=1
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
logs=build/fuzz/logs
rm -rf "$logs" && mkdir -p "$logs"
fuzz_one() {
  target=$1
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="tests/fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  # The files a target writes go to a folder of its own, removed when it ends.
  scratch=$(mktemp -d)
  # Long inputs let deep nesting and long chunks through; the seeds are replayed first.
  if TMPDIR="$scratch" "$target" -max_total_time="$seconds" -max_len=1048576 -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 \
       -artifact_prefix="$logs/$name-" "$corpus" >"$logs/$name.log" 2>&1; then
    echo "== $name for ${seconds}s: $(tail -n 1 "$logs/$name.log")"
  else
    touch "$logs/$name.found"
    echo "== $name for ${seconds}s: FOUND A FAULT"
  fi
  rm -rf "$scratch"
}
export -f fuzz_one
export seconds logs
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1"' _ {}
findings=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  [ -e "$logs/$name.found" ] && findings+=("$name")
done
[ ${#findings[@]} -eq 0 ] && { echo "fuzzing found nothing in ${#targets[@]} targets"; exit 0; }
echo
echo "FUZZING FOUND ${#findings[@]} FAULT(S)"
for name in "${findings[@]}"; do
  echo "---- $name: full log in $logs/$name.log"
  ls "$logs/$name"-* 2>/dev/null | sed 's/^/kept input: /' || echo "kept input: none"
  grep -m 12 -E 'ERROR|runtime error|SUMMARY|==[0-9]+==|#[0-9]+ 0x' "$logs/$name.log" || tail -n 12 "$logs/$name.log"
done
exit 1
