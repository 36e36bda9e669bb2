#!/usr/bin/env bash
# The frame report: what each main screen costs a frame. Starts the local game server, makes the
# replay benchmark's battle, and runs the game with "--frame-report" once for each mode and
# rasteriser thread count: it opens the home page, the stages, a card's detail, the store, the
# bag, an activity page, replays the battle (its busiest stretch is reported) and shows its
# result, measuring each screen after it settles. Prints a table a mode: draw calls and quads a
# frame, overdraw (pixels filled / stage pixels), blended pixels / stage pixels, processor ms a
# frame of the main thread (game, engine, driver front end) and of the rasteriser's threads,
# frames a second with one and with two rasteriser threads, and the resident set.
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

run_once() {
  local mode=$1 threads=$2 log="$work/$1-$2.log"
  export XDG_DATA_HOME="$work/xdg-$mode-$threads"
  local args=(--server "http://$server" --frame-report --battle "$work/battle.json" --type 1)
  if [ "$mode" = headless ]; then
    LP_NUM_THREADS=$threads "$game" --headless "${args[@]}" >"$log" 2>&1 || true
  elif [ -n "${DISPLAY:-}" ]; then
    LP_NUM_THREADS=$threads "$game" --window "${args[@]}" >"$log" 2>&1 || true
  else
    LP_NUM_THREADS=$threads "$root/tests/support/run-with-xvfb" "$game" --window "${args[@]}" \
      >"$log" 2>&1 || true
  fi
  grep -q "^frame report done" "$log" || {
    echo "$mode, $threads raster threads: the report did not finish" >&2
    tail -n 20 "$log" >&2
  }
}

field() { sed -n "s/.*$1 \\([0-9.]*\\).*/\\1/p" <<<"$2"; }

echo "processors: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
for mode in "${modes[@]}"; do
  run_once "$mode" 1
  run_once "$mode" 2
  echo "$mode ($(sed -n 's/^GPU .*, block-compressed pictures /pictures /p' "$work/$mode-1.log"))"
  printf '%-12s %6s %7s %8s %8s %8s %9s %9s %8s %8s %9s\n' screen draws quads overdraw \
    blended "main ms" "raster ms" "raster ms" "fps" "fps" "resident"
  printf '%-12s %6s %7s %8s %8s %8s %9s %9s %8s %8s %9s\n' "" "" "" "" "" "(1)" "(1)" "(2)" \
    "(1)" "(2)" "MiB (1)"
  while read -r line; do
    name="$(sed -n 's/^frame report \(.*\): draws.*/\1/p' <<<"$line")"
    two="$(grep "^frame report $name: " "$work/$mode-2.log" | head -n 1 || true)"
    printf '%-12s %6s %7s %8s %8s %8s %9s %9s %8s %8s %9s\n' "$name" "$(field draws "$line")" \
      "$(field quads "$line")" "$(field overdraw "$line")" "$(field blended "$line")" \
      "$(field main "$line")" "$(field raster "$line")" "$(field raster "$two")" \
      "$(field fps "$line")" "$(field fps "$two")" "$(field resident "$line")"
  done < <(grep "^frame report .*: draws" "$work/$mode-1.log")
done
