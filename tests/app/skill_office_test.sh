#!/usr/bin/env bash
# Runs "--home" in a window against the local game server for a player past the tutorial (a new
# player owns a drawn skill and three free ones) and taps through the skill office with xdotool:
# the footer's skill entry, the first row's strengthen button, put all, strengthen, continue and
# exit back to the office; then home, the home line-up's first head, the card detail's empty
# first skill slot, the exchange's first row and OK back to the card detail; and home. The steps
# follow by their trace lines, and the office, the result and the exchange pass the layout
# check.
# usage: skill_office_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
# Exits 77 (skipped) where there is no display, no xdotool, no xwd or no curl.
set -u
game=$1
gameserver=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3 curl
start_server "$gameserver"

# The program's own account, made and taken past the tutorial before the program signs in.
endpoint="http://$address/qz/index.php?"
jar="$workdir/cookies"
reply=$(curl -s -c "$jar" -d "tokenkey=developer&serverId=1&openId=null" \
    "${endpoint}c=gamecenter&m=QzUserLogin")
id=$(printf '%s' "$reply" | python3 -c 'import json, sys; print(json.load(sys.stdin)["data"]["userid"])') ||
    { echo "FAIL: no sign-in: $reply"; exit 1; }
curl -s -b "$jar" -d "openId=$id&name=develop&serverId=1&openId=$id" \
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

tap 294 905                                  # the footer's skill entry
await has "scene skillOffice" 1 || fail "the footer's skill entry opened nothing"
await logged "^office list shown: 4 rows$" || fail "the skill office listed no skills"
pause 1
layout_ok "the skill office"
tap 563 310                                  # the first row's strengthen button
await has "scene skillUpgrade" 1 || fail "the row's button did not open strengthening"
pause 1
tap 340 782                                  # put all
await logged "^skill put all: 3 sacrifices$" || fail "put all chose no sacrifices"
pause 1
tap 550 782                                  # strengthen
await logged "^skill [0-9]* strengthened: result [01], level " || fail "the strengthening failed"
pause 1
layout_ok "the strengthening's result"
tap 500 782                                  # continue
await has "scene skillUpgrade" 2 || fail "continue did not show the selection again"
pause 1
tap 130 782                                  # exit: back to the office
await has "scene skillOffice" 2 || fail "the exit did not return to the office"
await logged "^office list shown: 1 rows$" || fail "the office still lists the sacrifices"
pause 1

tap 75 892                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
pause 1
tap 80 320                                   # the home line-up's first head
await has "scene cardInfo" 1 || fail "the first home head did not open the card detail"
pause 2                                      # the strip's one-second scroll
tap 67 524                                   # the leader's empty first skill slot
await has "scene skillExchange" 1 || fail "the empty skill slot did not open the exchange"
await has "office list shown: 1 rows" 2 || fail "the exchange offered no skill"
pause 1
layout_ok "the skill exchange"
tap 300 265                                  # the first row
pause 1
tap 545 73                                   # OK
await logged "^skill [0-9]* saved into slot 1$" || fail "OK did not save the skill"
await has "scene cardInfo" 2 || fail "the save did not return to the card detail"
pause 1
tap 75 892                                   # the footer's home button
await has "scene home" 3 || fail "the home button did not go home"
exit 0
