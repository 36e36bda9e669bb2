#!/usr/bin/env bash
# Runs the popup demo in a window on the X display it is given (a virtual one under ctest) and
# clicks through it with xdotool: a big popup and a small one over it, each closed again; both
# buttons of the two-button question; the one-button notice with its picture; the scroll
# window; two flying texts; the window background in both positions; the quantity chooser
# (stepped and confirmed, then closed) and the energy buy-back window; then the battle column: the
# result screen of a won stage (replayed once, then closed) and of a lost climb, the three award
# popups and the two gifts popups, each closed in turn, each passing the layout check. Each
# click must write its callback line. With SHOT set, a screenshot of the two popups is written there (PNG). Exits 77
# (skipped) where there is no display or no xdotool.
set -u
game=$1
source "$(dirname "$0")/window_lib.sh"
needs
start "$game" --window --popup-demo --layout-report strict
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The demo's buttons: a column at x 20, 260 x 70, 82 apart from y 20.
demo() { click 150 $((55 + 82 * $1)); }

await find_window || fail "no window"
await has "popup demo ready" || fail "the demo did not start"

# Window pixels are stage points (640 x 960). The big background (560 x 840) stands at (40, 60),
# the small one (560 x 560) at (40, 200); a close cross is 54 x 54, 66 from the right edge and 8
# from the top; the big close button (150 x 64) is at x 215 of the window, y 700 (big) or 300.
demo 1
await has "small popup shown" || fail "no small popup over the big one"
if [ -n "${SHOT:-}" ]; then
    pause 1
    xwd -silent -id "$window" | python3 "$(dirname "$0")/xwd2png.py" "$SHOT" || fail "no screenshot"
fi
click 392 542                       # the small popup's close button
await has "small popup closed" || fail "the small popup did not close"
has "big popup closed" && fail "the big popup closed with the small one"
click 561 95                        # the big popup's close cross
await has "big popup closed" || fail "the big popup did not close"

demo 0
await has "button: big popup" || fail "no big popup"
click 392 802                       # its close button
await has "big popup closed" 2 || fail "the big popup's close button did not close it"

# The question (small): both buttons (150 x 64) at y 666, the left one at x 140, the right one
# at x 350, 60 apart.
demo 2
await has "button: two buttons" || fail "no question"
click 480 688
await has "dialogue: no" || fail "the right button's callback did not run"
demo 2
await has "button: two buttons" 2 || fail "no second question"
click 170 688
await has "dialogue: yes" || fail "the left button's callback did not run"

# The notice (big): one centred button at y 720.
demo 3
await has "button: one button" || fail "no notice"
click 320 822
await has "dialogue: ok" || fail "the notice's button did not run its callback"

demo 4
await has "button: scroll window" || fail "no scroll window"
click 561 95
await has "scroll window closed" || fail "the scroll window did not close"

demo 5
await has "flying text: second" || fail "the second flying text was not shown"

demo 6
await has "window background: line 1, position 1, line y 175" || fail "background down"
demo 7
await has "window background: line 2, position 2, line y 115" || fail "background up"

# The quantity chooser (small, at (40, 200)): the number plate (144 wide) at x 208 of the
# window, y 240; +1 (88 x 60) 160 right of the plate, 6 higher; confirm (150 x 64) at x 100,
# y 430, the close button 100 from the right edge.
demo 8
await has "button: quantity chooser" || fail "no quantity chooser"
click 452 464
click 215 662
await has "chooser: 2" || fail "confirm did not pass the chosen number"
# Closed by its close button (the demo's buttons are under the shade until then), then
# confirmed at 1: the close passed nothing.
demo 8
await has "button: quantity chooser" 2 || fail "no second quantity chooser"
click 467 662
demo 8
await has "button: quantity chooser" 3 || fail "the close button did not close the chooser"
click 215 662
await has "chooser: 1" || fail "confirm did not pass 1"
[ "$(count "chooser: 1")" -eq 1 ] || fail "the close button passed a number"

# The energy buy-back window (big, at (40, 60)): the buy button and the close button, both
# 150 x 64, on one line at y 740, 100 from the window's edges.
demo 9
await has "buy-back window shown" || fail "no buy-back window"
click 425 832
await has "buy-back window closed" || fail "the buy-back window did not close"

# The battle column: buttons at x 360, 260 x 70, 82 apart from y 20.
battle() { click 490 $((55 + 82 * $1)); }
# The result screen: replay (150 x 64) at (120, 810), close at (400, 810).
battle 0
await has "result shown: stage victory" || fail "no result screen of a won stage"
pause 1
layout_ok "the stage victory"
click 195 842
await has "result: repeat" || fail "the replay button did not replay"
await has "result shown: stage victory" 2 || fail "the replayed result was not shown again"
click 475 842
await has "result closed: stage victory" || fail "the result screen did not close"
battle 1
await has "result shown: climb defeat" || fail "no result screen of a lost climb"
pause 1
layout_ok "the climb defeat"
click 475 842
await has "result closed: climb defeat" || fail "the climb's result screen did not close"

# The award popups (big, at (40, 60)): the close button (150 x 64) at (310, 740) in the popup.
battle 2
await has "equipment award shown" || fail "no equipment award"
pause 1
layout_ok "the equipment award"
click 425 832
await has "equipment award closed" || fail "the equipment award did not close"
await has "skill award shown" || fail "no skill award after the equipment"
click 425 832
await has "fragment award shown" || fail "no fragment award after the skill"
click 425 832
await has "fragment award closed" || fail "the fragment award did not close"

# The gifts popups (small, at (40, 200)): the close button at y 460 in the popup, at x 340 beside
# the chapter piece's action button, at x 310 for the card fragments.
battle 3
await has "chapter piece gift shown" || fail "no chapter piece"
pause 1
layout_ok "the chapter piece"
click 455 692
await has "chapter piece gift closed" || fail "the chapter piece did not close"
await has "card fragments gift shown" || fail "no card fragments after the chapter piece"
click 425 692
await has "card fragments gift closed" || fail "the card fragments did not close"
exit 0
