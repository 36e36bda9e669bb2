#!/usr/bin/env bash
# Runs "--home" in a window against the local game server (new players at level 5) and visits
# the camp tourney with xdotool, once with the server pinned to the sign-up phase and once to
# the battle phase, on the same server data and account. Sign-up: the home page's camp button
# shows the sign-up panel, its button signs up, the confirmation's button closes it and the
# footer's home button goes home. Battle: the camp button shows the battle panel with the camps'
# scores and the player's own; the award button opens the awards window and its cross closes it;
# the health buff is bought through its dialogue; one silver is donated through the quantity
# chooser; a battle is fought, replayed and closed back to the tourney; the exit button goes
# home. Each screen passes the layout check. Each step waits for the trace line of the one
# before; the program traces where the controls of its dialogues stand ("target NAME X Y").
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

# visit PHASE: a server pinned to the phase and the program against it, up to the tourney.
visit() {
    start_server "$gameserver" --new-player-guide 1 --new-player-level 5 --tourney-phase "$1"
    start "$game" --window --server "http://$address" --home --layout-report strict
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
# click_target NAME: clicks the last point the program traced for the control NAME.
click_target() {
    local point
    point=$(channel | grep -- "^target $1 " | tail -n 1 | awk '{ print $3, $4 }')
    [ -n "$point" ] || fail "no point traced for $1"
    xdotool mousemove --window "$window" $point click 1
}

visit signup
await has "tourney sign-up period" 1 || fail "the sign-up panel was not shown"
pause 2
layout_ok "the sign-up panel"
tap 320 790                                  # the sign-up button
await has "tourney sign" 1 || fail "the sign-up button sent nothing"
await logged "^target signed.close " || fail "the sign-up was not confirmed"
pause 2
layout_ok "the sign-up confirmation"
click_target signed.close
await has "tourney sign-up confirmed" 1 || fail "the confirmation did not close"
pause 1
tap 64 910                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
stop

visit battle
await has "tourney battle period" 1 || fail "the battle panel was not shown"
await logged "^tourney scores [0-9]* [0-9]*, own [0-9]" || fail "no scores for a signed player"
pause 2
layout_ok "the battle panel"

tap 466 160                                  # the award button
await logged "^target awards.close " || fail "the awards window was not shown"
pause 2
layout_ok "the awards window"
click_target awards.close
await has "tourney awards closed" 1 || fail "the awards window did not close"
pause 1

tap 65 922                                   # the health buff
await logged "^target buff.sure " || fail "the buff dialogue was not shown"
pause 1
click_target buff.sure
await has "tourney buff hp 5" 1 || fail "the health buff was not bought"
pause 1

tap 341 160                                  # the donation button
await logged "^target donate.sure " || fail "the quantity chooser was not shown"
pause 1
layout_ok "the quantity chooser"
click_target donate.sure
await logged "^tourney donated 1, camp [0-9]" || fail "nothing was donated"
pause 1

tap 320 914                                  # the battle button
await logged "^tourney battle$" || fail "the battle button sent nothing"
await has "scene battle" 1 || fail "the battle was not shown"
close_battle_screens 1 "tourney back" 240 || fail "the battle did not close back to the tourney"
pause 2
layout_ok "the tourney after the battle"

tap 570 160                                  # the exit button
await has "scene home" 2 || fail "the exit button did not go home"
exit 0
