#!/usr/bin/env bash
# Replay speed of the battle scene in a window: starts the local game server, has it fight a
# stage battle ("--state --win --battle-out"), widens that reply to a fixed battle of eight
# fighters a side with normal and critical hits, single-target and group skills and three round
# markers (so the finale runs), and replays it with "--battle" in a window (under a virtual
# display of its own when there is no DISPLAY). Prints the game's own figure of the frames drawn
# from the replay's beginning to the home page: the count, frames per second and the mean and
# worst frame time.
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

work="$(mktemp -d)"
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
"$gameserver" --port 0 --data "$work/data" --content "$build/gamedata/server" \
  --log "$work/server.log" 2>"$work/status" &
server_pid=$!
for _ in $(seq 100); do
  grep -q "listening on" "$work/status" && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/status" >&2; exit 1; }
  sleep 0.1
done
server="$(sed -n 's/^listening on //p' "$work/status" | head -n 1)"
[ -n "$server" ] || { echo "the game server did not start" >&2; exit 1; }
export XDG_DATA_HOME="$work/xdg"

"$game" --headless --server "http://$server" --state --win --battle-out "$work/fought.json" \
  >"$work/state.out" 2>&1 || { tail -n 5 "$work/state.out" >&2; exit 1; }

python3 - "$work/fought.json" "$skills" "$work/battle.json" <<'PY'
import json, sys
reply = json.load(open(sys.argv[1]))
skills = json.load(open(sys.argv[2]))
single = next(k for k, v in skills.items()
              if isinstance(v, dict) and v.get("type") == 1 and v.get("rarity") in ("A", "B", "S"))
group = next(k for k, v in skills.items() if isinstance(v, dict) and v.get("type") == 2)
units = reply["battle"]["record"]["unit_init"]
for side in ("attack", "defense"):
    base = units[side]
    units[side] = [dict(base[i % len(base)], hp=400, totalHp=400) for i in range(8)]
def act(side, index, kind, hurt, skill=None):
    head = [side, index, kind] + ([int(skill)] if skill else [])
    return [0, head, hurt]
actions = [[1]]
for i in range(8):
    actions.append(act("attack", i, i % 2, [i, 30]))
    actions.append(act("defense", i, i % 2, [i, 30]))
actions.append(act("attack", 0, 2, [0, 60], single))
actions.append(act("defense", 1, 2, [[j, 20] for j in range(8)], group))
actions.append([1])
for i in range(6):
    actions.append(act("attack", i, 0, [i, 25]))
    actions.append(act("defense", i, 1, [i, 25]))
actions.append([1])
reply["battle"]["record"]["actions"] = actions
json.dump(reply, open(sys.argv[3], "w"))
PY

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
