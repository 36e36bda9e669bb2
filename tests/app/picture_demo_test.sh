#!/usr/bin/env bash
# The picture demo against the local game server, run twice as a user runs it: the first run
# downloads the picture the application does not carry from "/cdn/", the second reads the saved
# copy and asks the server for nothing.
# usage: picture_demo_test.sh GAME_PROGRAM GAMESERVER_PROGRAM
set -euo pipefail
game="$1"
server="$2"
dir="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$dir/server.log" ] && cat "$dir/server.log" >&2
  cat "$dir/status" >&2
  [ -f "$dir/game.err" ] && grep -v '^\[Engine\]' "$dir/game.err" >&2
  exit 1
}

"$server" --port 0 --data "$dir/data" --log "$dir/server.log" 2>"$dir/status" &
server_pid=$!
for _ in $(seq 600); do   # up to a minute for a sanitizer build on a busy machine
  grep -q "listening on" "$dir/status" && break
  kill -0 "$server_pid" 2>/dev/null || fail "the server did not start: $(cat "$dir/status")"
  sleep 0.1
done
address="$(sed -n 's/^listening on //p' "$dir/status" | head -n 1)"
[ -n "$address" ] || fail "no server address"

run() {
  XDG_DATA_HOME="$dir/xdg" env -u DISPLAY timeout 120 "$game" --headless --frames 6000 \
    --picture-demo --quit-when-loaded --server "http://$address" 2>"$dir/game.err" | grep '^picture ' || true
}

first="$(run)"
[ "$(grep -c ' source 3$' <<<"$first")" = 1 ] || fail "first run, application copy: $first"
[ "$(grep -c ' source 6$' <<<"$first")" = 1 ] || fail "first run, download: $first"
requests="$(grep -c ' /cdn/cards/' "$dir/server.log" || true)"
[ "$requests" = 1 ] || fail "first run made $requests picture requests"

second="$(run)"
[ "$(grep -c ' source 5$' <<<"$second")" = 1 ] || fail "second run, saved copy: $second"
requests="$(grep -c ' /cdn/' "$dir/server.log" || true)"
[ "$requests" = 1 ] || fail "the second run asked the server for a picture"
echo "picture demo works"
