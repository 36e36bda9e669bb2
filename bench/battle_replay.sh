#!/usr/bin/env bash
# Replay speed of the battle scene in a window: starts the local game server, has it fight a
# stage battle ("--state --win --battle-out"), widens that reply to a fixed battle of eight
# fighters a side with normal and critical hits, single-target and group skills and three round
# markers (so the finale runs), and replays it with "--battle" in a window (under a virtual
# display of its own when there is no DISPLAY). Prints the game's own figure of the frames drawn
# from the replay's beginning to the home page: the count, frames per second, the mean and worst
# frame time and how many frames took over 33 ms, then the same for the frames at the frame rate
# the replay began at and for those below it (skill clips and the finale lower it to 24); with
# GAME_FRAME_PHASES=1 in the environment also where the main thread's time went a frame, by
# phase (mean, percentiles and worst of each). The driver keeps no programs from run to run
# (as for the tests), so that every run builds them as a player's first battle does.
# usage: bench/battle_replay.sh [BUILD_DIR]
#   BUILD_DIR  a build with the targets game_app and gameserver (default build/release)
# Prefix it with "taskset -c ..." to keep it off cores that others measure on.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
game="$build/src/game"
gameserver="$build/tools/server/gameserver"
skills="$build/gamedata/server/config/skill.txt"
for file in "$game" "$gameserver" "$skills"; do
  [ -e "$file" ] || { echo "missing $file: build the targets game_app and gameserver" >&2; exit 2; }
done

source "$root/bench/support/battle_setup.sh"

export MESA_SHADER_CACHE_DISABLE=true
run=("$game" --window --server "http://$server" --battle "$work/battle.json" --type 1)
log="$work/replay.log"
if [ -n "${DISPLAY:-}" ]; then
  "${run[@]}" >"$log" 2>&1 &
else
  "$root/tests/support/run-with-xvfb" "${run[@]}" >"$log" 2>&1 &
fi
game_pid=$!
for _ in $(seq 1800); do
  grep -q "^replay frames: " "$log" && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
grep "^replay frames: " "$log" || { echo "the replay did not finish" >&2; tail -n 20 "$log" >&2; exit 1; }
# With GAME_FRAME_PHASES set, the main thread's time a frame by phase.
grep "^phase" "$log" || true
