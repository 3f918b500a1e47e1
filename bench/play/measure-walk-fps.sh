#!/usr/bin/env bash
# Frames per second and CPU per frame of the running game while the player walks: stage 1 under
# its own virtual screen (1280x720), the game and the screen's server both held to CORES, the
# walking keys held down in turn (right, down, left, up, a second each) through the screen's
# test-input extension. Frames are counted by the software renderer's own counter (a line a
# second); the first WARMUP seconds are left out. CPU is the game's and the server's together.
# With WINDOW (WIDTHxHEIGHT) the game's options ask for a window of that size; the virtual
# screen is made large enough for it. With MODE "fighting" the player also shoots the other way
# round, in a room a small mod keeps at 20 monsters (refilled as they die) and in which the
# player takes no damage, so the fight lasts the whole measure.
# Usage: bench/play/measure-walk-fps.sh [BUILD_DIR] [SECONDS] [CORES] [WARMUP] [WINDOW] [MODE]
# (needs Xvfb, xdotool and xdpyinfo: apt-get install xvfb xdotool x11-utils)
set -euo pipefail
build=$(cd "${1:-build/release}" && pwd)
seconds=${2:-20}
cores=${3:-0,1}
warmup=${4:-5}
window=${5:-}
mode=${6:-walking}
work=$(mktemp -d)
server=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

screen=1280x720x24
[ -n "$window" ] && screen=1920x1080x24
display=":$((90 + RANDOM % 400))"
taskset -c "$cores" Xvfb "$display" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display" HOME="$work" ALSOFT_DRIVERS=null
export GALLIUM_HUD=fps GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR="$work"

# Clock ticks of user and system time of a process so far.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The fight's mod: 20 chasers (type 10) kept in the room, the players (type 1) spared.
write_fight_mod() {
  local mods
  mods=$(find "$work" -type d -name '*Mods' | head -n 1)
  [ -n "$mods" ] || { echo "no mods folder was made under $work" >&2; exit 1; }
  mkdir -p "$mods/fightcrowd"
  cat >"$mods/fightcrowd/main.lua" <<'LUA'
local m = {}
Vemor.RegisterMod(m, 'Fight crowd', 1)
Vemor.AddCallback(m, 11, function() return false end, 1)
Refilled = 0
Vemor.AddCallback(m, 1, function()
  for _ = Vemor.CountEntities(nil, 10, -1, -1), 19 do
    Vemor.Spawn(10, 0, 0, Vemor.GetRandomPosition(), Vector(0, 0), nil)
    Refilled = Refilled + 1
  end
  if Vemor.GetFrameCount() % 300 == 0 then
    Vemor.DebugString('fight crowd: ' .. Vemor.CountEntities(nil, 10, -1, -1) .. ' monsters, ' .. Refilled .. ' spawned')
  end
end, -1)
LUA
}

cd "$build"
if [ -n "$window" ] || [ "$mode" = fighting ]; then
  # A first start writes the options file and makes the save and mods folders.
  ./harrowdeep --quit-after-frames=1 >/dev/null 2>&1 || true
fi
if [ -n "$window" ]; then
  options=$(find "$work" -name options.ini | head -n 1)
  sed -i -e "s/^WindowWidth=.*/WindowWidth=${window%x*}\r/" -e "s/^WindowHeight=.*/WindowHeight=${window#*x}\r/" "$options"
fi
[ "$mode" = fighting ] && write_fight_mod
taskset -c "$cores" ./harrowdeep --set-stage=1 >"$work/log" 2>&1 &
game=$!
window=$(xdotool search --sync --onlyvisible --pid "$game" 2>/dev/null | head -n 1)
xdotool mousemove --window "$window" 200 200 windowfocus --sync "$window" 2>/dev/null || true
size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
sleep "$warmup"
start_lines=$(wc -l <"$work/fps")
start_ticks=$(( $(ticks "$game") + $(ticks "$server") ))
end=$((SECONDS + seconds))
shoot=(Left Up Right Down)
while [ "$SECONDS" -lt "$end" ]; do
  turn=0
  for key in d s a w; do
    [ "$mode" = fighting ] && xdotool keydown "${shoot[$turn]}"
    xdotool keydown "$key"; sleep 1; xdotool keyup "$key"
    [ "$mode" = fighting ] && xdotool keyup "${shoot[$turn]}"
    turn=$((turn + 1))
  done
done
end_ticks=$(( $(ticks "$game") + $(ticks "$server") ))
tail -n +"$((start_lines + 1))" "$work/fps" >"$work/fps.walk"
hz=$(getconf CLK_TCK)
frames=$(awk '{ sum += $1 } END { print sum }' "$work/fps.walk")
sort -n "$work/fps.walk" | awk -v t=$((end_ticks - start_ticks)) -v hz="$hz" -v frames="$frames" -v size="$size" -v mode="$mode" '
  { v[NR] = $1 }
  END {
    printf "window %s, %s %d s: frames per second median %.1f, lowest %.1f, highest %.1f; CPU per frame (game and X server) %.1f ms\n",
      size, mode, NR, v[int((NR + 1) / 2)], v[1], v[NR], 1000.0 * t / hz / frames }'
