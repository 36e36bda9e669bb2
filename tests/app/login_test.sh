#!/usr/bin/env bash
# The game's start-up in a window on the X display it is given (a virtual one under ctest),
# against the local game server, for a player created beforehand: the login screen comes with
# the store's login view; the account name is typed and signed in, the login button tapped,
# and after the pre-load the home page shows; the login screen passes the layout check the
# program makes of what it shows. SHOT_LOGIN and SHOT_HOME name PNG files for the
# screenshots, each checked not to be all black. Exits 77 (skipped) where there is no display,
# no xdotool or no xwd.
# usage: login_test.sh GAME_PROGRAM GAMESERVER_PROGRAM SERVER_CONTENT_DIR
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

# The player of the account "tester", made as the game's new-player screens would.
python3 - "$address" <<'PY' || { echo "FAIL: no player could be made"; exit 1; }
import http.cookiejar, json, sys, time, urllib.parse, urllib.request
base = sys.argv[1] + "/qz/index.php?"
# The sign-in's session cookie goes back with the player's requests, as the game sends it.
client = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))
def post(route, **params):
    controller, method = route.strip("/").split("/")
    body = "&" + urllib.parse.urlencode(params)
    for _ in range(100):
        try:
            with client.open(base + f"c={controller}&m={method}", body.encode(), 5) as r:
                reply = json.loads(r.read())
                if reply["errno"] != 0:
                    sys.exit(f"{route}: {reply['error']}")
                return reply["data"]
        except OSError:
            time.sleep(0.1)
    sys.exit(f"{route}: no answer")
user = post("/gamecenter/QzUserLogin", tokenkey="tester", serverId=1)
post("/user/createuser", name="Tester", serverId=1, openId=user["userid"])
PY

# Each screenshot must show something: the window once went all black while the back buffer
# was right (the overlay sampled through the sampler the engine's last draw left bound).
shot() {
  pause 0.5
  xwd -silent -id "$window" | python3 "$(dirname "$0")/xwd2png.py" "${1:-$dir/shot.png}" \
    --not-black || fail "no screenshot, or the window is all black"
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

XDG_DATA_HOME="$dir/storage" start "$game" --window --server "$address" --layout-report strict
await find_window || fail "no window"
await_seconds=60
await logged "^configuration synced$" || fail "the configuration sync did not end"
await logged "^store: sign-in view shown$" || fail "the store's sign-in view did not show"
pause 1
layout_ok "the login screen"
# The store's login view (480 x 196, centred) is open with its name field focused.
xdotool type --delay 50 "tester"
shot "${SHOT_LOGIN:-}"
click 207 532            # "Sign in"
# The program's own request (the player was made beforehand through the same route).
signed() { [ "$(grep -c "/gamecenter/QzUserLogin " "$dir/server.log")" -ge 2 ]; }
await signed || fail "no store sign-in"
# The login button (214 x 80 at 213, 840), clicked again while nothing was sent: on a loaded
# machine the sign-in's spinner may still lie over it.
pressed() { click 320 880; pause 3; grep -q "/user/checkUserExist" "$dir/server.log"; }
await pressed || fail "the login button sent nothing"
await logged "^pictures pre-loaded$" || fail "the pictures were not pre-loaded"
await logged "^main page" || fail "the main page did not show"
pause 2   # the page shows once its frame is drawn
shot "${SHOT_HOME:-}"
grep -q "/user/login player=\*\*\* errno=0" "$dir/server.log" || fail "no login"
grep -q "tokenkey=tester" "$log" && fail "the token was traced"
exit 0
