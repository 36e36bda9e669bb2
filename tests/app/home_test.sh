#!/usr/bin/env bash
# Runs "--home" in a window on the X display it is given (a virtual one under ctest) against the
# local game server: after the sync and the login the main page shows and passes the layout
# check the program makes of what it shows; a screenshot, reduced to a grid of average colours,
# loosely matches the golden grid home_golden.txt (regenerate it with UPDATE_GOLDEN=1 after an
# intended change of the page's look or of the generated art); a tap on the locked line-up slot
# flies its text; the footer's store entry shows the store, which passes the check too, and the
# footer's home button goes home.
# usage: home_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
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
logged "^logged in: develop, level 1" || fail "the player was not logged in"
[ "$(count "scene home")" = 1 ] || fail "the home scene was not shown once at start"
layout_ok "the home page"

# The page as drawn, loosely: 8 x 12 cells of average colour.
grid="$workdir/grid.txt"
xwd -id "$window" -silent | python3 "$here/screen_grid.py" 8 12 >"$grid" || fail "no screenshot"
if [ -n "${UPDATE_GOLDEN:-}" ]; then
    { echo "# The main page after --home, 8 x 12 cells of average colour (tests/app/home_test.sh)."
      cat "$grid"; } >"$here/home_golden.txt"
else
    xwd -id "$window" -silent | python3 "$here/screen_grid.py" 8 12 "$here/home_golden.txt" ||
        fail "the page does not look as the golden grid"
fi

# The locked slot (the fourth: a new player has three places) flies its text over the page. The
# text shows for two seconds only, too short to catch on a screenshot of a slow build; the trace
# of the flown sentence stays in the output.
xdotool mousemove --window "$window" 520 320 click 1
await logged "^alertFlySentence: [0-9]*级开启下一个上阵位$" || fail "the locked slot flew no text"

store_x=486; store_y=905   # the footer's fourth entry (x 438 to 534)
xdotool mousemove --window "$window" $store_x $store_y click 1
await has "scene store" 1 || fail "the store entry did not show the store"
pause 1
layout_ok "the store"
# The footer's home button; the store asks the server for its tiers first, and the spinner
# takes the taps until the reply is in, so the click is repeated until the page changes.
home_again() {
  xdotool mousemove --window "$window" 75 892 click 1
  pause 1
  has "scene home" 2
}
await home_again || fail "the home button did not go home"
exit 0
