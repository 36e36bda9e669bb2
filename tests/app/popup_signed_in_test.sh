#!/usr/bin/env bash
# Runs the popup demo against the local game server in a window on the X display it is given (a
# virtual one under ctest): the development account signs in, and xdotool opens and closes the
# windows of its own records one after another (card info, equipment info, skill info, reward
# list, quantity chooser, energy buy-back), each passing the layout check; in the line-up window it
# taps the third card (selecting it), swaps it with the first, confirms, and the server logs
# "/deck/save" with the line-up the window shows. With SHOTS set to a folder, each window's
# screenshot is written there (PNG).
# usage: popup_signed_in_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
# Exits 77 (skipped) where there is no display, no xdotool or no xwd.
set -u
game=$1
gameserver=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3
start_server "$gameserver"

export XDG_DATA_HOME="$workdir/xdg"
start "$game" --window --server "http://$address" --popup-demo --layout-report strict
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The signed-in column: 260 x 70 buttons at x 340, 82 apart from y 380.
column() { click 470 $((415 + 82 * $1)); }
# The stage point a target was traced at ("target NAME X Y"), the latest one.
at() { channel | sed -n "s/^target $1 \([0-9-]*\) \([0-9-]*\)\$/\1 \2/p" | tail -n 1; }
press() {
    local point
    point=$(at "$1")
    [ -n "$point" ] || fail "no target $1"
    # shellcheck disable=SC2086
    click $point
}
# The layout check of the window shown, and with SHOTS set a screenshot of it there.
looked_at() {
    layout_ok "the $1"
    if [ -n "${SHOTS:-}" ]; then
        xwd -id "$window" -silent | python3 "$here/xwd2png.py" "$SHOTS/${1// /-}.png" ||
            fail "no screenshot of $1 in $SHOTS"
    fi
}

await_seconds=60
await find_window || fail "no window"
await has "popup demo ready" || fail "the demo did not start"
await logged "^signed in: " || fail "the player did not sign in"

# Each window: opened by its button, shown, screenshot, closed by its close control.
n=0
for name in "card info" "equipment info" "skill info" "reward list" "chooser" "buy-back"; do
    column $n
    await has "$name shown" || fail "no $name window"
    pause 1
    looked_at "$name window"
    if [ "$name" = "equipment info" ] || [ "$name" = "skill info" ]; then
        press "$name.right"
    else
        press "$name.close"
    fi
    await has "$name closed" || fail "the $name window did not close"
    n=$((n + 1))
done
logged "not shown" && fail "a window was not shown"
printed "no picture" && fail "a window lacks a picture: $(grep "no picture" "$log" | sort -u)"

# The line-up: three cards of a new player. A tap on the third card selects it (through the
# touch manager); the first card's change button swaps the two; confirm saves.
before=$(channel | sed -n 's/^target line-up.slot\([0-9]\) .*/\1/p' | wc -l)
column 6
await has "line-up shown" || fail "no line-up window"
pause 1
looked_at "line-up window"
press "line-up.slot2"
pause 1
press "line-up.change0"
pause 1
press "line-up.sure"
await logged "^line-up callback 1 " || fail "the line-up was not saved"
await has "line-up closed" || fail "the line-up window did not close after saving"
grep -q " /deck/save .*errno=0 " "$workdir/server.log" || fail "the server did not log /deck/save"
# The first and the third card changed places.
read -r first second third rest <<<"$(channel | sed -n 's/^line-up: //p' | head -n 1)"
[ -n "$third" ] && [ -z "$rest" ] || fail "not a line-up of three: $(channel | grep "^line-up:")"
logged "^line-up callback 1 $third $second $first\$" ||
    fail "saved $(channel | grep "^line-up callback") from $first $second $third"
[ "$before" = 0 ] || fail "line-up targets traced before the window opened"
exit 0
