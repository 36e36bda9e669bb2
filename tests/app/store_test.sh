#!/usr/bin/env bash
# Runs "--home" in a window against the local game server and draws a card in the store with
# xdotool: the footer's store entry shows the store, the first tier's free button draws a card,
# whose show ends with its buttons (it passes the layout check), "continue" closes it and
# the footer's home button goes home. The steps follow by their trace lines.
# usage: store_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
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

tap 486 905                                  # the footer's fourth entry: the store
await has "scene store" 1 || fail "the store entry did not show the store"
pause 2
layout_ok "the store"
tap 112 803                                  # the first tier's free button
await logged "^recruit show [0-9]* " || fail "the free draw showed no card"
await logged "^recruit result shown$" || fail "the draw's show did not end with its buttons"
pause 1
layout_ok "the draw's show"
tap 460 850                                  # the show's "continue" button
await logged "^recruit result closed$" || fail "continue did not close the show"
pause 1
tap 75 892                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
exit 0
