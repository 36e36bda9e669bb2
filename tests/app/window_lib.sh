# Shared by the tests that run the program in a window on the X display they are given (a
# virtual one under ctest). Sourced after `set -u`:
#   needs [TOOL...]   exits 77 (skipped) without a display, xdotool or one of the named tools
#   start ARGS...     runs the program in the background, its output in $log
#   await CMD...      waits up to $await_seconds (30) for CMD to succeed while the program runs
#   fail MESSAGE      shows the program's output and ends the test
# $workdir is a temporary folder removed at exit, when the program is stopped too.
needs() {
    [ -n "${DISPLAY:-}" ] || exit 77
    local tool
    for tool in xdotool "$@"; do command -v "$tool" >/dev/null || exit 77; done
    xdotool getdisplaygeometry >/dev/null 2>&1 || exit 77
}

workdir=$(mktemp -d)
log=$workdir/log
pid=""
trap 'rm -rf "$workdir"; [ -n "$pid" ] && kill "$pid" 2>/dev/null' EXIT

start() {
    "$@" >"$log" 2>&1 &
    pid=$!
}

fail() {
    echo "FAIL: $*"
    echo "--- program output:"
    cat "$log"
    exit 1
}

await_seconds=30
await() {
    local _
    for _ in $(seq 1 $((await_seconds * 10))); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

logged() { grep -q -- "$1" "$log"; }

window=""
find_window() { window=$(xdotool search --name '^Card Battle$' 2>/dev/null | head -1); [ -n "$window" ]; }
