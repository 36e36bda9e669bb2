#!/usr/bin/env bash
# Runs the media demo in a real window on the X display it is given (a virtual one under ctest):
# the fonts register, the login music plays, the animations load, a click on the button plays
# the effect and shows the clip, and hiding and showing the window (as minimising and restoring
# it does) pauses the music and resumes it where it stopped (within the few milliseconds the
# restart takes); the demo passes the layout check.
# Exits 77 (skipped) where there is no display or no xdotool.
set -u
game=$1
source "$(dirname "$0")/window_lib.sh"
needs
await_seconds=60
start "$game" --window --media-demo --layout-report strict

await find_window || fail "no window"
await logged "animations loaded" || fail "the animations did not load"
logged "fonts registered" || fail "the fonts were not registered"
logged "music playing" || fail "no music"
layout_ok "the media demo"

# Half size: the button (stage 200..440 x 440..530) is around (160, 242).
xdotool windowsize "$window" 320 480
await logged "viewport 0 0 320 480" || fail "the stage did not refit to 320 x 480"
xdotool mousemove --window "$window" 160 242 click 1
await logged "button effect and clip skill_1002" || fail "the button did not show the clip"

pause 1
xdotool windowunmap "$window"
await logged "music paused at " || fail "hiding the window did not pause the music"
pause 0.5
xdotool windowmap "$window"
await logged "music resumed at " || fail "showing the window did not resume the music"
paused=$(channel | grep -o "music paused at [0-9]*" | head -1 | grep -o "[0-9]*$")
resumed=$(channel | grep -o "music resumed at [0-9]*" | head -1 | grep -o "[0-9]*$")
[ "$paused" -gt 0 ] || fail "paused at $paused"
# The channel's position runs on the clock from the moment it restarts, so the listener that reads
# it may see a few milliseconds more; music left playing while hidden would be 500 ms further on.
[ "$resumed" -ge "$paused" ] && [ $((resumed - paused)) -lt 250 ] ||
    fail "paused at $paused, resumed at $resumed"

kill "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "media demo test passed"
