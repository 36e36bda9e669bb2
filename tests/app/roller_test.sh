#!/usr/bin/env bash
# Runs "--home" in a window against the local game server (its clock started at noon of today,
# UTC, so the roller is open whatever the hour) and rolls the money roller once with xdotool:
# the footer's activity entry opens the hub, the strip's forge icon and a swipe of the pages
# bring the roller's icon into the strip, and a tap on it shows the roller, which asks for its
# cost; a tap on its button rolls, the strips stop and the dialogue confirms the win; its
# button closes it and the footer's home button goes home. The screens follow by their trace
# lines, and each passes the layout check.
# usage: roller_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
# Exits 77 (skipped) where there is no display, no xdotool or no xwd.
set -u
game=$1
gameserver=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3
start_server "$gameserver" --new-player-guide 1 --clock-start "$(($(date +%s) / 86400 * 86400 + 12 * 3600))"

export XDG_DATA_HOME="$workdir/xdg"
start "$game" --window --server "http://$address" --home --layout-report strict
count() { channel | grep -c -- "$1"; }
# True once the trace holds the line at least N times (read anew at every look).
has() { [ "$(count "$1")" -ge "$2" ]; }
# A drag of the pages from right to left, as a finger swipes to the next page.
swipe() {
    xdotool mousemove --window "$window" 560 500 mousedown 1
    local x
    for x in 500 420 340 260 180 100; do
        nap 0.05
        xdotool mousemove --window "$window" "$x" 500
    done
    xdotool mouseup 1
}

await_seconds=60
await find_window || fail "no window"
await logged "home ready" || fail "the main page was not shown"
close_greeting

tap 582 892                                  # the footer's activity entry
await logged "^scene activity$" || fail "the footer's activity entry did not open the hub"
await logged "^meals [0-3] [0-3]$" || fail "the meal page did not show the server's meals"
pause 1
tap 540 100                                  # the strip's fifth icon: the forge
pause 2
swipe                                        # the lottery: the strip shows the roller's icon
pause 2
tap 534 100                                  # the strip's roller icon
await logged "^money roller: cost 100$" || fail "the roller did not show its first cost"
pause 1
layout_ok "the money roller"

tap 337 688                                  # the roll button
await logged "^money roller: won [0-9]*$" || fail "the roll button did not roll"
pause 1
layout_ok "the turning strips"
await logged "^money roller: the strips stopped$" || fail "the strips did not stop"
await logged "^money roller: the dialogue shows [0-9]*$" || fail "no dialogue confirmed the win"
pause 1
layout_ok "the win's dialogue"
[ -z "${ROLLER_SHOT:-}" ] || xwd -id "$window" -silent | python3 "$here/xwd2png.py" "$ROLLER_SHOT"
tap 320 600                                  # the dialogue's button
pause 2
tap 337 688                                  # a second roll shows the dialogue is gone
await has "^money roller: won [0-9]*$" 2 || fail "the dialogue was not closed"

tap 75 892                                   # the footer's home button
await has "^scene home$" 2 || fail "the home button did not go home"
exit 0
