#!/usr/bin/env bash
# The game's start-up in a window on the X display it is given (a virtual one under ctest),
# against the local game server, for an account that has no player yet: the account name is
# typed and signed in, the login button clicked; on the camp screen a figure is clicked twice,
# the name dialogue draws a random name and is confirmed, the story is clicked through, and
# after the pre-load the home page shows. SHOT_LOGIN, SHOT_CAMP and SHOT_HOME name PNG files
# for the screenshots (the login screen after the sign-in, the camp screen with the name
# dialogue, the home page), each checked not to be all black; SHOT_HALF=1 halves them. Each screen
# passes the layout check the program makes of what it shows. Exits 77 (skipped) where there is
# no display, no xdotool or no xwd.
# usage: new_player_test.sh GAME_PROGRAM GAMESERVER_PROGRAM SERVER_CONTENT_DIR
set -u
game=$1
gameserver=$2
content=$3
source "$(dirname "$0")/window_lib.sh"
needs xwd python3
dir=$workdir
server_pid=""
trap 'kill "$server_pid" 2>/dev/null; [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT

"$gameserver" --port 0 --data "$dir/data" --content "$content" --log "$dir/server.log" \
  2>"$dir/status" &
server_pid=$!
within 10 grep -q "listening on" "$dir/status"
address="http://$(sed -n 's/^listening on //p' "$dir/status" | head -n 1)"

shot() {
  pause 0.5
  xwd -silent -id "$window" | python3 "$(dirname "$0")/xwd2png.py" "${1:-$dir/shot.png}" \
    --not-black ${SHOT_HALF:+--half} || fail "no screenshot, or the window is all black"
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
served() { grep -q -- "$1" "$dir/server.log"; }

XDG_DATA_HOME="$dir/storage" start "$game" --window --server "$address" --layout-report strict
await find_window || fail "no window"
await_seconds=60
await logged "^configuration synced$" || fail "the configuration sync did not end"
pause 1
# The store's login view (480 x 196, centred) is open with its name field focused.
xdotool type --delay 50 "newcomer"
click 207 532            # "Sign in"
await served "/gamecenter/QzUserLogin player" || fail "no store sign-in"
pause 1
shot "${SHOT_LOGIN:-}"
layout_ok "the login screen after the sign-in"
click 320 880            # the login button (214 x 80 at 213, 840)
await served "/user/checkUserExist" || fail "no check of the player"
pause 3                  # the camp screen comes up
layout_ok "the camp screen"
click 464 224            # the second figure of the right camp (128 x 208 at 400, 120)
pause 1
click 464 224            # again: the name dialogue opens
pause 2
shot "${SHOT_CAMP:-}"
layout_ok "the name dialogue"
click 478 325            # the random button (100 x 50 at 428, 300)
pause 1
click 320 672            # the dialogue's confirm button (150 x 64 at 245, 640)
await served "/user/createuser" || fail "no player created"
pause 3                  # the story comes up
for page in 1 2 3; do
  layout_ok "page $page of the story"
  click 320 480
  pause 2                # each page slides for a second
done
await logged "^pictures pre-loaded$" || fail "the pictures were not pre-loaded"
await logged "^main page" || fail "the main page did not show"
pause 6   # the page shows once its frame is drawn and the spinner has faded
shot "${SHOT_HOME:-}"
layout_ok "the home page"
routes=$(grep -o -e "/gamecenter/QzUserLogin " -e "/user/checkUserExist " -e "/user/createuser " \
  -e "/user/login " "$dir/server.log" | tr -d ' ' | uniq | tr '\n' ' ')
[ "$routes" = "/gamecenter/QzUserLogin /user/checkUserExist /user/createuser /user/login " ] ||
  fail "the routes came as: $routes"
grep -q "/user/createuser player=[^ ]* errno=0" "$dir/server.log" || fail "the creation failed"
grep -q "/user/login player=\*\*\* errno=0" "$dir/server.log" || fail "no login"
exit 0
