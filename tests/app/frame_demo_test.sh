#!/usr/bin/env bash
# Runs the frame demo in a window on the X display it is given (a virtual one under ctest): a
# click on the footer's store entry shows the store, the footer's home button returns home, the
# store again and the footer's home button go home once more, and the tips move between two
# screenshots; the frame and the store pass the layout check. Exits 77 (skipped) where there is no display, no xdotool or no xwd.
set -u
game=$1
source "$(dirname "$0")/window_lib.sh"
needs xwd
dir=$workdir
# The demo has no texts table: its store's tabs have no captions, which the strict reports
# would take for blank faces.
start "$game" --window --frame-demo --layout-report loose

await find_window || fail "no window"
await has "frame demo ready" 1 || fail "the demo did not start"
layout_ok "the frame demo"

# The tips strip at the top moves.
xwd -id "$window" -silent >"$dir/a.xwd"
moved() { xwd -id "$window" -silent >"$dir/b.xwd"; ! cmp -s "$dir/a.xwd" "$dir/b.xwd"; }
await moved || fail "nothing moved on the screen"

store_x=486; store_y=905   # the footer's fourth entry (x 438 to 534)
xdotool mousemove --window "$window" $store_x $store_y click 1
await has "scene store" 1 || fail "the store entry did not show the store"
layout_ok "the frame demo's store"
xdotool mousemove --window "$window" 75 892 click 1      # the footer's home button
await has "scene home" 1 || fail "the home button did not return home"
xdotool mousemove --window "$window" $store_x $store_y click 1
await has "scene store" 2 || fail "the store did not open again"
xdotool mousemove --window "$window" 75 892 click 1      # the footer's home button
await has "scene home" 2 || fail "the home button did not go home"
exit 0
