#!/usr/bin/env bash
# Runs "--home" in a window against the local game server and taps through the card detail with
# xdotool: the first head of the home line-up opens the card detail at the leader's place; the
# second head of the detail's strip selects the second place and the first one the leader again;
# the leader's weapon cell opens the weapon's window, which hides the card list; the window's
# cross brings the list back; the footer's home button goes home. The steps follow by their trace
# lines, and the detail and the window pass the layout check.
# usage: card_info_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
# Exits 77 (skipped) where there is no display, no xdotool or no xwd.
set -u
game=$1
gameserver=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3 curl
start_server "$gameserver" --new-player-guide 1

# The program's own account, made and taken past the tutorial before the program signs in (the
# leader takes up the starting weapon then).
endpoint="http://$address/qz/index.php?"
jar="$workdir/cookies"
reply=$(curl -s -c "$jar" -d "tokenkey=developer&serverId=1&openId=null" \
    "${endpoint}c=gamecenter&m=QzUserLogin")
id=$(printf '%s' "$reply" | python3 -c 'import json, sys; print(json.load(sys.stdin)["data"]["userid"])') ||
    { echo "FAIL: no sign-in: $reply"; exit 1; }
curl -s -b "$jar" -d "openId=$id&name=hana&serverId=1&openId=$id" \
    "${endpoint}c=user&m=createuser" | grep -q '"errno":0' || { echo "FAIL: no player"; exit 1; }
curl -s -b "$jar" -d "serverId=1&openId=$id" "${endpoint}c=user&m=guide" | grep -q '"errno":0' ||
    { echo "FAIL: the tutorial did not end"; exit 1; }

export XDG_DATA_HOME="$workdir/xdg"
start "$game" --window --server "http://$address" --home --layout-report strict

await_seconds=60
await find_window || fail "no window"
await has "home ready" 1 || fail "the main page was not shown"
close_greeting

tap 80 320                                   # the home line-up's first head
await has "scene cardInfo" 1 || fail "the first home head did not open the card detail"
await logged "^card detail place 1: card " || fail "the card detail selected no card"
pause 2                                      # the strip's one-second scroll
layout_ok "the card detail"
tap 230 113                                  # the strip's second head
await logged "^card detail place 2: " || fail "the second head selected nothing"
pause 1
tap 127 113                                  # the strip's first head: the leader again
await has "card detail place 1: card 1" 2 || fail "the first head did not select the leader"
pause 1
tap 568 369                                  # the leader's weapon cell
await logged "^card slot 4 window shown$" || fail "the weapon cell opened no window"
await logged "^card detail list hidden$" || fail "the card list stayed up under the window"
pause 1
layout_ok "the weapon window"
tap 561 95                                   # the window's cross
await logged "^card detail list shown$" || fail "the cross did not bring the card list back"
pause 1
tap 75 892                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
exit 0
