#!/usr/bin/env bash
# Runs "--home" in a window against the local game server for a player past the tutorial whose
# stored state holds two skill chapters (one missing fragments, one complete), two forge maps
# and the forge's materials, and taps through the activity hub with xdotool: the footer's
# activity entry; the forge page, its map chooser (the first map, OK) and the forge; the strip
# dragged to its end, the first chapter's page, a missing fragment's holders and a snatch
# replayed by the battle scene, back to the hub (through the failure dialogue when the fragment
# did not come); the complete chapter's page and its merge; home. The steps follow by their
# trace lines, and the pages pass the layout check. Places come from the screens'
# layout (640 x 960): the icon strip is 520 wide at x 60, icons 88 wide every 103.
# usage: chapter_test.sh GAME_PROGRAM GAMESERVER_PROGRAM SERVER_DATA_DIR
# Exits 77 (skipped) where there is no display, no xdotool, no xwd or no curl.
set -u
game=$1
gameserver=$2
server_data=$3
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3 curl
start_server "$gameserver"

# The program's own account, made and taken past the tutorial before the program signs in.
endpoint="http://$address/qz/index.php?"
jar="$workdir/cookies"
reply=$(curl -s -c "$jar" -d "tokenkey=developer&serverId=1&openId=null" \
    "${endpoint}c=gamecenter&m=QzUserLogin")
id=$(printf '%s' "$reply" | python3 -c 'import json, sys; print(json.load(sys.stdin)["data"]["userid"])') ||
    { echo "FAIL: no sign-in: $reply"; exit 1; }
curl -s -b "$jar" -d "openId=$id&name=develop&serverId=1" "${endpoint}c=user&m=createuser" |
    grep -q '"errno":0' || { echo "FAIL: no player"; exit 1; }
curl -s -b "$jar" -d "serverId=1&openId=$id" "${endpoint}c=user&m=guide" | grep -q '"errno":0' ||
    { echo "FAIL: the tutorial did not end"; exit 1; }

# The stored state, shaped between requests (the server reads it for every request): the
# first skills of rarity C (kind 1) and D (kind 2) as chapters holding fragments 1 and 1, 2, 3;
# maps of the first two equipments of rarity C and enough of both materials for one.
chapters=$(python3 - "$workdir/data/players.sqlite" "$id" "$server_data/config" <<'PY'
import json, sqlite3, sys
db, player, config = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def rows(name):
    with open(f"{config}/{name}.txt", encoding="utf-8") as f:
        table = json.load(f)
    return [(int(k), v) for k, v in table.items() if isinstance(v, dict)]
def skill_of(rarity, kind):
    return next(k for k, v in rows("skill") if v.get("rarity") == rarity and v.get("type") == kind)
c, d = skill_of("C", 1), skill_of("D", 2)
maps = [k for k, v in rows("equipments") if v.get("rarity") == "C"][:2]
con = sqlite3.connect(db)
state = json.loads(con.execute("SELECT state FROM players WHERE user_id = ?", (player,)).fetchone()[0])
state["skill_block_list"] = [c, d]
state["user_block_items"] = [{"skillId": c, "blockType": 1, "num": 1}] + [
    {"skillId": d, "blockType": part, "num": 1} for part in (1, 2, 3)]
items = state.setdefault("user_items", {})
items["1027"] = {"itemId": 1027, "num": 5, "type": 2}
items["1028"] = {"itemId": 1028, "num": 3, "type": 2}
for equipment in maps:
    items[str(equipment * 100)] = {"itemId": equipment * 100, "num": 1, "type": 10}
con.execute("UPDATE players SET state = ? WHERE user_id = ?", (json.dumps(state), player))
con.commit()
print(c, d)
PY
) || { echo "FAIL: the stored state could not be shaped"; exit 1; }
read -r snatched merged <<<"$chapters"

export XDG_DATA_HOME="$workdir/xdg"
start "$game" --window --server "http://$address" --home --layout-report strict

# Drags the hub's icon strip from right to left until it rests at its end.
strip_to_end() {
    xdotool mousemove --window "$window" 560 109 mousedown 1
    for x in 500 420 340 260 180 100 70; do
        xdotool mousemove --window "$window" "$x" 109
        nap 0.05
    done
    xdotool mouseup 1
    pause 3
}

await_seconds=60
await find_window || fail "no window"
await has "home ready" 1 || fail "the main page was not shown"
await logged "^activity list shown: " || fail "the activity list did not greet the player"
pause 1
tap 561 95                                   # the activity list's cross
pause 1

tap 582 892                                  # the footer's activity entry
await has "scene activity" 1 || fail "the footer's activity entry did not open the hub"
pause 1

# The forge: a map chosen in the chooser, then forged.
tap 514 109                                  # the strip's fifth icon: the forge
await logged "^forge page: materials 5 3$" || fail "the forge page did not show the materials"
pause 1
layout_ok "the forge"
tap 170 264                                  # the map slot
await logged "^forge maps: 2 rows, selected -1$" || fail "the slot did not list the maps"
pause 1
layout_ok "the forge map chooser"
tap 353 240                                  # the first map
pause 1
tap 555 82                                   # OK
await logged "^forge map chosen: [1-9]" || fail "OK did not hand the map over"
await logged "^forge: map of equipment [0-9]* needs 4/2$" || fail "the forge showed no recipe"
pause 1
tap 320 800                                  # forge
await logged "^forge: equipment [0-9]* forged$" || fail "the equipment was not forged"
pause 2

# The chapter with missing fragments: its holders and a snatch.
strip_to_end
tap 431 109                                  # the eighth icon: the first chapter
await logged "^chapter page [0-9]*: skill $snatched, 3 fragments$" ||
    fail "the first chapter's page was not shown"
pause 1
layout_ok "the chapter page"
tap 542 620                                  # a missing fragment's slot
await logged "^snatch list: 3 rivals for fragment [23] of skill $snatched$" ||
    fail "the fragment's holders were not listed"
pause 1
layout_ok "the holders"
hubs=$(( $(count "scene activity") + 1 ))    # the hub shows once more after the battle
tap 565 315                                  # the first holder's snatch button
await logged "^snatch: attacking " || fail "no snatch was sent"
await logged "^snatch: fragment " || fail "the snatch brought no outcome"
close_battle_screens "$hubs" "scene activity" || fail "the battle did not return to the hub"
pause 2
if logged "^snatch: fragment not won"; then
    await logged "^snatch failed: chapfailinfo[12]$" || fail "no failure dialogue"
    pause 1
    tap 405 628                              # the dialogue's close button
    pause 1
    tap 555 152                              # the holders' back button
    pause 1
fi

# The complete chapter merged: its page goes.
strip_to_end
tap 534 109                                  # the ninth icon: the second chapter
await logged "^chapter page [0-9]*: skill $merged, 3 fragments$" ||
    fail "the second chapter's page was not shown"
pause 1
tap 115 240                                  # merge
await logged "^chapter merged: skill $merged$" || fail "the chapter was not merged"
pause 1
layout_ok "the merged skill"
tap 561 95                                   # the skill window's cross
pause 1

tap 75 892                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
exit 0
