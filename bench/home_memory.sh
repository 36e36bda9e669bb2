#!/usr/bin/env bash
# Resident memory of the game on its home page: starts the local game server, runs the game with
# "--home" headless and in a window (under a virtual display of its own when there is no
# DISPLAY), and prints the process's resident set after 600 and 6,000 frames, after the popups
# (big, small, scroll window and the window background) were opened and closed again, and after
# a second round of them (what the first round cached stays; a second must add nothing).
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

source "$root/bench/support/start_server.sh"

# Frames at which the resident set is traced; the popups open on POPUPS and close a second later.
REPORT=600,6000,6200,6400
POPUPS=6060,6260
LAST=6400

run_mode() {
  local mode=$1 log="$work/$1.log"
  export XDG_DATA_HOME="$work/xdg-$mode"
  # The home page's readiness is an event of the test channel.
  export GAME_TEST_TRACE=1
  local args=(--server "http://$server" --home --frames "$LAST" --memory-at "$REPORT"
              --popups-at "$POPUPS")
  if [ "$mode" = headless ]; then
    "$game" --headless "${args[@]}" >"$log" 2>&1 || true
  elif [ -n "${DISPLAY:-}" ]; then
    "$game" --window "${args[@]}" >"$log" 2>&1 || true
  else
    "$root/tests/support/run-with-xvfb" "$game" --window "${args[@]}" >"$log" 2>&1 || true
  fi
  grep -q "^test: home ready" "$log" || { echo "$mode: the home page was not shown" >&2; tail -n 20 "$log" >&2; return 1; }
  grep -q "^memory report: popups closed" "$log" || { echo "$mode: the popups did not close" >&2; return 1; }
  local at=()
  for frame in ${REPORT//,/ }; do
    at+=("$(sed -n "s/^resident at frame $frame: \\(.*\\) MiB\$/\\1/p" "$log")")
  done
  printf '%-9s %12s %13s %14s %14s\n' "$mode" "${at[@]}"
}

printf '%-9s %12s %13s %14s %14s\n' mode "600 frames" "6000 frames" "after popups" "second round"
for mode in "${modes[@]}"; do run_mode "$mode"; done
