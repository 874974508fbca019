# The parts the shell tests share: the tools they need, a private work folder that goes away
# with every process they started, and the real game on a private virtual X server.
# Sourced, not run: source "$(dirname "$0")/support/x_session.sh". The script's state lives in
# the globals build, program, work, xvfbPid, gamePid, window and exitStatus.

# The scripts' one argument, the build folder: sets build and program, the game in it. A
# wrong command line exits 2, a build without the game fails.
takeBuildFolder()
{
    if [ $# -ne 1 ]; then
        echo "usage: $0 BUILD_DIR" >&2
        exit 2
    fi
    build=$(realpath "$1")
    program=$build/quorveldan
    [ -x "$program" ] || { echo "FAIL: no program at $program" >&2; exit 1; }
}

# Exits 77, CTest's skip code, when one of the named tools is missing; with QUORVELDAN_CI set,
# as .ci/run sets it, fails instead: CI must not pass a test it never ran.
requireTools()
{
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" > /dev/null; then
            if [ -n "${QUORVELDAN_CI:-}" ]; then
                echo "FAIL: $tool is not installed (QUORVELDAN_CI is set)" >&2
                exit 1
            fi
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
}

# Makes $work, readable by us alone, and on any exit kills the game, then the processes whose
# pids are in the variables named as arguments (a window manager, say), ends Xvfb and removes
# $work.
makeWorkFolder()
{
    work=$(mktemp -d)
    chmod 700 "$work"
    xvfbPid=
    gamePid=
    extraPidNames=("$@")
    trap cleanUp EXIT
    trap 'exit 1' INT TERM
}

cleanUp()
{
    local name
    [ -n "$gamePid" ] && kill -KILL "$gamePid" 2> /dev/null
    for name in "${extraPidNames[@]}"; do
        [ -n "${!name}" ] && kill -KILL "${!name}" 2> /dev/null
    done
    [ -n "$xvfbPid" ] && kill -TERM "$xvfbPid" 2> /dev/null && wait "$xvfbPid" 2> /dev/null
    rm -rf "$work"
}

# Prints FAIL: and the message, then every non-empty $work/*.log, and exits 1.
fail()
{
    echo "FAIL: $*" >&2
    local log
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
    done
    exit 1
}

# Starts Xvfb with one screen of WIDTHxHEIGHTxDEPTH and any further Xvfb options given
# ("-extension MIT-SHM" to leave one out), sets xvfbPid, and once it accepts clients
# exports DISPLAY and the environment the game runs in. Xvfb picks a free display number and
# writes it when ready. -noreset: by default the server resets when its last client leaves,
# and a game started during that reset finds no display.
startXvfb()
{
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset "${@:2}" 3> "$work/display" \
        2> "$work/xvfb.log" &
    xvfbPid=$!
    local number=
    for _ in $(seq 100); do
        # A number on the first line, not just something written yet.
        number=$(sed -n '1{/^[0-9][0-9]*$/p}' "$work/display")
        [ -n "$number" ] && break
        kill -0 "$xvfbPid" 2> /dev/null || fail "Xvfb did not start"
        sleep 0.1
    done
    [ -n "$number" ] || fail "Xvfb did not report its display ($(cat "$work/display"))"
    export DISPLAY=":$number"
    # No sound card in CI; and a private runtime folder keeps libwayland's complaint about a
    # missing one out of standard error.
    export SDL_AUDIODRIVER=dummy
    export XDG_RUNTIME_DIR="$work"
    # The score table a game saves, and what else the game keeps, stay in here, out of the
    # tester's own.
    export XDG_DATA_HOME="$work/share" XDG_STATE_HOME="$work/state"
    # For a sanitizer build: libdbus, which SDL starts, frees its buffers only in
    # dbus_shutdown(), which SDL leaves to the program and the program has no business calling.
    # Quietly: the tests count the lines on standard error.
    echo "leak:libdbus-1.so" > "$work/lsan.supp"
    LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    export LSAN_OPTIONS
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}

# Sets window once a visible window named QUORVELDAN is on screen, failing if the game
# ($gamePid, called WHAT in the message, "the game" unless given) ends first or SECONDS pass.
waitForGameWindow()
{
    local seconds=$1 what=${2:-the game}
    window=
    for _ in $(seq $((seconds * 10))); do
        window=$(xdotool search --onlyvisible --name '^QUORVELDAN$' 2> /dev/null | head -n 1)
        [ -n "$window" ] && return
        kill -0 "$gamePid" 2> /dev/null || fail "$what ended before its window appeared"
        sleep 0.1
    done
    fail "no window named QUORVELDAN within $seconds s"
}

# Sets exitStatus once the game has ended and clears gamePid, failing if it runs on for
# SECONDS after WHAT.
waitForGameExit()
{
    local seconds=$1 what=$2
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$gamePid" 2> /dev/null || break
        sleep 0.1
    done
    kill -0 "$gamePid" 2> /dev/null && fail "still running $seconds s after $what"
    wait "$gamePid"
    exitStatus=$?
    gamePid=
}

# Focuses the game's window and presses KEYS (xdotool's names), failing with NAME, what the
# keys are called in the message.
sendKeys()
{
    timeout 5 xdotool windowfocus --sync "$window" key "$1" 2> "$work/xdotool.log" ||
        fail "xdotool could not send $2"
}
