#!/usr/bin/env bash
# Runs "--home" in a window against the local game server and shops with xdotool: the footer's
# store entry, the props tab (its list of the shop's items), a purchase through the quantity
# chooser, the dialogue's "view" into the bag, the bag's boxes-and-keys tab, opening the wood box
# with its key (the award popup shows its rewards and passes the layout check), closing the
# popup, and the footer's home button. The steps follow by their trace lines.
# usage: bag_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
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

tap 486 905                                  # the footer's fourth entry: the store
await has "scene store" 1 || fail "the store entry did not show the store"
pause 1
tap 235 172                                  # the props tab
await logged "^item list shown mode 1 rows [1-9]" || fail "the props tab listed no items"
pause 2
layout_ok "the shop's props"
tap 548 390                                  # the first row's buy button
pause 2
tap 215 662                                  # the quantity chooser's confirmation (one)
await logged "^shop bought " || fail "the purchase was not made"
pause 2
tap 235 628                                  # the dialogue's "view"
await has "scene package" 1 || fail "\"view\" did not show the bag"
pause 1
tap 235 172                                  # the bag's boxes-and-keys tab
await logged "^item list shown mode 2 rows [1-9]" || fail "the bag listed no boxes or keys"
pause 2
layout_ok "the bag"
tap 548 390                                  # the first row (the wood key): open
await logged "^bag used 1008 x1$" || fail "the key did not open its box"
await logged "^award popup shown " || fail "the award popup did not show"
pause 2
layout_ok "the award popup"
tap 320 832                                  # the popup's confirmation closes it
pause 1
tap 75 892                                   # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
exit 0
