# Sourced by the benchmarks: with $build and $gameserver set, starts the local game server on a
# free port in a temporary folder ($work, removed on exit) with the build's generated content,
# and sets $server to its address.
work="$(mktemp -d)"
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
"$gameserver" --port 0 --data "$work/data" --content "$build/gamedata/server" \
  --log "$work/server.log" 2>"$work/status" &
server_pid=$!
for _ in $(seq 100); do
  grep -q "listening on" "$work/status" && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/status" >&2; exit 1; }
  sleep 0.1
done
server="$(sed -n 's/^listening on //p' "$work/status" | head -n 1)"
[ -n "$server" ] || { echo "the game server did not start" >&2; exit 1; }
