#!/usr/bin/env bash
# Runs the program ("--home") in a window for a new account against the local game server and
# leads the player through the new-player tutorial with xdotool: each of the 21 steps is a click
# on the ring where the tutorial traced it ("tutorial ring STEP X Y"); the steps that hide the
# overlay (the two battles and the draw) are waited out ("tutorial shown"). The screen is checked at steps 1, 6 and 21; at the end the
# tutorial is over on the server and the activity list is shown.
# Usage: novice_test.sh PATH_TO_GAME PATH_TO_GAMESERVER
# Exits 77 (skipped) where there is no display, no xdotool or no xwd.
set -u
game=$1
gameserver=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/window_lib.sh"
needs xwd python3
start_server "$gameserver"

export XDG_DATA_HOME="$workdir/xdg"
start "$game" --window --server "http://$address" --home --layout-report strict

await_seconds=60
await find_window || fail "no window"
await has "home ready" 1 || fail "the main page was not shown"
await logged "^tutorial ring 1 " || fail "no tutorial for a new player"
pause 1
layout_ok "step 1"

# ring STEP: the ring's point at that step, as traced last.
ring() { channel | sed -n "s/^tutorial ring $1 \([0-9-]*\) \([0-9-]*\)\$/\1 \2/p" | tail -n 1; }
shown_again() { [ "$(count "tutorial shown")" -ge "$(count "tutorial hidden")" ]; }
for step in $(seq 1 21); do
    await shown_again || fail "the overlay did not come back before step $step"
    [ "$step" = 6 ] && layout_ok "step 6"
    [ "$step" = 21 ] && layout_ok "step 21"
    point=$(ring "$step")
    [ -n "$point" ] || fail "no ring traced for step $step"
    pause 1
    # shellcheck disable=SC2086
    tap $point
    await has "tutorial step $step" 1 || fail "the ring of step $step took no click"
    [ "$step" = 21 ] || await logged "^tutorial ring $((step + 1)) " ||
        fail "step $step led to no next step"
done
await has "tutorial over" 1 || fail "the last step did not end the tutorial"
await has "tutorial ended on the server" 1 || fail "the server did not end the tutorial"
await logged "^activity list shown: " || fail "the activity list did not open at the end"
grep -q "/guide/equipmentUpLevel" "$workdir/server.log" || fail "the strengthening took its own route"
echo "the tutorial's 21 steps were clicked through"
