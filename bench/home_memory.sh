#!/usr/bin/env bash
# Resident memory of the game on its home page: starts the local game server, runs the game with
# "--home" headless and in a window (under a virtual display of its own when there is no
# DISPLAY), and prints the process's resident set after 600 and 6,000 frames and after the
# popups (big, small, scroll window and the window background) were opened and closed again.
# usage: bench/home_memory.sh [BUILD_DIR] [MODE...]
#   BUILD_DIR  a release build with the targets game_app and gameserver (default build/release)
#   MODE       headless and/or window (default both)
# Prefix it with "taskset -c ..." to keep it off cores that others measure on.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
shift || true
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(headless window)
game="$build/src/game"
gameserver="$build/tools/server/gameserver"
for program in "$game" "$gameserver"; do
  [ -x "$program" ] || { echo "missing $program: build the targets game_app and gameserver" >&2; exit 2; }
done

work="$(mktemp -d)"
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
"$gameserver" --port 0 --data "$work/data" --log "$work/server.log" 2>"$work/status" &
server_pid=$!
for _ in $(seq 100); do
  grep -q "listening on" "$work/status" && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/status" >&2; exit 1; }
  sleep 0.1
done
server="$(sed -n 's/^listening on //p' "$work/status" | head -n 1)"
[ -n "$server" ] || { echo "the game server did not start" >&2; exit 1; }

# Frames at which the resident set is traced; the popups open on POPUPS and close a second later.
REPORT=600,6000,6300
POPUPS=6060
LAST=6300

run_mode() {
  local mode=$1 log="$work/$1.log"
  export XDG_DATA_HOME="$work/xdg-$mode"
  local args=(--server "http://$server" --home --frames "$LAST" --memory-at "$REPORT"
              --popups-at "$POPUPS")
  if [ "$mode" = headless ]; then
    "$game" --headless "${args[@]}" >"$log" 2>&1 || true
  elif [ -n "${DISPLAY:-}" ]; then
    "$game" --window "${args[@]}" >"$log" 2>&1 || true
  else
    "$root/tests/support/run-with-xvfb" "$game" --window "${args[@]}" >"$log" 2>&1 || true
  fi
  grep -q "^home ready" "$log" || { echo "$mode: the home page was not shown" >&2; tail -n 20 "$log" >&2; return 1; }
  grep -q "^memory report: popups closed" "$log" || { echo "$mode: the popups did not close" >&2; return 1; }
  local at600 at6000 after
  at600="$(sed -n 's/^resident at frame 600: \(.*\) MiB$/\1/p' "$log")"
  at6000="$(sed -n 's/^resident at frame 6000: \(.*\) MiB$/\1/p' "$log")"
  after="$(sed -n "s/^resident at frame $LAST: \\(.*\\) MiB\$/\\1/p" "$log")"
  printf '%-9s %12s %13s %14s\n' "$mode" "$at600" "$at6000" "$after"
}

printf '%-9s %12s %13s %14s\n' mode "600 frames" "6000 frames" "after popups"
for mode in "${modes[@]}"; do run_mode "$mode"; done
