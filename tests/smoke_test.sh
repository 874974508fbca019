#!/bin/bash
# The real program on a private virtual X server: it comes up full screen with a picture,
# leaves with status 0 on Escape and on SIGTERM, says so when it plays without a sound device,
# and without any display it stops at once with one line on standard error.
# Usage: smoke_test.sh BUILD_DIR      (exit 77, CTest's skip code, when Xvfb is missing;
# with QUORVELDAN_CI set, as .ci/run sets it, a missing tool fails instead: CI must not pass
# a test it never ran)
set -u

readonly startSeconds=30   # generous: a sanitizer build loads its assets slowly
readonly exitSeconds=10
readonly minimumMean=0.02  # mean brightness 0..1 of the screenshot; black is 0

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
program=$(realpath "$1")/quorveldan
if [ ! -x "$program" ]; then
    echo "FAIL: no program at $program" >&2
    exit 1
fi
for tool in Xvfb xdotool xwininfo import convert; do
    if ! command -v "$tool" > /dev/null; then
        if [ -n "${QUORVELDAN_CI:-}" ]; then
            echo "FAIL: $tool is not installed (QUORVELDAN_CI is set)" >&2
            exit 1
        fi
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
chmod 700 "$work"
xvfbPid=
gamePid=
cleanUp()
{
    [ -n "$gamePid" ] && kill -KILL "$gamePid" 2> /dev/null
    [ -n "$xvfbPid" ] && kill -TERM "$xvfbPid" 2> /dev/null && wait "$xvfbPid" 2> /dev/null
    rm -rf "$work"
}
trap cleanUp EXIT
trap 'exit 1' INT TERM

fail()
{
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
    done
    exit 1
}

# A display of our own: Xvfb picks a free number and writes it once it accepts clients.
# -noreset: by default the server resets when its last client leaves, and a game started
# during that reset finds no display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
xvfbPid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfbPid" 2> /dev/null || fail "Xvfb did not start"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not report its display"
export DISPLAY=":$(head -n 1 "$work/display")"
# No sound card in CI; and a private runtime folder keeps libwayland's complaint about a
# missing one out of standard error.
export SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="$work"
# For a sanitizer build: libdbus, which SDL starts, frees its buffers only in dbus_shutdown(),
# which SDL leaves to the program and the program has no business calling.
echo "leak:libdbus-1.so" > "$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
echo "Xvfb on $DISPLAY, 1024x768x24, no window manager"

# Sets gamePid and window once the game's window is on screen.
startGame()
{
    "$program" > "$work/game.log" 2>&1 &
    gamePid=$!
    window=
    for _ in $(seq $((startSeconds * 10))); do
        window=$(xdotool search --onlyvisible --name '^QUORVELDAN$' 2> /dev/null | head -n 1)
        [ -n "$window" ] && return
        kill -0 "$gamePid" 2> /dev/null || fail "the game ended before its window appeared"
        sleep 0.1
    done
    fail "no window named QUORVELDAN within $startSeconds s"
}

# Sets exitStatus once the game has ended, failing if it runs on for exitSeconds.
waitForExit()
{
    for _ in $(seq $((exitSeconds * 10))); do
        kill -0 "$gamePid" 2> /dev/null || break
        sleep 0.1
    done
    kill -0 "$gamePid" 2> /dev/null && fail "still running $exitSeconds s after $1"
    wait "$gamePid"
    exitStatus=$?
    gamePid=
}

expectCleanExit()
{
    waitForExit "$1"
    [ "$exitStatus" -eq 0 ] || fail "exit status $exitStatus after $1, expected 0"
    echo "ok: $1 ends the game with status 0"
}

geometry()
{
    xwininfo "$@" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                         /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}

startGame
echo "ok: window $window appeared"
sleep 1  # a few frames presented
rootGeometry=$(geometry -root)
windowGeometry=$(geometry -id "$window")
[ "$windowGeometry" = "$rootGeometry" ] ||
    fail "window covers $windowGeometry, the screen is $rootGeometry"
echo "ok: the window covers the whole screen ($windowGeometry)"

import -window root "$work/shot.png" 2> "$work/import.log" || fail "screenshot failed"
mean=$(convert "$work/shot.png" -format '%[fx:mean]' info:)
awk -v m="$mean" -v t="$minimumMean" 'BEGIN {exit !(m > t)}' ||
    fail "the screen is black (mean brightness $mean)"
echo "ok: the screen shows a picture (mean brightness $mean)"

timeout 5 xdotool windowfocus --sync "$window" key Escape 2> "$work/xdotool.log" ||
    fail "xdotool could not send Escape"
expectCleanExit "Escape"

startGame
kill -TERM "$gamePid"
expectCleanExit "SIGTERM"

# No sound device to be had: the game plays on, silently, and its first line says so, ahead
# of the lines libasound writes when it finds no configuration.
SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/no-such.conf" startGame
kill -INT "$gamePid"
expectCleanExit "SIGINT with no sound device"
noSound='quorveldan: no sound device (.*): playing without sound'
head -n 1 "$work/game.log" | grep -qx "$noSound" || fail "no '$noSound' as the first line"
[ "$(grep -cx "$noSound" "$work/game.log")" -eq 1 ] || fail "'$noSound' more than once"
echo "ok: without a sound device: $(head -n 1 "$work/game.log")"

# A memory fault: the one message, the desktop put back, status 255. A sanitizer build
# catches the signal itself, so only a plain build is checked here.
if ! grep -qa '__asan_init' "$program"; then
    startGame
    kill -SEGV "$gamePid"
    waitForExit "SIGSEGV"
    [ "$exitStatus" -eq 255 ] || fail "exit status $exitStatus after SIGSEGV, expected 255"
    grep -qx 'Unhandled Memory Exception Error' "$work/game.log" ||
        fail "no 'Unhandled Memory Exception Error' after SIGSEGV"
    echo "ok: SIGSEGV ends the game with status 255 and the fault message"
fi

# No X server and no Wayland compositor to be found.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" > /dev/null 2> "$work/nodisplay.log" &
gamePid=$!
waitForExit "starting without a display"
[ "$exitStatus" -ne 0 ] || fail "status 0 without a display"
lines=$(wc -l < "$work/nodisplay.log")
[ "$lines" -eq 1 ] || fail "$lines lines on standard error without a display, expected 1"
echo "ok: without a display: status $exitStatus and one line: $(cat "$work/nodisplay.log")"
echo "PASS"
