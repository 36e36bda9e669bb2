#!/usr/bin/env bash
# Runs the widget gallery in a real window on the X display it is given (a virtual one under
# ctest): a click on a tab and on a radio ring log their choice events, and the name button opens
# the native text-input window, whose first button hands the typed name back; the gallery's
# pages pass the layout check. Exits 77 (skipped) where there is no display
# or no xdotool.
set -u
game=$1
source "$(dirname "$0")/window_lib.sh"
needs
start "$game" --window --widget-gallery --probe --layout-report strict
count() { channel | grep -c -- "$1"; }

await find_window || fail "no window"
await logged "^GPU context ready$" || fail "no GPU context"
# Window pixels are stage points at 640 x 960.
xdotool windowsize "$window" 320 480
await logged "viewport 0 0 320 480" || fail "the stage did not fit 320 x 480"
xdotool windowsize "$window" 640 960
await logged "viewport 0 0 640 960" || fail "the stage did not fit 640 x 960"
await logged "CLICK_BTN_GROUP 0" || fail "the first tab was not chosen at the start"

# With SHOT set, a screenshot of the window as PNG (SHOT_DIALOG: with the text-input window open).
shot() {
    [ -n "$1" ] || return 0
    pause 0.5
    xwd -silent -id "$window" | python3 "$(dirname "$0")/xwd2png.py" "$1" || fail "no screenshot"
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click 256 330            # the second tab (x 30 + 166)
await logged "CLICK_BTN_GROUP 1" || fail "the tab click was not reported"
click 256 330            # the same tab again: no event
click 50 514             # the third radio's ring (40 high: y 390 + 2 x 52, 40 wide at x 30)
await logged "CLICK_RADIO 2" || fail "the radio click was not reported"
[ "$(count "CLICK_BTN_GROUP 1")" -eq 1 ] || fail "a tap on the chosen tab was reported"
layout_ok "the widget gallery"
shot "${SHOT:-}"

click 108 247            # the name button opens the text-input window
pause 1
xdotool type --delay 50 "Mei"
shot "${SHOT_DIALOG:-}"
# The panel (480 wide, 196 high) is centred: its first button's middle is at (207, 532).
click 207 532
await logged "confirmed Mei" || fail "the typed name was not confirmed"

# The page of item widgets (its button at the bottom right), every picture by name in place.
click 472 902
await logged "gallery page items" || fail "the items page did not open"
for shown in "card face picture shown" "card head shown" "equipment icon shown" \
             "item slot shown" "reward icon shown"; do
    await logged "$shown" || fail "not shown: $shown"
done
click 322 282            # the framed equipment icon (x 270, y 230, 104 square)
await logged "clickPropsPan equipment" || fail "the icon's tap was not reported"
click 92 492             # the item slot (x 40, y 440)
await logged "clickItem item" || fail "the slot's tap was not reported"
click 420 812            # the fragment row's recruit button (row at (40, 760), button at (320, 24))
await logged "row right card" || fail "the row's button was not reported"
click 252 492            # the reward icon (x 200, y 440)
await logged "reward [0-9][0-9]* 1" || fail "the reward icon's tap was not reported"
click 322 92             # the card head (x 270, y 40)
await logged "clickOnCardHead card" || fail "the card head's tap was not reported"
shot "${SHOT_ITEMS:-}"
# Not blank: the cells of an 8 x 8 grid of the window show many colours.
pause 0.5
colours=$(xwd -silent -id "$window" | python3 "$(dirname "$0")/screen_grid.py" 8 8 | tr ' ' '\n' |
          sort -u | wc -l)
[ "$colours" -ge 12 ] || fail "the items page looks blank ($colours colours)"
layout_ok "the gallery's items page"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
echo "gallery test passed"
