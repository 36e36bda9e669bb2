#!/usr/bin/env bash
# Runs "--home" in a window against the local game server for a player past the tutorial (the
# server's grant gives the card office's spare cards, medicines and summonable fragments) and taps
# through the card office with xdotool: the greeting activity list's cross, home's card office
# button, the fragments tab, a summoning
# and its card window's cross, the cards tab, a card's inheritance button, the empty slave head,
# the chooser's first card and OK, the inherit button and the exit back to the office. The steps
# follow by their trace lines, and the office and inheritance pass the layout check.
# usage: card_office_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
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

tap 100 690                        # home's card office button
await has "scene cardOffice" 1 || fail "the card office button opened nothing"
await logged "^office list shown: 7 rows$" || fail "the office listed no cards"
pause 1
layout_ok "the card office"
tap 264 151                    # the fragments tab
await logged "^office list shown: 2 rows$" || fail "the fragments tab listed no fragments"
pause 1
tap 563 447                        # the summonable card's summon button
await logged "^card [0-9]* summoned, 0 fragments left$" || fail "the summoning failed"
pause 1
tap 561 95                          # the card window's cross
pause 1
tap 121 151                    # the cards tab
await logged "^office list shown: 8 rows$" || fail "the cards tab did not list the new card"
pause 1
tap 433 447                          # the second card's inheritance button: a level-1 card (the
                                     # level-5 card leads the list, and no card outranks it)
await has "scene cardInheritance" 1 || fail "the inheritance button opened nothing"
pause 1
layout_ok "inheritance"
tap 442 412                          # the empty slave head
await has "scene cardOffice" 2 || fail "the slave head did not open the chooser"
pause 1
tap 300 275                              # the chooser's first card
pause 1
tap 545 81                                # OK
await has "scene cardInheritance" 2 || fail "OK did not hand the slave back"
await logged "^inheritance preview of medicine 101[01]: " || fail "no preview was shown"
pause 1
tap 465 782                      # inherit
await logged "^inheritance done: card " || fail "the inheritance failed"
pause 1
layout_ok "the inheritance result"
tap 175 782                            # exit: back to the office
await has "scene cardOffice" 3 || fail "the exit did not return to the office"
exit 0
