#!/usr/bin/env bash
# Runs "--home --win" in a window on the X display it is given (a virtual one under ctest)
# against the local game server: once the home page shows, the current mission is fought and
# replayed on the battle scene; screenshots of the field as the replay begins and of a later
# moment of the replay are not blank; the battle ends and the home page shows again (not blank);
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
start "$game" --window --server "http://$address" --home --win
# A screenshot reduced to 4 x 6 cells of average colour, with more than two colours.
not_blank() {
    xwd -id "$window" -silent | python3 "$here/screen_grid.py" 4 6 >"$workdir/$1.txt" ||
        fail "no screenshot of $1"
    [ "$(tr -s " \t" "\n\n" <"$workdir/$1.txt" | sort -u | wc -l)" -gt 2 ] ||
        fail "$1 is blank: $(cat "$workdir/$1.txt")"
}

await_seconds=90
await find_window || fail "no window"
await has "home ready" 1 || fail "the main page was not shown"
# The option closes the activity list that greets the player before the battle.
await has "home: the greeting closed" || fail "the greeting was not closed"
await has "battle handed over" 1 || fail "no battle: $(grep '^home: ' "$log")"
grep -q "/duplicate/start" "$workdir/server.log" || fail "the server saw no /duplicate/start"
await has "battle begins" 1 || fail "the replay did not begin"
not_blank field
await logged "^scene battle$" || fail "the battle scene was not shown"
pause 4
not_blank replay
# The result screen and its popups close the battle; the home page shows again.
await logged "^target result.close " || fail "no result screen after the replay"
pause 1
not_blank result
close_battle_screens 2 || fail "the home page did not come back"
pause 1
not_blank home
exit 0
