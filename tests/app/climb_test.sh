#!/usr/bin/env bash
# Runs "--home" in a window against the local game server and climbs once with xdotool: the
# footer's activity entry opens the hub, the strip's fourth icon the daily climb; its start
# button starts a climb, the defence attribute takes the opening buff, the bottom row's fight
# button fights, the battle is replayed and its result screens are closed back to the hub,
# whose climb page has reloaded itself. The screens follow by their trace lines, and each
# passes the layout check (a screenshot of the replay, over which a banner or a skill's band may
# lie, is not blank).
# usage: climb_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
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
count() { channel | grep -c -- "$1"; }
has() { [ "$(count "$1")" -ge "$2" ]; }

await_seconds=90
await find_window || fail "no window"
await has "home ready" 1 || fail "the main page was not shown"
close_greeting

tap 582 892                                  # the footer's activity entry
await logged "^scene activity$" || fail "the footer's activity entry did not open the hub"
pause 1
tap 430 100                                  # the strip's fourth icon: the daily climb
await logged "^climb: phase 0 view 0$" || fail "the climb page did not show the start"
pause 1
layout_ok "the climb's start page"

tap 320 623                                  # the start button
await logged "^climb: started, phase 1$" || fail "the start button started no climb"
pause 1
layout_ok "the opening buff"
tap 384 640                                  # the defence attribute
await logged "^climb: phase 2 view 1$" || fail "the opening buff did not show the rivals"
pause 1
layout_ok "the rival choice"

tap 515 642                                  # the bottom row's fight button
await logged "^climb: battle handed to the battle scene$" || fail "no climb battle was fought"
await logged "^scene battle$" || fail "the battle scene was not shown"
pause 4
not_blank "the climb's replay"
close_battle_screens 2 "scene activity" || fail "the hub did not come back after the battle"
await has "^climb: phase [02] view [0-3]$" 2 || fail "the climb page was not reloaded"
pause 1
layout_ok "the reloaded climb page"
grep -q "/bloodwar/battle" "$workdir/server.log" || fail "the server saw no /bloodwar/battle"
exit 0
