#!/usr/bin/env bash
# Runs "--home" in a window against the local game server and plays the story stages with
# xdotool: the home page's stages button shows the stages, a tap on the first mission opens its
# info, its battle button fights it; the replay, the result screen and its popups lead back to
# the stages (the stages and the info pass the layout check; a screenshot of the replay, over
# which a banner or a skill's band may lie, is not blank). The steps follow by their trace lines.
# usage: stages_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
# Exits 77 (skipped) where there is no display, no xdotool or no xwd.
set -u
game=$1
gameserver=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3
start_server "$gameserver" --new-player-guide 1

export XDG_DATA_HOME="$workdir/xdg"
start "$game" --window --server "http://$address" --home --layout-report strict

await_seconds=90
await find_window || fail "no window"
await has "home ready" 1 || fail "the main page was not shown"
close_greeting
pause 2
tap 110 580                                  # the home page's stages button
await has "scene duplication" 1 || fail "the stages button did not show the stages"
pause 2
layout_ok "the stages"
tap 300 560                                  # the first mission's row
await logged "^stages info [0-9]*$" || fail "the mission's info did not open"
pause 1
layout_ok "the mission's info"
tap 500 603                                  # the mission's battle button
await logged "^stages battle [0-9]*$" || fail "the battle button sent no battle"
await logged "^scene battle$" || fail "the battle scene was not shown"
pause 4
not_blank "the replay"
close_battle_screens 2 "scene duplication" || fail "the stages did not come back after the battle"
pause 1
layout_ok "the stages after the battle"
grep -q "/duplicate/start" "$workdir/server.log" || fail "the server saw no /duplicate/start"
exit 0
