#!/bin/bash
# The real program on a private virtual X server: it comes up full screen with a picture,
# leaves with status 0 on Escape and says so when it plays without a sound device. Then, with
# an 800x600 mode for it to take, every way out puts the desktop's mode back: SIGTERM,
# SIGHUP, SIGQUIT with status 0, a fault and abort() with their one line and status 255. A
# lost display (window killed or destroyed from outside, the X server gone) and no display at
# all give one line of ours, never Xlib's.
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
for tool in Xvfb xdotool xwininfo xrandr import convert; do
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
# which SDL leaves to the program and the program has no business calling. Quietly: the
# checks below count the lines on standard error.
echo "leak:libdbus-1.so" > "$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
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

# No sound device to be had: the game plays on, silently, and its first line says so, ahead
# of the lines libasound writes when it finds no configuration.
SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/no-such.conf" startGame
kill -INT "$gamePid"
expectCleanExit "SIGINT with no sound device"
noSound='quorveldan: no sound device (.*): playing without sound'
head -n 1 "$work/game.log" | grep -qx "$noSound" || fail "no '$noSound' as the first line"
[ "$(grep -cx "$noSound" "$work/game.log")" -eq 1 ] || fail "'$noSound' more than once"
echo "ok: without a sound device: $(head -n 1 "$work/game.log")"

# A mode of the game's own size, as a real monitor lists one: the game switches to it, so each
# way out below shows whether the desktop's mode came back.
readonly desktopSize=1024x768
screenSize()
{
    xrandr 2> /dev/null | awk '/current/ {sub(",", "", $10); print $8 "x" $10; exit}'
}
output=$(xrandr | awk '/ connected/ {print $1; exit}')
{ xrandr --newmode 800x600_60 40 800 840 968 1056 600 601 605 628 -hsync +vsync &&
  xrandr --addmode "$output" 800x600_60; } 2> "$work/xrandr.log" ||
    fail "xrandr could not give Xvfb's output $output an 800x600 mode"

startInMode()
{
    startGame
    for _ in $(seq $((startSeconds * 10))); do
        [ "$(screenSize)" = 800x600 ] && return
        sleep 0.1
    done
    fail "the game did not switch the screen to 800x600 (it is $(screenSize))"
}

expectDesktopBack()
{
    [ "$(screenSize)" = "$desktopSize" ] || fail "after $1 the screen stays at $(screenSize)"
    echo "ok: after $1 the screen is back at $desktopSize"
}

# Sets exitStatus; fails unless standard error holds exactly the one line matching pattern
# (an extended regular expression).
expectOneLine()
{
    waitForExit "$1"
    lines=$(wc -l < "$work/game.log")
    [ "$lines" -eq 1 ] && grep -qxE -- "$2" "$work/game.log" ||
        fail "after $1 standard error holds $lines lines, expected one matching '$2'"
}

for signal in TERM HUP QUIT; do
    startInMode
    kill -"$signal" "$gamePid"
    expectCleanExit "SIG$signal"
    expectDesktopBack "SIG$signal"
done

# The fault signals: the one message, the desktop put back, status 255. Sent with kill, they
# land anywhere, in a round trip to the X server too, so the game takes its orderly way out
# for them. A sanitizer build catches SIGSEGV itself, so that one is checked on a plain build
# only.
faults=("ABRT|quorveldan: aborted")
grep -qa '__asan_init' "$program" || faults+=("SEGV|Unhandled Memory Exception Error")
for fault in "${faults[@]}"; do
    signal=${fault%%|*}
    startInMode
    kill -"$signal" "$gamePid"
    expectOneLine "SIG$signal" "${fault#*|}"
    [ "$exitStatus" -eq 255 ] || fail "exit status $exitStatus after SIG$signal, expected 255"
    echo "ok: SIG$signal ends the game with status 255 and '${fault#*|}'"
    expectDesktopBack "SIG$signal"
done

# The window destroyed by another client: the connection still answers, so the game closes
# its display, mode and all, before it leaves. Whichever of its requests meets the missing
# window first names the error: BadWindow, or BadDrawable for the picture sent to it.
startInMode
xdotool windowclose "$window" 2> "$work/xdotool.log" || fail "xdotool could not destroy the window"
expectOneLine "the window destroyed" "quorveldan: lost the display: X error Bad(Window|Drawable) .*"
[ "$exitStatus" -eq 255 ] || fail "exit status $exitStatus after the window was destroyed"
echo "ok: the window destroyed from outside: status 255, $(cat "$work/game.log")"
expectDesktopBack "the window destroyed"

# The game killed as a client of the X server (what xkill does): the connection is gone, so
# the mode the game took stays; the desktop's is put back here for what follows.
startInMode
xdotool windowkill "$window" 2> "$work/xdotool.log" || fail "xdotool could not kill the window"
expectOneLine "the window killed" "quorveldan: lost the display: .*"
[ "$exitStatus" -eq 255 ] || fail "exit status $exitStatus after the window was killed"
echo "ok: the window killed from outside: status 255, $(cat "$work/game.log")"
xrandr -s "$desktopSize"

# No X server and no Wayland compositor to be found.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" > /dev/null 2> "$work/nodisplay.log" &
gamePid=$!
waitForExit "starting without a display"
[ "$exitStatus" -ne 0 ] || fail "status 0 without a display"
lines=$(wc -l < "$work/nodisplay.log")
[ "$lines" -eq 1 ] || fail "$lines lines on standard error without a display, expected 1"
echo "ok: without a display: status $exitStatus and one line: $(cat "$work/nodisplay.log")"

# Last, since it takes the X server away: the server ends under the running game.
startGame
kill -TERM "$xvfbPid"
wait "$xvfbPid" 2> /dev/null
xvfbPid=
expectOneLine "the X server ended" "quorveldan: lost the display: .*"
[ "$exitStatus" -eq 255 ] || fail "exit status $exitStatus after the X server ended"
echo "ok: the X server ended: status 255, $(cat "$work/game.log")"
echo "PASS"
