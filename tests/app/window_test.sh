#!/usr/bin/env bash
# Runs the program in a real window on the X display it is given (a virtual one under ctest):
# the letterboxed stage refits when the window is resized, a click on the demo button triggers
# it once (a click on the letterbox does nothing), the demo passes the layout check, and
# closing the window ends the program.
# Exits 77 (skipped) where there is no display or no xdotool.
set -u
game=$1
source "$(dirname "$0")/window_lib.sh"
needs
start "$game" --window --button-demo --probe --layout-report strict
count() { channel | grep -c -- "$1"; }

await find_window || fail "no window"
await logged "^GPU context ready$" || fail "no GPU context"

xdotool windowsize "$window" 900 600
await logged "viewport 250 0 400 600" || fail "the stage did not refit to 900 x 600"

xdotool mousemove --window "$window" 40 300 click 1    # on the letterbox
xdotool mousemove --window "$window" 450 300 click 1   # on the button in the middle
await logged "triggered" || fail "the button was not triggered"
[ "$(count triggered)" -eq 1 ] || fail "triggered $(count triggered) times"
layout_ok "the button demo"

# As a window manager closes it; without Python the window is destroyed instead, which ends the
# program too, though not cleanly.
clean_close=1
if command -v python3 >/dev/null; then
    python3 "$(dirname "$0")/close_window.py" "$window" || fail "could not ask the window to close"
else
    clean_close=0
    xdotool windowclose "$window"
fi
exited() { ! kill -0 "$pid" 2>/dev/null; }
await exited || fail "closing the window did not end the program"
wait "$pid"
status=$?
pid=""
if [ "$clean_close" -eq 1 ]; then
    [ "$status" -eq 0 ] || fail "exit status $status"
    logged "^probe 0 0 000000$" || fail "no letterbox at the window's corner"
    logged "^probe 450 300 000000$" && fail "the stage is not in the window's middle"
fi
echo "window test passed"
