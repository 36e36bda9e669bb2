#!/usr/bin/env bash
# Runs "--home" in a window against the local game server and taps through the activity hub
# with xdotool: the footer's activity entry opens the hub on the meal page, which asks the
# server for the meals; the strip's login icon shows the login-day page, which asks for the
# login days; the footer's home button goes home. The screens follow by their trace lines, and
# each page passes the layout check the program makes of what it shows.
# usage: activity_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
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

tap 582 892                                  # the footer's activity entry
await has "scene activity" 1 || fail "the footer's activity entry did not open the hub"
await logged "^meals [0-3] [0-3]$" || fail "the meal page did not show the server's meals"
pause 1
layout_ok "the meal page"

tap 320 100                                  # the strip's third icon: the login days
await logged "^login days [0-9]*$" || fail "the login icon did not show the login days"
pause 1
layout_ok "the login-day page"

tap 75 892                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
exit 0
