#!/usr/bin/env bash
# Runs "--battle FILE" in a window on the X display it is given (a virtual one under ctest) with
# a battle the local game server fought ("--state --win --battle-out"): from the home page the
# saved reply is replayed on the battle scene on the battle background (a screenshot written to
# $SHOT as a PNG when set; the field, over which a round's banner may lie, is not blank), and the
# home page shows again after the battle; the result screen and the home page pass the layout
# check the program makes of what it shows; two more replays of the file go the same way event
# for event (the test channel's "replay: ..."). A
# damaged file is refused with exit status 1 and a battle type outside 1 to 5 with status 2,
# before any window opens.
# usage: battle_option_test.sh GAME_PROGRAM GAMESERVER_PROGRAM SERVER_CONTENT_DIR
# Exits 77 (skipped) where there is no display, no xdotool or no xwd.
set -u
game=$1
gameserver=$2
content=$3
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3
server_pid=""
trap 'rm -rf "$workdir"; [ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null' EXIT

"$gameserver" --port 0 --data "$workdir/data" --content "$content" --log "$workdir/server.log" \
  --new-player-guide 1 \
  2>"$workdir/status" &
server_pid=$!
within 60 grep -q "listening on" "$workdir/status"
address="$(sed -n 's/^listening on //p' "$workdir/status" | head -n 1)"
[ -n "$address" ] || fail "the game server did not start"

export XDG_DATA_HOME="$workdir/xdg"
reply="$workdir/battle.json"
env -u DISPLAY timeout 120 "$game" --headless --server "http://$address" --state --win \
  --battle-out "$reply" >"$workdir/state.out" 2>&1 || fail "the battle was not fought: $(tail -n 5 "$workdir/state.out")"
[ -s "$reply" ] || fail "no battle saved"

# A damaged reply is refused before any window opens.
printf '{"battle": {"record": []}}' >"$workdir/bad.json"
"$game" --headless --battle "$workdir/bad.json" >"$workdir/bad.out" 2>&1
[ $? = 1 ] || fail "a damaged reply was not refused"
grep -q "^battle refused: " "$workdir/bad.out" || fail "no reason given: $(cat "$workdir/bad.out")"

# A battle type outside 1 to 5 is refused before any window opens.
"$game" --headless --battle "$reply" --type 9 >"$workdir/type.out" 2>&1
[ $? = 2 ] || fail "battle type 9 was not refused"
grep -q "^--type takes a battle type from 1 to 5" "$workdir/type.out" || fail "$(cat "$workdir/type.out")"

# The fought battle widened to four fighters a side, with normal and critical hits and three
# round markers, so that the finale runs with survivors on both sides.
python3 - "$reply" "$workdir/finale.json" <<'PY' || fail "the battle could not be widened"
import json, sys
reply = json.load(open(sys.argv[1]))
units = reply["battle"]["record"]["unit_init"]
for side in ("attack", "defense"):
    base = units[side]
    units[side] = [dict(base[i % len(base)], hp=400, totalHp=400) for i in range(4)]
def act(side, index, kind, hurt):
    return [0, [side, index, kind], hurt]
reply["battle"]["record"]["actions"] = [
    [1], act("attack", 0, 0, [0, 30]), act("defense", 1, 1, [1, 60]),
    [1], act("attack", 2, 1, [2, 400]), act("defense", 3, 0, [3, 30]),
    [1]]
json.dump(reply, open(sys.argv[2], "w"))
PY
reply=$workdir/finale.json

start "$game" --window --server "http://$address" --battle "$reply" --type 1 --layout-report strict
await_seconds=90
await find_window || fail "no window"
await has "battle type 1 handed over" 1 || fail "the saved battle was not handed over"
# The activity list that greets the player is closed before the replay, not left over it.
has "home: the greeting closed" || fail "the greeting was not closed before the replay"
await has "battle begins" 1 || fail "the replay did not begin"
not_blank "the saved battle's field"      # a round's banner may lie over it
if [ -n "${SHOT:-}" ]; then
    xwd -id "$window" -silent | python3 "$here/xwd2png.py" "$SHOT" || fail "no screenshot"
fi
await logged "^target result.close " || fail "no result screen after the replay"
pause 1
layout_ok "the saved battle's result screen"
close_battle_screens 2 || fail "the home page did not come back"
pause 1
layout_ok "the home page after the saved battle"

# The same saved battle replays the same every time: its rounds, actions, the fighters that go
# down and the result come in one order in three replays in a row.
course() { channel | sed -n '/^replay: /p' | sed '/^replay: result$/q'; }
course >"$workdir/course1"
grep -q "^replay: finale$" "$workdir/course1" && grep -q "^replay: down " "$workdir/course1" ||
  fail "no finale or no fighter down: $(cat "$workdir/course1")"
for run in 2 3; do
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  log=$workdir/log$run
  start "$game" --window --server "http://$address" --battle "$reply" --type 1
  await has "replay: result" || fail "replay $run did not end"
  course >"$workdir/course$run"
  cmp -s "$workdir/course1" "$workdir/course$run" ||
    fail "replay $run went otherwise: $(diff "$workdir/course1" "$workdir/course$run" | head -n 20)"
done
exit 0
