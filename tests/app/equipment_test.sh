#!/usr/bin/env bash
# Runs "--home" in a window against the local game server for a player past the tutorial (a new
# player holds a weapon worn by the leader, an armour, a spare common weapon and an adornment) and
# taps through the equipment office with xdotool: the greeting activity list's cross, the footer's
# equipment entry, the weapons tab, sale, one-key (the spare weapon is marked), confirm (it is
# sold), confirm again with nothing marked (browsing), the worn weapon's strengthen button, a
# strengthening, a quick one (confirmed in its question), exit and the footer's home button. The
# steps follow by their trace lines, and the office, selling and the strengthening pass the layout
# check.
# usage: equipment_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
# Exits 77 (skipped) where there is no display, no xdotool, no xwd or no curl.
set -u
game=$1
gameserver=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3 curl
# A VIP 3 player, to whom the strengthening screen offers the quick strengthening.
start_server "$gameserver" --new-player-vip 3

# The program's own account, made and taken past the tutorial before the program signs in.
endpoint="http://$address/qz/index.php?"
jar="$workdir/cookies"
reply=$(curl -s -c "$jar" -d "tokenkey=developer&serverId=1&openId=null" \
    "${endpoint}c=gamecenter&m=QzUserLogin")
id=$(printf '%s' "$reply" | python3 -c 'import json, sys; print(json.load(sys.stdin)["data"]["userid"])') ||
    { echo "FAIL: no sign-in: $reply"; exit 1; }
curl -s -b "$jar" -d "openId=$id&name=smith&serverId=1&openId=$id" \
    "${endpoint}c=user&m=createuser" | grep -q '"errno":0' || { echo "FAIL: no player"; exit 1; }
curl -s -b "$jar" -d "serverId=1&openId=$id" "${endpoint}c=user&m=guide" | grep -q '"errno":0' ||
    { echo "FAIL: the tutorial did not end"; exit 1; }

export XDG_DATA_HOME="$workdir/xdg"
start "$game" --window --server "http://$address" --home --layout-report strict

await_seconds=60
await find_window || fail "no window"
await has "home ready" 1 || fail "the main page was not shown"
await logged "^activity list shown: " || fail "the activity list did not greet the player"
pause 1
tap 561 95                                   # the activity list's cross
pause 1

tap 168 892                                  # the footer's equipment entry
await has "scene equipOffice" 1 || fail "the footer's equipment entry opened nothing"
await logged "^office list shown: 4 rows$" || fail "the office did not list the four pieces"
pause 1
layout_ok "the equipment office"
tap 235 152                                  # the weapons tab
await logged "^office list shown: 2 rows$" || fail "the weapons tab did not list two weapons"
pause 1
tap 545 217                                  # sale
await logged "^equipment office: selling$" || fail "the sale button did not start selling"
await logged "^office list shown: 1 rows$" || fail "selling did not list the free weapon"
pause 1
tap 535 213                                  # one-key: the common spare weapon
await logged "^equipment office: 1 marked$" || fail "the one-key button marked nothing"
pause 1
layout_ok "the equipment office selling"
tap 545 133                                  # confirm
await logged "^equipment sold: 1 pieces for [1-9][0-9]*$" || fail "the sale failed"
pause 1
tap 545 133                                  # confirm with nothing marked: browsing
await has "equipment office: browsing" 2 || fail "an empty confirm did not go back to browsing"
await has "office list shown: 1 rows" 2 || fail "browsing did not list the worn weapon"
pause 1
tap 563 316                                  # the worn weapon's strengthen button
await has "scene equipStrength" 1 || fail "the row's button opened nothing"
await logged "^equipment strengthening of 1 at level 1$" || fail "the weapon was not shown"
pause 1
tap 320 752                                  # strengthen
await logged "^equipment 1 strengthened to level 2$" || fail "the strengthening failed"
pause 1
layout_ok "the strengthening's result"
tap 485 752                                  # quick: it asks first
pause 2
tap 215 698                                  # the question's "sure"
await logged "^equipment 1 strengthened to level \([3-9]\|1[0-1]\)$" ||
    fail "the quick strengthening failed"
pause 1
tap 155 752                                  # exit: back to the office
await has "scene equipOffice" 2 || fail "the exit did not return to the office"
pause 1
tap 75 892                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
exit 0
