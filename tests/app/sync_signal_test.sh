#!/usr/bin/env bash
# With GAME_SYNC_SIGNAL set, the headless program answers each SIGUSR1 with "sync N" once it has
# drawn a frame, and holds the answer back while an HTTP transfer is open: against a server that
# takes the connection and says nothing, the answer comes only once that server lets go.
# usage: sync_signal_test.sh GAME_PROGRAM
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
pid=""
silent=""
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  if [ -n "$silent" ]; then kill "$silent" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$dir/err" ] && tail -n 20 "$dir/err" >&2; exit 1; }
# waits up to a minute (slow builds) for a file to hold a line
await_line() {
  for _ in $(seq 600); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  return 1
}

GAME_SYNC_SIGNAL=1 env -u DISPLAY "$game" --headless >/dev/null 2>"$dir/err" &
pid=$!
await_line "$dir/err" "^sync ready$" || fail "no sync ready"
kill -USR1 "$pid"
await_line "$dir/err" "^sync 1$" || fail "the first request was not answered"
kill -USR1 "$pid"
await_line "$dir/err" "^sync 2$" || fail "the second request was not answered"
kill -TERM "$pid"
wait "$pid" || true
pid=""

# A server that accepts one connection, notes it and answers nothing until the file "go" exists.
python3 - "$dir" <<'PY' &
import os, socket, sys, time
d = sys.argv[1]
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(1)
open(os.path.join(d, "port"), "w").write(str(s.getsockname()[1]))
c, _ = s.accept()
open(os.path.join(d, "accepted"), "w").write("yes\n")
while not os.path.exists(os.path.join(d, "go")):
    time.sleep(0.05)
c.close()
s.close()
PY
silent=$!
await_line "$dir/port" "[0-9]" || fail "the silent server did not start"
: >"$dir/err"
GAME_SYNC_SIGNAL=1 env -u DISPLAY "$game" --headless --server "http://127.0.0.1:$(cat "$dir/port")" \
  >/dev/null 2>"$dir/err" &
pid=$!
await_line "$dir/err" "^sync ready$" || fail "no sync ready"
await_line "$dir/accepted" "yes" || fail "the program sent no request"
kill -USR1 "$pid"
sleep 2
grep -q "^sync 1$" "$dir/err" && fail "answered while a request was open"
touch "$dir/go"
await_line "$dir/err" "^sync 1$" || fail "no answer once the request ended"
echo "sync requests are answered"
