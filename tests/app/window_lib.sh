# Shared by the tests that run the program in a window on the X display they are given (a
# virtual one under ctest). Sourced after `set -u`:
#   needs [TOOL...]   exits 77 (skipped) without a display, xdotool or one of the named tools
#   start ARGS...     runs the program in the background with its development traces and the
#                     test channel on, its output in $log
#   await CMD...      waits up to $await_seconds (30) for CMD to succeed while the program runs
#   within S CMD...   waits up to S seconds for CMD to succeed (a helper program starting)
#   pause S           lets the program's animations run S seconds after it caught up with the
#                     last input, and waits for a frame drawn after them (settle)
#   settle            waits until the program has handled what it was sent and drawn a frame
#   channel           the program's test channel: its lines "test: EVENT", as EVENT (the program,
#                     run by `start`, writes them with GAME_TEST_TRACE set); the events below
#                     are read from it alone, never from the program's own prints
#   logged PATTERN    true once an event matches the pattern
#   count, has, tap   events that read exactly a text; a click at a point of the window
#   printed PATTERN   the program's whole output matches (for what a test checks of its prints,
#                     such as a secret never traced or a fault trace)
#   not_blank NAME    fails unless a screenshot of the window shows several colours
#   layout_ok WHERE   asks the program (started with --layout-report) for the layout check's
#                     report of what it shows once it has caught up, and fails on any fault
#   start_server PROG runs the local game server (its log in $workdir/server.log), sets $address
#   close_greeting    closes the activity list that greets a player past the tutorial
# Every wait is scaled (wait_tenths): GAME_WAIT_SCALE (the sanitizer build's tests set it) times
# the load per processor (1 to 4), so a slow build on a busy machine gets the time it needs while
# a quiet one fails fast. A wait ends as soon as its condition holds. A pause is measured from
# the moment the program has caught up, so it needs no scale.
#   fail MESSAGE      shows the program's output and ends the test
# $workdir is a temporary folder removed at exit, when the program is stopped too.
needs() {
    [ -n "${DISPLAY:-}" ] || exit 77
    local tool
    for tool in xdotool "$@"; do command -v "$tool" >/dev/null || exit 77; done
    xdotool getdisplaygeometry >/dev/null 2>&1 || exit 77
}

# Python scripts run on the interpreter itself: a version manager's shim in front of it costs
# half a second a call, and a test calls it dozens of times.
if python3_path=$(python3 -c 'import sys; print(sys.executable)' 2>/dev/null) &&
    [ -x "$python3_path" ]; then
    python3() { "$python3_path" "$@"; }
fi

# nap SECONDS: a sleep that starts no program (a read with a time-out from a pipe nobody writes
# to). The waits below poll ten times a second, and starting `sleep` each time cost more processor
# time than the test's own work.
exec {nap_fd}<> <(:)
nap() { read -rt "$1" -u "$nap_fd" || :; }
processors=$(getconf _NPROCESSORS_ONLN)

workdir=$(mktemp -d)
log=$workdir/log
pid=""
server_pid=""
trap 'rm -rf "$workdir"; [ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null' EXIT

# start_server PROGRAM [OPTION...]: runs the local game server on a free port, its data and log
# in $workdir (server.log), with the further options given; sets $address (host:port). It is
# stopped at exit.
start_server() {
    "$1" --port 0 --data "$workdir/data" --log "$workdir/server.log" "${@:2}" 2>"$workdir/status" &
    server_pid=$!
    within 10 grep -q "listening on" "$workdir/status"
    address="$(sed -n 's/^listening on //p' "$workdir/status" | head -n 1)"
    [ -n "$address" ] || { echo "FAIL: the game server did not start"; cat "$workdir/status"; exit 1; }
}

start() {
    # The development traces too: `printed` checks what they say (a secret never traced).
    GAME_TEST_TRACE=1 GAME_TRACE=1 "$@" >"$log" 2>&1 &
    pid=$!
}

fail() {
    echo "FAIL: $*"
    echo "--- program output:"
    cat "$log"
    exit 1
}

# The scale, as a number of tenths: GAME_WAIT_SCALE (or the scale given) times the load.
wait_tenths() {
    local load
    read -r load _ </proc/loadavg
    # The load average counts the whole machine, so it is shared by all its processors, not
    # only by those this test may use.
    awk -v s="${1:-${GAME_WAIT_SCALE:-1}}" -v l="$load" -v c="$processors" \
        'BEGIN { f = l / c; if (f < 1) f = 1; if (f > 4) f = 4; printf "%d\n", s * f * 10 + 0.5 }'
}

# within SECONDS CMD...: true once CMD succeeds, false when the scaled time is over. With
# $watch set, false as soon as that process has ended.
watch=""
within() {
    local deadline=$((SECONDS + ($1 * $(wait_tenths) + 9) / 10))
    shift
    while :; do
        "$@" && return 0
        [ -z "$watch" ] || kill -0 "$watch" 2>/dev/null || return 1
        [ "$SECONDS" -lt "$deadline" ] || return 1
        nap 0.1
    done
}

await_seconds=30
await() { watch=$pid within "$await_seconds" "$@"; }

channel() { sed -n 's/^test: //p' "$log"; }
logged() { channel | grep -q -- "$1"; }
printed() { grep -q -- "$1" "$log"; }

# syncs: true while the program runs and answers sync requests (it traced "sync ready": the
# window tests set GAME_SYNC_SIGNAL). The sync and layout answers are lines of their own
# protocols, each switched on by its own option, and are read from the whole output.
syncs() { [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && printed "^sync ready$"; }

# settle: returns once the program has caught up with what it was sent: SIGUSR1 asks, and the
# program traces "sync N" after it has handled the input that reached it before the request,
# drawn a frame and has no reply outstanding. Waits as long as an `await` at most; a program
# that ends meanwhile is not waited for.
settle() {
    syncs || return 0
    local answers deadline=$((SECONDS + (await_seconds * $(wait_tenths) + 9) / 10))
    answers=$(grep -c "^sync [0-9]*$" "$log")
    kill -USR1 "$pid" 2>/dev/null || return 0
    while [ "$(grep -c "^sync [0-9]*$" "$log")" -le "$answers" ]; do
        kill -0 "$pid" 2>/dev/null || return 0
        [ "$SECONDS" -lt "$deadline" ] || fail "the program did not catch up with its input"
        nap 0.02
    done
}

# A pause lets the program's animations come to rest. They run on the clock: once the program
# has caught up with the last input, S seconds of the clock end them however slow the machine,
# and a frame drawn after them shows their end. Before the program answers sync requests (or
# after it ended) a pause scales with the load instead.
pause() {
    if syncs; then
        settle
        nap "$1"
        settle
    else
        nap "$(awk -v t="$1" -v s="$(wait_tenths 1)" 'BEGIN { print t * s / 10 }')"
    fi
}

# The events that read exactly TEXT; true when there are at least N (1) of them.
count() { channel | grep -c -- "^$1\$"; }
has() { [ "$(count "$1")" -ge "${2:-1}" ]; }
# A click at a point of the window.
tap() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# A screenshot of more than one colour: 8 x 12 cells, at least 4 different ones.
window_lib_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
not_blank() {
    local colours
    colours=$(xwd -id "$window" -silent | python3 "$window_lib_dir/screen_grid.py" 8 12 |
        tr ' ' '\n' | sort -u | wc -l)
    [ "$colours" -ge 4 ] || fail "the screen of $1 is blank"
}

# layout_ok WHERE: SIGUSR2 asks a program started with "--layout-report" for the layout check's
# report of the whole stage, made once it has caught up with its input (as a sync answer is);
# the report is the lines "layout: FAULT" before a closing "layout ok" or "layout N faults".
# Fails on faults, naming them and WHERE. The program must have traced "layout ready".
layout_ok() {
    printed "^layout ready$" || fail "the program was not started with --layout-report"
    local closing='^layout \(ok\|[0-9]* faults\)$' answers deadline
    deadline=$((SECONDS + (await_seconds * $(wait_tenths) + 9) / 10))
    answers=$(grep -c "$closing" "$log")
    kill -USR2 "$pid" 2>/dev/null || fail "the program ended before the layout of $1"
    while [ "$(grep -c "$closing" "$log")" -le "$answers" ]; do
        kill -0 "$pid" 2>/dev/null || fail "the program ended before the layout of $1"
        [ "$SECONDS" -lt "$deadline" ] || fail "no layout report of $1"
        nap 0.02
    done
    [ "$(grep "$closing" "$log" | tail -n 1)" = "layout ok" ] && return 0
    echo "FAIL: the layout of $1:"
    # The faults of the last report: the fault lines after the closing line before it.
    awk '/^layout: /{faults = faults $0 "\n"} /^layout (ok|[0-9]+ faults)$/{last = faults; faults = ""}
         END {printf "%s", last}' "$log"
    exit 1
}

window=""
find_window() { window=$(xdotool search --name '^Card Battle$' 2>/dev/null | head -1); [ -n "$window" ]; }

# close_battle_screens COUNT [TEXT [TRIES]]: closes a battle's result screen and the award and
# gifts popups after it as a player does: it clicks the control the program traced last ("target
# result.close X Y", "target award.close X Y", "target gifts.close X Y") once the trace has held
# still for a moment, again when nothing new was traced for a while, and stops when the program
# has printed the line TEXT ("scene home" unless given) COUNT times, or after TRIES rounds (120).
close_battle_screens() {
  local count=$1 text=${2:-scene home} tries=${3:-120}
  local pattern='^target \(result\|award\|gifts\)\.close ' clicked=0 idle=0 n point
  for _ in $(seq "$tries"); do
    has "$text" "$count" && return 0
    n=$(channel | grep -c -- "$pattern")
    if [ "$n" -gt 0 ] && { [ "$n" -gt "$clicked" ] || [ "$idle" -ge 10 ]; }; then
      pause 1
      [ "$(channel | grep -c -- "$pattern")" = "$n" ] || continue
      point=$(channel | grep -- "$pattern" | tail -n 1 | awk '{ print $3, $4 }')
      xdotool mousemove --window "$window" $point click 1
      clicked=$n
      idle=0
    fi
    idle=$((idle + 1))
    pause 0.5
  done
  has "$text" "$count"
}

# A test that is not about the tutorial starts its server with "--new-player-guide 1": its new
# player is past the tutorial and is greeted with the activity list, closed here with its cross.
close_greeting() {
    await logged "^activity list shown: " || fail "the activity list did not greet the player"
    pause 1
    tap 561 95
    pause 1
}
