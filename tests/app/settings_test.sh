#!/usr/bin/env bash
# Runs "--home" in a window against the local game server and taps through the player's own
# screens with xdotool: the header opens the player detail popup and its cross closes it; the
# side buttons' settings button opens the settings, whose music switch switches the music;
# the help and about rows open their screens and their back buttons come back; the activity
# row opens the activity list, whose first entry's button opens the store (a placeholder); the
# footer's home button goes home. The screens follow by their trace lines, and each passes the
# layout check.
# usage: settings_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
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

tap 320 90                                   # the header
await logged "^player detail shown$" || fail "the header did not open the detail popup"
pause 1
layout_ok "the player detail popup"
tap 561 95                                   # the popup's close cross
pause 1

tap 574 824                                  # the side buttons' settings button
await has "scene setting" 1 || fail "the settings button did not open the settings"
pause 1
layout_ok "the settings"
tap 536 285                                  # the music switch
await logged "^settings row 1 o[nf]*$" || fail "the music switch did not switch"

tap 150 712                                  # the help row
await has "scene help" 1 || fail "the help row did not open the help"
pause 1
layout_ok "the help"
tap 570 83                                   # back
await has "scene setting" 2 || fail "the help's back button did not come back"
pause 1
tap 150 795                                  # the about row
await has "scene about" 1 || fail "the about row did not open the about screen"
pause 1
layout_ok "the about screen"
tap 570 83                                   # back
await has "scene setting" 3 || fail "the about screen's back button did not come back"
pause 1

tap 150 496                                  # the activity row
await has "activity list shown: 6 entries" 2 || fail "the activity row opened no list"
pause 1
layout_ok "the activity list"
tap 335 525                                  # the first entry's button: the store
await has "scene store" 1 || fail "the activity's button did not open the store"
pause 1
tap 75 892                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
exit 0
