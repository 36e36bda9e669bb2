#!/usr/bin/env bash
# Runs "--home --win" in a window on the X display it is given (a virtual one under ctest)
# against the local game server: once the home page shows, the current mission is fought and
# replayed on the battle scene; screenshots of the field as the replay begins and of a later
# moment of the replay are not blank (a round's banner or a skill's band lies over the field
# then), the result screen passes the layout check; the battle ends and the home page shows
# again (checked);
# the server log holds "/duplicate/start".
# usage: battle_home_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
# Exits 77 (skipped) where there is no display, no xdotool or no xwd.
set -u
game=$1
gameserver=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3
start_server "$gameserver" --new-player-guide 1

export XDG_DATA_HOME="$workdir/xdg"
start "$game" --window --server "http://$address" --home --win --layout-report strict

await_seconds=90
await find_window || fail "no window"
await has "home ready" 1 || fail "the main page was not shown"
# The option closes the activity list that greets the player before the battle.
await has "home: the greeting closed" || fail "the greeting was not closed"
await has "battle handed over" 1 || fail "no battle: $(grep '^home: ' "$log")"
grep -q "/duplicate/start" "$workdir/server.log" || fail "the server saw no /duplicate/start"
await has "battle begins" 1 || fail "the replay did not begin"
not_blank "the battle's field"
await logged "^scene battle$" || fail "the battle scene was not shown"
pause 4
not_blank "the replay"
# The result screen and its popups close the battle; the home page shows again.
await logged "^target result.close " || fail "no result screen after the replay"
pause 1
layout_ok "the result screen"
close_battle_screens 2 || fail "the home page did not come back"
pause 1
layout_ok "the home page after the battle"
exit 0
