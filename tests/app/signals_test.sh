#!/usr/bin/env bash
# SIGTERM and SIGINT end the headless program cleanly in each of its modes: it notes the signal,
# leaves its loop and exits with the shell's code for that signal.
# usage: signals_test.sh GAME_PROGRAM
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$dir/err" ] && tail -n 20 "$dir/err" >&2; exit 1; }

# Starts the program with the given arguments, lets it reach its loop, sends the signal and
# waits (at most a minute, for slow builds) for it to end.
check() {
  local signal="$1" number="$2"
  shift 2
  : >"$dir/err"
  GAME_TRACE=1 env -u DISPLAY "$game" --headless "$@" >/dev/null 2>"$dir/err" &
  pid=$!
  # The first trace lines come from inside the program; then its loop runs.
  for _ in $(seq 100); do
    [ -s "$dir/err" ] && break
    kill -0 "$pid" 2>/dev/null || fail "$* ended by itself"
    sleep 0.1
  done
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "$* ended by itself"
  kill "-$signal" "$pid"
  local ended=no
  for _ in $(seq 600); do
    if ! kill -0 "$pid" 2>/dev/null; then ended=yes; break; fi
    sleep 0.1
  done
  [ "$ended" = yes ] || fail "$* did not end on SIG$signal"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" = $((128 + number)) ] || fail "$* ended with $status on SIG$signal"
  grep -q "^signal $number: the program ends" "$dir/err" || fail "$* did not note SIG$signal"
}

for mode in "" "--server http://127.0.0.1:1" "--countdown 600"; do
  # shellcheck disable=SC2086
  check TERM 15 $mode
  # shellcheck disable=SC2086
  check INT 2 $mode
done
echo "signals end the program"
