#!/usr/bin/env bash
# Runs "--home --view-rival" in a window against the local game server and taps through with
# xdotool: the player's own line-up shows in the rival view, whose cross closes it; the leader
# breaks through with its starting fragments, asked of the server beside the game (the card office
# that offers it is not on the page yet), which gives it the potential to train; the side
# button opens the handbook, whose three tabs are tapped; home; the first home head opens the
# card detail, its first face the card window, whose train button the training; a run shows its
# result, which is kept; the exit goes back to the card detail and the footer home. The steps
# follow by their trace lines, and the view, the handbook and the training pass the layout
# check.
# usage: card_train_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
# Exits 77 (skipped) where there is no display, no xdotool or no xwd.
set -u
game=$1
gameserver=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3
start_server "$gameserver" --new-player-guide 1

export XDG_DATA_HOME="$workdir/xdg"
start "$game" --window --server "http://$address" --home --view-rival --layout-report strict

await_seconds=60
await find_window || fail "no window"
await has "home ready" 1 || fail "the main page was not shown"
close_greeting
await logged "^rival line-up shown: [1-9]" || fail "the line-up view did not show the line-up"
await logged "^target rival.close " || fail "the view's cross was not traced"
pause 2
layout_ok "the line-up view"
read -r _ _ x y < <(channel | grep "^target rival.close " | tail -1)
tap "$x" "$y"                                # the view's cross
await logged "^rival line-up closed$" || fail "the cross did not close the view"
pause 1
# The leader's first breakthrough, on the development account the program signed in.
python3 - "$address" <<'PY' || fail "the leader's breakthrough was refused"
import http.cookiejar, json, sys, urllib.parse, urllib.request
base = "http://" + sys.argv[1] + "/qz/index.php?"
opener = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))
def post(route, pairs):
    controller, method = route.strip("/").split("/")
    body = urllib.parse.urlencode(pairs).encode()
    with opener.open(base + "c=" + controller + "&m=" + method, body, 10) as reply:
        return json.loads(reply.read())
player = str(post("/gamecenter/QzUserLogin", {"tokenkey": "developer"})["data"]["userid"])
common = {"serverId": "1", "openId": player}
leader = post("/user/login", common)["data"]["user_info"]["myCardId"]
reply = post("/card/shadow_breach", dict(common, cardId=str(leader)))
sys.exit(0 if reply["errno"] == 0 else 1)
PY
tap 182 824                                  # the side buttons' handbook button
await has "scene allCardShow" 1 || fail "the side button did not open the handbook"
await logged "^handbook ready$" || fail "the handbook had no reply"
pause 3
layout_ok "the handbook"
tap 276 92                                   # the equipment tab
await logged "^handbook tab 1$" || fail "the equipment tab was not chosen"
pause 1
tap 442 92                                   # the skills tab
await logged "^handbook tab 2$" || fail "the skills tab was not chosen"
pause 1
tap 110 92                                   # the cards tab
await has "handbook tab 0" 2 || fail "the cards tab was not chosen again"
pause 1
tap 75 892                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
pause 1
tap 80 320                                   # the home line-up's first head
await has "scene cardInfo" 1 || fail "the first home head did not open the card detail"
await logged "^card detail place 1: card " || fail "the card detail selected no card"
pause 2
tap 319 536                                  # the leader's face: its card window
pause 2
tap 320 662                                  # the window's train button, the middle of three
await has "scene cardTrain" 1 || fail "the train button did not open the training"
await logged "^card training: choice$" || fail "the training did not show its choice"
pause 1
layout_ok "the training"
tap 465 782                                  # train
await logged "^card training: result$" || fail "a run showed no result"
pause 1
layout_ok "the training's result"
tap 465 782                                  # keep
await logged "^card training kept$" || fail "the result was not kept"
pause 1
tap 175 782                                  # exit
await has "scene cardInfo" 2 || fail "the exit did not go back to the card detail"
pause 1
tap 75 892                                   # the footer's home button
await has "scene home" 3 || fail "the home button did not go home"
exit 0
