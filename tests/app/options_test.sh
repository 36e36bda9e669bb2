#!/usr/bin/env bash
# The program's texts and countdown options, run as a user runs them.
# usage: options_test.sh GAME_PROGRAM
set -euo pipefail
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$dir/config_file"
cat >"$dir/config_file/lang.txt" <<'JSON'
{"name": "langConfig", "button": {"ok": "OK"}, "UI": {"title": "Title"},
 "sentence": {"cost": "{0} costs {1}\\n{0}"}, "setting": ["a", "b"]}
JSON

out="$(GAME_APP_DIR="$dir" "$game" --texts sentence cost gold 5 7)"
[ "$out" = "gold costs 5" ] || fail "sentence: $out"
out="$(GAME_APP_DIR="$dir" "$game" --server http://127.0.0.1:1 --texts UI missing)"
[ "$out" = "" ] || fail "missing UI text: $out"
out="$(GAME_APP_DIR="$dir" "$game" --texts button missing 1 2)"
[ "$out" = "" ] || fail "missing button text: $out"
if GAME_APP_DIR="$dir/none" "$game" --texts button ok 2>/dev/null; then
  fail "a missing texts file was accepted"
fi
echo "[1, 2]" >"$dir/config_file/lang.txt"
if GAME_APP_DIR="$dir" "$game" --texts button ok 2>/dev/null; then
  fail "a texts file that is no object was accepted"
fi
if "$game" --countdown 0 2>/dev/null; then fail "--countdown 0 was accepted"; fi

out="$(env -u DISPLAY timeout 60 "$game" --headless --countdown 1 2>/dev/null)"
[ "$(grep -c '^countdown ended at server time ' <<<"$out")" = 1 ] || fail "countdown: $out"
echo "options work"
