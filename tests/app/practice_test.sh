#!/usr/bin/env bash
# Runs "--home" in a window against the local game server and practises with xdotool: the home
# page's practice button shows the four attributes, blood's upgrade button opens its feeding
# panel with the new player's two spare cards, a card head is chosen and confirmed (the server's
# reply reaches the row), and the footer's home button goes home. The list and the panel pass
# the layout check. The steps follow by their trace lines.
# usage: practice_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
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

await_seconds=60
await find_window || fail "no window"
await has "home ready" 1 || fail "the main page was not shown"
close_greeting

tap 530 685                                  # the home page's practice button
await has "scene practiceInfo" 1 || fail "the practice button did not show practice"
await logged "^practice rows 4$" || fail "practice showed no attributes"
pause 2
layout_ok "practice"
tap 494 282                                  # blood's upgrade button
await logged "^practice lists shown 4 [0-9]*$" || fail "the feeding panel showed no lists"
pause 2
layout_ok "the feeding panel"
tap 75 398                                   # the first card head
pause 1
tap 555 70                                   # confirm
await logged "^practice fed hp level [0-9]*$" || fail "the feed was not answered"
pause 1
layout_ok "practice after the feed"
tap 64 910                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
exit 0
