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
source "$(dirname "$0")/support/x_session.sh"

readonly startSeconds=30   # generous: a sanitizer build loads its assets slowly
readonly exitSeconds=10
readonly minimumMean=0.02  # mean brightness 0..1 of the screenshot; black is 0

takeBuildFolder "$@"
requireTools Xvfb xdotool xwininfo xrandr import convert

makeWorkFolder
startXvfb 1024x768x24
echo "Xvfb on $DISPLAY, 1024x768x24, no window manager"

# Sets gamePid and window once the game's window is on screen.
startGame()
{
    "$program" > "$work/game.log" 2>&1 &
    gamePid=$!
    waitForGameWindow "$startSeconds"
}

expectCleanExit()
{
    waitForGameExit "$exitSeconds" "$1"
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

sendKeys Escape Escape
expectCleanExit "Escape"

# No sound device to be had: the game plays on, silently, and its first line says so; the
# lines libasound writes when it finds no configuration stay off the terminal.
SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/no-such.conf" startGame
kill -INT "$gamePid"
expectCleanExit "SIGINT with no sound device"
noSound='quorveldan: no sound device (.*): playing without sound'
head -n 1 "$work/game.log" | grep -qx "$noSound" || fail "no '$noSound' as the first line"
[ "$(grep -cx "$noSound" "$work/game.log")" -eq 1 ] || fail "'$noSound' more than once"
grep -q '^ALSA lib' "$work/game.log" && fail "libasound's own lines on standard error"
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
    waitForGameExit "$exitSeconds" "$1"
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
# its display, mode and all, before it leaves, and says so in words, whichever of its requests
# met the missing window first.
startInMode
xdotool windowclose "$window" 2> "$work/xdotool.log" || fail "xdotool could not destroy the window"
expectOneLine "the window destroyed" "quorveldan: lost the display: the window was closed by another program"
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
waitForGameExit "$exitSeconds" "starting without a display"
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
