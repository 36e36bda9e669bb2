#!/usr/bin/env bash
# The program's --state option against the local game server, run as a user runs it: the
# login data as the screens list it and the story stages; --win fights the current mission (a
# real battle, printed as the replay reads it, saved by --battle-out), books it and the next
# mission becomes current, also for the server at the next start; --save-deck saves the line-up
# reversed.
# usage: state_option_test.sh GAME_PROGRAM GAMESERVER_PROGRAM SERVER_CONTENT_DIR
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
trap 'stop_server; [ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$gameserver" --port 0 --data "$dir/data" --content "$content" --log "$dir/server.log" \
  2>"$dir/status" &
server_pid=$!
for _ in $(seq 600); do   # up to a minute for a sanitizer build on a busy machine
  grep -q "listening on" "$dir/status" && break
  sleep 0.1
done
address="http://$(sed -n 's/^listening on //p' "$dir/status" | head -n 1)"

# One start of the game with its own storage folder; its output goes to $dir/out.
run_game() {
  XDG_DATA_HOME="$dir/storage" env -u DISPLAY timeout 60 "$game" --headless --server "$address" \
    --state "$@" >"$dir/out" 2>&1 || fail "the game failed ($*): $(tail -n 5 "$dir/out")"
  grep -q "^state failed" "$dir/out" && fail "$(grep "^state failed" "$dir/out")"
  return 0
}
# What follows "$1" on the last line that starts with it.
value() { sed -n "s/^$1 *//p" "$dir/out" | tail -n 1; }
# The status of one mission in the last stage listing.
status_of() {
  awk -v id="$1" '$1 == "mission" && $2 == id { s = $4 } END { print s }' "$dir/out"
}

"$game" --headless --state >/dev/null 2>&1 && fail "--state without --server was accepted"

run_game
# A new player: the leader and two cards, all in the line-up, and two spare cards; two fragment
# entries; a weapon, an armour, a spare weapon and an adornment, all in store; a drawn skill
# and three free ones.
[ "$(value "cards:")" = 5 ] || fail "cards: $(cat "$dir/out")"
[ "$(grep -c "onDeck yes" "$dir/out")" = 3 ] || fail "line-up flags: $(grep cid "$dir/out")"
lineup="$(value "line-up:")"
[ "$(echo "$lineup" | wc -w)" = 3 ] || fail "line-up: $lineup"
main_card="$(value "main card:")"
[ "${lineup%% *}" = "$main_card" ] || fail "the leader $main_card does not lead $lineup"
[ "$(value "fragments:")" = 2 ] || fail "fragments: $(cat "$dir/out")"
# The leader's fragments: 5, or what its first breakthrough needs when that is more.
awk '/ owned, breakthrough needs / {
         for (i = 1; i < NF; i++) { if ($i == "amount") a = $(i + 1); if ($i == "needs") n = $(i + 1) }
         ok = ok || (a >= 5 && a >= n && (a == 5 || a == n)) }
     END { exit !ok }' "$dir/out" || fail "the leader's fragments"
grep -q "amount 10 not owned, recruit needs" "$dir/out" || fail "the unowned card's fragments"
[ "$(value "equipment:")" = 4 ] || fail "equipment: $(cat "$dir/out")"
grep -q "^  id .* equipment .* type 1 .* worn by [1-9]" "$dir/out" && fail "a worn weapon"
grep -q "^  id .* equipment .* type 1 .* worn by 0$" "$dir/out" || fail "the weapon in store"
grep -q "^  id .* equipment .* type 2 .* worn by 0$" "$dir/out" || fail "the armour in store"
[ "$(value "skills:")" = 4 ] || fail "skills: $(cat "$dir/out")"
grep -q "^skill counts:" "$dir/out" || fail "no skill counts"
grep -q "^player: develop level 1 energy 30" "$dir/out" || fail "player: $(value "player:")"
# The stages: nothing won yet, the first mission current and the second shown.
first="$(value "current mission:" | cut -d' ' -f1)"
[ -n "$first" ] && [ "$first" != none ] || fail "no current mission: $(cat "$dir/out")"
[ "$(status_of "$first")" = current ] || fail "mission $first: $(status_of "$first")"
[ "$(status_of $((first + 1)))" = shown ] || fail "mission $((first + 1)) is not shown"

run_game --win --battle-out "$dir/battle.json"
# A real battle: both sides, the actions as the replay reads them, and a new player's win of
# the first mission.
grep -q "^  attack: [0-9]*(hp [1-9]" "$dir/out" || fail "no player's side: $(cat "$dir/out")"
grep -q "^  defense: [0-9]*(hp [1-9]" "$dir/out" || fail "no rival side: $(cat "$dir/out")"
grep -q "^    attack 0 \(normal\|critical\|skill [0-9]*\) \[" "$dir/out" || fail "no action shown"
grep -q "^battle: rounds [1-3] actions [1-9][0-9]* result won stars [1-3]$" "$dir/out" ||
  fail "battle: $(grep "^battle:" "$dir/out")"
grep -q "^mission $first won with [1-3] stars" "$dir/out" || fail "no win: $(cat "$dir/out")"
[ -s "$dir/battle.json" ] && grep -q '"unit_init"' "$dir/battle.json" || fail "battle not saved"
[ "$(status_of "$first")" = passed ] || fail "the won mission: $(status_of "$first")"
[ "$(status_of $((first + 1)))" = current ] || fail "the next mission did not become current"
[ "$(status_of $((first + 2)))" = shown ] || fail "the mission after it is not shown"
[ "$(value "current mission:" | cut -d' ' -f1)" = $((first + 1)) ] || fail "current after win"
# The rewards booked: a first win pays gold three times over; the line-up's cards took their
# experience.
grep -q "^rewards: experience +[1-9][0-9]* gold +[1-9][0-9]* (first win) card experience +[1-9]" \
  "$dir/out" || fail "rewards: $(grep "^rewards:" "$dir/out")"
gold_after="$(sed -n 's/^player: level .* gold \([0-9]*\) silver.*/\1/p' "$dir/out")"
gold_added="$(sed -n 's/^rewards: .* gold +\([0-9]*\) .*/\1/p' "$dir/out")"
[ "$gold_after" = $((5000 + gold_added)) ] || fail "gold $gold_after after +$gold_added"
[ "$(grep -c "^  line-up card .* level [1-9]" "$dir/out")" = 3 ] || fail "line-up cards"
if grep -q "^award:" "$dir/out"; then
  grep -q "^award: .* held yes$" "$dir/out" || fail "the award is not held"
fi
stored_cards="$(grep "^  line-up card" "$dir/out")"

# The server saw the same: the next start begins at the next mission.
run_game
[ "$(value "current mission:" | cut -d' ' -f1)" = $((first + 1)) ] || fail "server's current"
[ "$(status_of "$first")" = passed ] || fail "the server lost the win"
grep -q "^player: develop level 1 energy 29" "$dir/out" || fail "energy: $(value "player:")"
for card in $(echo "$stored_cards" | awk '{ print $3 ":" $5 }'); do
  id="${card%%:*}" level="${card##*:}"
  grep -q "^  cid [0-9]* card $id .* level $level " "$dir/out" || fail "card $id not at level $level"
done
run_game --save-deck
reversed="$(echo "$lineup" | tr ' ' '\n' | tac | tr '\n' ' ' | sed 's/ $//')"
[ "$(value "saved line-up:")" = "$reversed" ] || fail "saved: $(value "saved line-up:")"
run_game
[ "$(value "line-up:")" = "$reversed" ] || fail "the server kept $(value "line-up:")"
echo "state option works"
