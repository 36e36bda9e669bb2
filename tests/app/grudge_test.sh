#!/usr/bin/env bash
# Runs "--home" in a window against the local game server with two players: the program's own
# (past the tutorial) and a second one made by requests alone, which asks the first to be its
# friend. With xdotool: the side button opens the friends screen; the messages tab lists the
# second player's request, which is accepted; the friends tab lists the new friend, who is
# written to through the message panel and the text-input window; search mode lists the
# recommended players, the first (a rival, who accepts at once) is invited, the second player is
# found by name; back, the friends list holds the rival too, and the footer's home button goes
# home. The steps follow by their trace lines, and the lists pass the layout check. Places come from the screens' layout (640 x 960): rows of 200 with a gap
# of 10 below the tab row (their action button at x 463, 30 down), 66 lower in search mode.
# usage: grudge_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
# Exits 77 (skipped) where there is no display, no xdotool, no xwd or no curl.
set -u
game=$1
gameserver=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3 curl
start_server "$gameserver"

endpoint="http://$address/qz/index.php?"
# make_player TOKEN NAME: signs an account in (cookies in $workdir/TOKEN), creates its player and
# ends its tutorial; prints the player's id.
make_player() {
    local jar="$workdir/$1" reply id
    reply=$(curl -s -c "$jar" -d "tokenkey=$1&serverId=1&openId=null" \
        "${endpoint}c=gamecenter&m=QzUserLogin")
    id=$(printf '%s' "$reply" |
        python3 -c 'import json, sys; print(json.load(sys.stdin)["data"]["userid"])') ||
        { echo "FAIL: no sign-in for $1: $reply" >&2; return 1; }
    curl -s -b "$jar" -d "openId=$id&name=$2&serverId=1" "${endpoint}c=user&m=createuser" |
        grep -q '"errno":0' || { echo "FAIL: no player $2" >&2; return 1; }
    curl -s -b "$jar" -d "serverId=1&openId=$id" "${endpoint}c=user&m=guide" |
        grep -q '"errno":0' || { echo "FAIL: the tutorial of $2 did not end" >&2; return 1; }
    echo "$id"
}
# The program's own account, and a second player who asks it to be a friend.
first=$(make_player developer Ajia) || exit 1
second=$(make_player grudge-window-b Bing) || exit 1
curl -s -b "$workdir/grudge-window-b" -d "serverId=1&openId=$second&receiver_userid=$first" \
    "${endpoint}c=grudge&m=request_friend" | grep -q '"errno":0' ||
    { echo "FAIL: the second player's request was refused"; exit 1; }

export XDG_DATA_HOME="$workdir/xdg"
start "$game" --window --server "http://$address" --home --layout-report strict

await_seconds=60
await find_window || fail "no window"
await has "home ready" 1 || fail "the main page was not shown"
await logged "^activity list shown: " || fail "the activity list did not greet the player"
pause 1
tap 561 95                                   # the activity list's cross
pause 1

tap 378 824                                  # the side buttons' friends button
await has "scene grudge" 1 || fail "the side button did not open the friends screen"
await has "grudge rows 0 kind 1" 1 || fail "the friends list was not shown"
pause 1
layout_ok "the friends list"

tap 360 152                                  # the messages tab
await has "grudge rows 2 kind 3" 1 || fail "the messages tab did not list both requests"
pause 1
layout_ok "the messages"
tap 548 310                                  # the first row's agree: the second player's request
await has "grudge request accepted" 1 || fail "the request was not accepted"
pause 1

tap 110 152                                  # the friends tab, asked again after the acceptance
await has "grudge rows 1 kind 1" 1 || fail "the friends list did not show the new friend"
pause 1
tap 525 297                                  # the friend's write button
await has "grudge message panel open" 1 || fail "the write button did not open the message panel"
pause 1
tap 320 440                                  # the message field: the text-input window
pause 1
xdotool type --delay 50 "hi"
pause 1
tap 207 532                                  # the text-input window's first button
pause 1
tap 459 682                                  # send
await has "grudge message sent" 1 || fail "the message was not sent"
pause 1

tap 550 144                                  # add friends: search mode, the recommended players
await has "grudge rows 8 kind 4" 1 || fail "search mode listed no recommended players"
pause 1
layout_ok "the recommended players"
tap 525 363                                  # the first recommended player's invite button
await has "grudge request sent" 1 || fail "the invitation was not sent"
pause 1
tap 230 248                                  # the name field: the text-input window
pause 1
xdotool type --delay 50 "Bing"
pause 1
tap 207 532                                  # the text-input window's first button
pause 1
tap 520 248                                  # search
await has "grudge rows 1 kind 4" 1 || fail "the name search did not find the second player"
pause 1
layout_ok "the search result"
tap 550 144                                  # back: the friends asked again, the invited rival accepted
await has "grudge rows 2 kind 1" 1 || fail "back did not show the friends list with the rival"
pause 1

tap 75 892                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
exit 0
