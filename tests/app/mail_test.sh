#!/usr/bin/env bash
# Runs "--home" in a window against the local game server and reads the mail with xdotool: the
# side buttons' mail button shows the mail with the welcome notice, the battle and message tabs
# are listed, the system tab again, its collect button books the welcome reward and shows the
# received-rewards window, whose button closes it, and the footer's home button goes home.
# The mail and the rewards window pass the layout check. The steps follow by their trace
# lines.
# usage: mail_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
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

tap 476 824                                  # the side buttons' mail button
await has "scene sendMsg" 1 || fail "the mail button did not show the mail"
await has "mail rows 1 tab 0" 1 || fail "the mail did not list the welcome notice"
pause 2
layout_ok "the mail"
tap 276 172                                  # the battle notices tab
await has "mail rows 0 tab 1" 1 || fail "the battle notices tab was not listed"
pause 1
tap 442 172                                  # the messages tab
await has "mail rows 0 tab 2" 1 || fail "the messages tab was not listed"
pause 1
tap 110 172                                  # the system notices tab
await has "mail rows 1 tab 0" 2 || fail "the system notices were not listed again"
pause 2
tap 565 343                                  # the welcome notice's collect button
await logged "^mail reward collected: notice [0-9]*, 3 rewards$" ||
    fail "the collect button did not collect the welcome reward"
pause 2
layout_ok "the collected rewards"
tap 320 832                                  # the rewards window's button
pause 1
tap 64 910                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
exit 0
