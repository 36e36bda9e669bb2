#!/usr/bin/env bash
# Runs "--home" in a window against the local game server (new players at level 5) and visits
# the camp tourney with xdotool, once with the server pinned to the sign-up phase and once to
# the battle phase. Sign-up: the home page's camp button shows the sign-up panel, its button
# signs up, the footer's home button goes home. Battle: the camp button shows the battle panel,
# its award button opens the awards window, the window's close cross closes it and the exit
# button goes home. Screenshots of each screen are not blank. The steps follow by their trace
# lines.
# usage: camp_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
# Exits 77 (skipped) where there is no display, no xdotool or no xwd.
set -u
game=$1
gameserver=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3
export XDG_DATA_HOME="$workdir/xdg"
await_seconds=60

# visit PHASE: a server pinned to the phase and the program against it, up to the home page.
visit() {
    start_server "$gameserver" --new-player-guide 1 --new-player-level 5 --tourney-phase "$1"
    start "$game" --window --server "http://$address" --home
    await find_window || fail "no window ($1)"
    await has "home ready" 1 || fail "the main page was not shown ($1)"
    close_greeting
    tap 320 580                              # the home page's camp button
    await has "scene campBattle" 1 || fail "the camp button did not show the tourney ($1)"
}
# stop: ends the program and its server before the next visit.
stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    pid=""
    server_pid=""
    window=""
}

visit signup
await has "tourney sign-up period" 1 || fail "the sign-up panel was not shown"
pause 2
not_blank "the sign-up panel"
tap 320 790                                  # the sign-up button
await has "tourney sign" 1 || fail "the sign-up button sent nothing"
pause 2
not_blank "the signed-up panel"
tap 64 910                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
stop

visit battle
await has "tourney battle period" 1 || fail "the battle panel was not shown"
pause 2
not_blank "the battle panel"
tap 466 160                                  # the award button
await logged "^target awards.close " || fail "the awards window was not shown"
pause 2
not_blank "the awards window"
point=$(grep -- "^target awards.close " "$log" | tail -n 1 | awk '{ print $3, $4 }')
xdotool mousemove --window "$window" $point click 1
pause 1
tap 570 160                                  # the exit button
await has "scene home" 2 || fail "the exit button did not go home"
exit 0
