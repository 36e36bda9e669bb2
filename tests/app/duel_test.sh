#!/usr/bin/env bash
# Runs "--home" in a window against the local game server (new players at level 5) and visits
# the duel with xdotool: the home page's duel button shows the ranking with its rows, the
# rewards tab, the ranking tab again, and the footer's home button goes home. Both tabs
# pass the layout check. The steps follow by their trace lines.
# usage: duel_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
# Exits 77 (skipped) where there is no display, no xdotool or no xwd.
set -u
game=$1
gameserver=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3
start_server "$gameserver" --new-player-guide 1 --new-player-level 5

export XDG_DATA_HOME="$workdir/xdg"
start "$game" --window --server "http://$address" --home --layout-report strict

await_seconds=60
await find_window || fail "no window"
await has "home ready" 1 || fail "the main page was not shown"
close_greeting

tap 540 570                                  # the home page's duel button
await has "scene duelInfo" 1 || fail "the duel button did not show the duel"
await logged "^duel ranking shown 16$" || fail "the ranking showed no rows"
pause 2
layout_ok "the duel ranking"
tap 235 151                                  # the rewards tab
await has "duel tab 1" 1 || fail "the rewards tab did not open"
pause 2
layout_ok "the duel rewards"
tap 110 151                                  # the ranking tab
await has "duel tab 0" 2 || fail "the ranking tab did not open again"
pause 1
tap 64 910                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
exit 0
