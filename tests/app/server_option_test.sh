#!/usr/bin/env bash
# The program's --server and --request options against the local game server, run as a user
# runs them: the configuration sync at start, one route sent, a first start that prints nothing
# of its own without GAME_TRACE, and a raised table version fetching only that table at the
# next start.
# usage: server_option_test.sh GAME_PROGRAM GAMESERVER_PROGRAM SERVER_CONTENT_DIR
set -euo pipefail
game="$1"
gameserver="$2"
content="$3"
dir="$(mktemp -d)"
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}
trap 'stop_server; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start_server() {
  : >"$dir/status"
  "$gameserver" --port 0 --data "$dir/data" --content "$1" --log "$dir/server.log" 2>"$dir/status" &
  server_pid=$!
  for _ in $(seq 600); do   # up to a minute for a sanitizer build on a busy machine
    grep -q "listening on" "$dir/status" && break
    sleep 0.1
  done
  address="http://$(sed -n 's/^listening on //p' "$dir/status" | head -n 1)"
  # As ./run does: wait until the server answers.
  python3 - "$address" <<'PY' || fail "the game server does not answer on $address"
import sys, time, urllib.request
for _ in range(100):
    try:
        with urllib.request.urlopen(sys.argv[1] + "/qz/index.php?c=config&m=versionConfig", b"", 2) as r:
            if b"lastest_version" in r.read():
                sys.exit(0)
    except OSError:
        pass
    time.sleep(0.1)
sys.exit(1)
PY
}
# One start of the game with its own storage folder; the trace goes to $dir/trace.
run_game() {
  XDG_DATA_HOME="$dir/storage" GAME_TEST_TRACE=1 GAME_TRACE=1 env -u DISPLAY timeout 60 "$game" --headless \
    --server "$address" --request /user/countdown >"$dir/trace" 2>&1 ||
    fail "the game failed: $(tail -n 5 "$dir/trace")"
}
# The configuration routes logged since the log was last emptied.
config_routes() { grep -ao '/config/[A-Za-z_]*' "$dir/server.log" | tr '\n' ' '; }

if "$game" --server 127.0.0.1:1 --headless 2>/dev/null; then
  fail "a server address without a scheme was accepted"
fi

start_server "$content"
: >"$dir/server.log"
run_game
grep -qx "test: configuration synced" "$dir/trace" || fail "no sync: $(cat "$dir/trace")"
grep -q '?c=user&m=countdown&serverId=1&openId=\*\*\*$' "$dir/trace" \
  || fail "request trace: $(grep countdown "$dir/trace")"
grep -q '^failed: \|^data: ' "$dir/trace" || fail "no outcome traced"
[ "$(config_routes)" = "/config/versionConfig " ] || fail "first start: $(config_routes)"

# A first start as ./run makes it, without GAME_TRACE, prints what was asked (the request's
# outcome), one line when no sound device opens, and nothing else: the test channel, on here,
# shows that the configuration was synced meanwhile.
XDG_DATA_HOME="$dir/quiet" GAME_TEST_TRACE=1 env -u DISPLAY -u GAME_TRACE timeout 60 "$game" \
  --headless --server "$address" --request /user/countdown >"$dir/quiet.out" 2>&1 ||
  fail "the quiet start failed: $(tail -n 5 "$dir/quiet.out")"
grep -qx "test: configuration synced" "$dir/quiet.out" || fail "no sync: $(cat "$dir/quiet.out")"
noise="$(grep -v -e '^test: ' -e '^data: ' -e '^failed: ' -e '^sound is off' "$dir/quiet.out" || true)"
[ -z "$noise" ] || fail "a start without GAME_TRACE printed: $noise"
[ "$(grep -c '^sound is off' "$dir/quiet.out")" -le 1 ] || fail "sound: $(cat "$dir/quiet.out")"

# The server's configuration with one table's version raised.
mkdir -p "$dir/content"
cp -r "$content/config" "$dir/content/config"
python3 - "$dir/content/config/versionConfig.txt" <<'PY'
import json, sys
path = sys.argv[1]
versions = json.load(open(path))
versions["lastest_version"] += 1
versions["config_version"]["skill"] += 1
json.dump(versions, open(path, "w"))
PY
stop_server
start_server "$dir/content"
: >"$dir/server.log"
run_game
[ "$(config_routes)" = "/config/versionConfig /config/skill " ] || fail "second start: $(config_routes)"
: >"$dir/server.log"
run_game
[ "$(config_routes)" = "/config/versionConfig " ] || fail "third start: $(config_routes)"
echo "server options work"
