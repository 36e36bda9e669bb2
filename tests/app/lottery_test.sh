#!/usr/bin/env bash
# Runs "--home" in a window against the local game server and draws once on the turntable with
# xdotool: the footer's activity entry opens the hub, a drag of the icon strip brings the
# turntable's icon into view, and a tap on it shows the turntable, which asks for its rings; a
# tap on the one-draw button draws, the highlight runs its laps and stops, and the reward window
# opens; its button closes it (a second draw shows it gone) and the footer's home button goes
# home. The screens follow by their trace lines, and each passes the layout check.
# usage: lottery_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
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
count() { channel | grep -c -- "$1"; }
# True once the trace holds the line at least N times (read anew at every look).
has() { [ "$(count "$1")" -ge "$2" ]; }
# A drag of the icon strip from right to left, as a finger scrolls it.
drag_strip() {
    xdotool mousemove --window "$window" 560 100 mousedown 1
    local x
    for x in 500 420 340 260 180 100; do
        nap 0.05
        xdotool mousemove --window "$window" "$x" 100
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
drag_strip                                   # the strip's last icons come into view
pause 2
tap "${LOTTERY_ICON_X:-430}" 100             # the strip's turntable icon
await logged "^lottery: rings in, 12 lucky and 12 luxury rewards$" ||
    fail "the turntable icon did not show the turntable's rings"
pause 1
layout_ok "the turntable"
[ -z "${LOTTERY_PAGE_SHOT:-}" ] || xwd -id "$window" -silent | python3 "$here/xwd2png.py" "$LOTTERY_PAGE_SHOT"

tap 320 763                                  # the one-draw button
await logged "^lottery: drew 1 rewards, stop cell [0-9]*$" || fail "the draw button did not draw"
pause 1
layout_ok "the running highlight"
await logged "^lottery: the highlight stopped on cell [0-9]*, 1 rewards shown$" ||
    fail "the highlight did not stop on the won cell"
pause 1
layout_ok "the reward window"
[ -z "${LOTTERY_SHOT:-}" ] || xwd -id "$window" -silent | python3 "$here/xwd2png.py" "$LOTTERY_SHOT"
tap 320 832                                  # the reward window's button
pause 2
tap 320 763                                  # a second draw shows the window is gone
await has "^lottery: drew 1 rewards" 2 || fail "the reward window was not closed"
await has "^lottery: the highlight stopped" 2 || fail "the second draw did not stop"
pause 1
tap 320 832

tap 75 892                                   # the footer's home button
await has "^scene home$" 2 || fail "the home button did not go home"
exit 0
