# Sourced by the replay benchmarks: with $build, $game, $gameserver and $skills set, starts the
# local game server in a temporary folder ($work, removed on exit; the server's address in
# $server), has it fight a stage battle and widens that reply into $work/battle.json: a fixed
# battle of eight fighters a side with normal and critical hits, single-target and group skills
# and three round markers (so the finale runs).
source "$(dirname "${BASH_SOURCE[0]}")/start_server.sh"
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

