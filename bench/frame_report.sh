#!/usr/bin/env bash
# The frame report: what each main screen costs a frame. Starts the local game server, makes the
# replay benchmark's battle, and runs the game with "--frame-report" for each mode and
# rasteriser thread count: the login screen, the home page in the tutorial ("tutorial"), then,
# with the tutorial ended, the home page, the stages, a card's detail, the store, the bag, an
# activity page (twice: the second visit makes again what the first left), the battle replay (its
# busiest stretch at 60 a second is reported) and its result, measuring each screen after it
# settles. Prints a table a mode: draw calls and quads a
# frame, overdraw (pixels filled / stage pixels), blended and smoothed (sampled from four texels)
# pixels / stage pixels, processor ms a
# frame of the main thread (game, engine, driver front end) and of the rasteriser's threads,
# frames a second with one and with two rasteriser threads, the resident set, and the dearest
# frame (main + raster ms) from the screen's opening until it settled.
# usage: bench/frame_report.sh [BUILD_DIR] [MODE...]
#   BUILD_DIR  a release build with the targets game_app and gameserver (default build/release)
#   MODE       headless and/or window (default both)
# Prefix it with "taskset -c ..." to keep it off cores that others measure on; extra variables
# such as GAME_BLOCK_STORAGE=compressed pass through to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
shift || true
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(headless window)
game="$build/src/game"
gameserver="$build/tools/server/gameserver"
skills="$build/gamedata/server/config/skill.txt"
for file in "$game" "$gameserver" "$skills"; do
  [ -e "$file" ] || { echo "missing $file: build the targets game_app and gameserver" >&2; exit 2; }
done

source "$root/bench/support/battle_setup.sh"

# One run of the game: run_once MODE THREADS WHAT [ARGS...]; its log is $work/MODE-WHAT-THREADS.log.
run_once() {
  local mode=$1 threads=$2 what=$3 log="$work/$1-$3-$2.log"
  shift 3
  export XDG_DATA_HOME="$work/xdg-$mode-$what-$threads"
  # The development traces too: the "GPU ..." line names the pictures' storage.
  export GAME_TRACE=1
  local args=(--server "http://$server" "$@")
  if [ "$mode" = headless ]; then
    LP_NUM_THREADS=$threads "$game" --headless "${args[@]}" >"$log" 2>&1 || true
  elif [ -n "${DISPLAY:-}" ]; then
    LP_NUM_THREADS=$threads "$game" --window "${args[@]}" >"$log" 2>&1 || true
  else
    LP_NUM_THREADS=$threads "$root/tests/support/run-with-xvfb" "$game" --window "${args[@]}" \
      >"$log" 2>&1 || true
  fi
  grep -q "^frame report done" "$log" || {
    echo "$mode, $what, $threads raster threads: the report did not finish" >&2
    tail -n 20 "$log" >&2
  }
}

# Ends the development account's tutorial on the server, as its last step does.
end_tutorial() {
  python3 - "http://$server/qz/index.php" <<'PY'
import json, sys, urllib.request
endpoint = sys.argv[1]
opener = urllib.request.build_opener(urllib.request.HTTPCookieProcessor())
def post(route, body):
    c, m = route.strip("/").split("/")
    reply = opener.open(f"{endpoint}?c={c}&m={m}", body.encode()).read()
    return json.loads(reply)
signed = post("/gamecenter/QzUserLogin", "&tokenkey=developer")
user = signed.get("userid") or signed.get("data", {}).get("userid")
reply = post("/user/guide", f"&serverId=1&openId={user}")
if json.dumps(reply).find('"guide": 1') < 0:
    sys.exit(f"the tutorial did not end: {reply}")
PY
}

field() { sed -n "s/.*$1 \\([0-9.]*\\).*/\\1/p" <<<"$2"; }

echo "processors: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
# The login screen, and the home page of the development account while it is in the tutorial
# (the replay benchmark's battle leaves it there); then the walk of a player past the tutorial.
for mode in "${modes[@]}"; do
  for threads in 1 2; do
    run_once "$mode" "$threads" login --frame-report login
    run_once "$mode" "$threads" tutorial --frame-report tutorial
  done
done
end_tutorial
for mode in "${modes[@]}"; do
  for threads in 1 2; do
    run_once "$mode" "$threads" walk --frame-report --battle "$work/battle.json" --type 1
  done
done
for mode in "${modes[@]}"; do
  echo "$mode ($(sed -n 's/^GPU .*, block-compressed pictures /pictures /p' "$work/$mode-walk-1.log"))"
  printf '%-14s %6s %7s %8s %8s %8s %8s %9s %9s %8s %8s %9s %9s\n' screen draws quads overdraw \
    blended smoothed "main ms" "raster ms" "raster ms" "fps" "fps" "resident" "entry ms"
  printf '%-14s %6s %7s %8s %8s %8s %8s %9s %9s %8s %8s %9s %9s\n' "" "" "" "" "" "" "(1)" "(1)" \
    "(2)" "(1)" "(2)" "MiB (1)" "(1)"
  while read -r line; do
    name="$(sed -n 's/^frame report \(.*\): draws.*/\1/p' <<<"$line")"
    two="$(cat "$work/$mode"-{login,tutorial,walk}-2.log | grep "^frame report $name: " |
      head -n 1 || true)"
    printf '%-14s %6s %7s %8s %8s %8s %8s %9s %9s %8s %8s %9s %9s\n' "$name" \
      "$(field draws "$line")" "$(field quads "$line")" "$(field overdraw "$line")" \
      "$(field blended "$line")" "$(field smoothed "$line")" \
      "$(field main "$line")" "$(field raster "$line")" "$(field raster "$two")" \
      "$(field fps "$line")" "$(field fps "$two")" "$(field resident "$line")" \
      "$(field "entry frame" "$line")"
  done < <(cat "$work/$mode"-{login,tutorial,walk}-1.log | grep "^frame report .*: draws")
done
