#!/bin/bash
# The real program where an X desktop differs from the everyday one: a 30-bit screen shows the
# title frame, with MIT-SHM through our own surface and without it in a window of 8-bit
# channels; there and on a screen the picture is scaled to, after play the picture built up
# from the areas that changed is the one drawn whole; an exclusive mode another program
# changes (xrandr) is followed, the picture letterboxed to the new size within a second; and
# under a window manager a window another client destroys ends the game within a second with
# our one line, in words, and status 255, the desktop's mode put back, in full screen, in its
# exclusive mode and in a window.
# Usage: x11_screens_test.sh BUILD_DIR      (exit 77, CTest's skip code, when a tool is
# missing; under CI, with QUORVELDAN_CI set, it fails instead)
set -u
source "$(dirname "$0")/support/x_session.sh"

readonly startSeconds=30  # generous: a sanitizer build loads its assets slowly
readonly exitSeconds=10
readonly desktopSize=1280x720

takeBuildFolder "$@"
requireTools Xvfb xdotool xwininfo xrandr import compare openbox

# A sanitizer build checks for leaks as it leaves, which takes longer than the player's second.
quickSeconds=1
grep -qa '__asan_init' "$program" && quickSeconds=5

wmPid=
makeWorkFolder wmPid

startGame()
{
    "$program" > "$work/game.log" 2>&1 &
    gamePid=$!
    waitForGameWindow "$startSeconds"
    sleep 1  # a few frames presented
}

shot()
{
    import -window root "$work/$1.png" 2> "$work/import.log" || fail "screenshot failed"
}

# Fails unless screenshot $1 is picture $2, each colour within FUZZ (default none).
expectSame()
{
    local count
    count=$(compare -metric AE -fuzz "${4:-0}" "$work/$1.png" "$2" null: 2>&1)
    [ "$count" = 0 ] || fail "$3: $count pixels differ from the expected picture"
    echo "ok: $3"
}

endGame()
{
    sendKeys Escape "Escape ($1)"
    waitForGameExit "$exitSeconds" "Escape ($1)"
    [ "$exitStatus" -eq 0 ] || fail "exit status $exitStatus after Escape ($1)"
}

screenSize()
{
    xrandr 2> /dev/null | awk '/current/ {sub(",", "", $10); print $8 "x" $10; exit}'
}

windowSize()
{
    xwininfo -id "$window" 2> /dev/null | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}'
}

# A game, the bar lifted so that the view scrolls, then let go until the ball rests: the
# picture built up from the areas that changed is the one drawn whole after Alt+Enter there
# and back.
expectScrolledPictureWhole()
{
    sendKeys space "Space ($1)"
    timeout 5 xdotool keydown a keydown Up sleep 1.2 keyup a keyup Up 2> /dev/null ||
        fail "xdotool could not hold A and Up ($1)"
    shot rest
    for _ in $(seq 20); do
        sleep 0.5
        shot later
        [ "$(compare -metric AE "$work/later.png" "$work/rest.png" null: 2>&1)" = 0 ] && break
        mv "$work/later.png" "$work/rest.png"
    done
    sendKeys alt+Return "Alt+Enter ($1)"
    sleep 1.5
    sendKeys alt+Return "Alt+Enter back ($1)"
    sleep 1.5
    shot redrawn
    expectSame redrawn "$work/rest.png" "$1, the scrolled picture is the one drawn whole"
}

# The title frame as the replay program draws it: an 800x600 screen shows it unscaled.
printf '5 .\n' | "$build/quorveldan-replay" --shot "5:$work/title.png" > /dev/null ||
    fail "the replay program could not draw the title frame"

echo "--- a 30-bit screen under openbox"
startXvfb 800x600x30
openbox > "$work/openbox.log" 2>&1 &
wmPid=$!
sleep 1
startGame
shot deep
# Ten bits a channel come back from the screenshot a level or two off eight.
expectSame deep "$work/title.png" "a 30-bit screen shows the title frame" 1%
expectScrolledPictureWhole "on a 30-bit screen"
endGame "on a 30-bit screen"
kill "$wmPid"
wmPid=
kill -TERM "$xvfbPid"
wait "$xvfbPid" 2> /dev/null

echo "--- a 30-bit screen without MIT-SHM, no window manager"
# No shared memory for our own surface: the window is made again on a visual of 8-bit
# channels (24 or 32 bits deep), and SDL's surface goes out by the X server converting it.
startXvfb 800x600x30 -extension MIT-SHM
startGame
depth=$(xwininfo -id "$window" | awk '/Depth:/ {print $NF}')
[ "$depth" = 24 ] || [ "$depth" = 32 ] ||
    fail "without MIT-SHM the window's depth is $depth, expected 24 or 32"
shot deep
expectSame deep "$work/title.png" "a 30-bit screen without MIT-SHM shows the title frame in a $depth-bit window" 1%
endGame "on a 30-bit screen without MIT-SHM"
[ -s "$work/game.log" ] && fail "without MIT-SHM the game wrote: $(cat "$work/game.log")"
kill -TERM "$xvfbPid"
wait "$xvfbPid" 2> /dev/null

echo "--- the exclusive mode changed by another program, no window manager"
startXvfb "${desktopSize}x24"
startGame
shot desktop
expectScrolledPictureWhole "scaled to $desktopSize"
endGame "in the desktop's mode"
{ xrandr --newmode 800x600_60 40 800 840 968 1056 600 601 605 628 -hsync +vsync &&
  xrandr --addmode screen 800x600_60; } 2> "$work/xrandr.log" ||
    fail "xrandr could not give Xvfb's screen an 800x600 mode"
startGame
[ "$(screenSize)" = 800x600 ] || fail "the game did not take the 800x600 mode (the screen is $(screenSize))"
xrandr --output screen --mode "$desktopSize" 2>> "$work/xrandr.log" || fail "xrandr could not switch back"
for _ in $(seq $((quickSeconds * 10))); do
    [ "$(windowSize)" = "$desktopSize" ] && break
    sleep 0.1
done
[ "$(windowSize)" = "$desktopSize" ] ||
    fail "the window is $(windowSize) $quickSeconds s after the switch to $desktopSize"
sleep 0.5  # the picture follows the window in a frame or two
shot switched
expectSame switched "$work/desktop.png" "the mode switched from outside: the picture letterboxed to $desktopSize"
endGame "after the switch"

echo "--- the window destroyed by another client, under openbox"
openbox > "$work/openbox.log" 2>&1 &
wmPid=$!
sleep 1
# Each case: how the window is shown, and whether the game's 800x600 mode is on offer.
for c in "exclusive|full screen" "exclusive|window" "desktop|full screen"; do
    [ "${c%%|*}" = desktop ] && { xrandr --delmode screen 800x600_60 2>> "$work/xrandr.log" ||
        fail "xrandr could not take the 800x600 mode away"; }
    startGame
    [ "${c#*|}" = window ] && { sendKeys alt+Return Alt+Enter; sleep 1; }
    xdotool windowclose "$window" 2> "$work/xdotool.log" || fail "xdotool could not destroy the window"
    waitForGameExit "$quickSeconds" "the window was destroyed ($c)"
    [ "$exitStatus" -eq 255 ] || fail "exit status $exitStatus after the window was destroyed ($c)"
    [ "$(wc -l < "$work/game.log")" -eq 1 ] &&
        grep -qx 'quorveldan: lost the display: the window was closed by another program' "$work/game.log" ||
        fail "after the window was destroyed ($c): $(cat "$work/game.log")"
    [ "$(screenSize)" = "$desktopSize" ] ||
        fail "after the window was destroyed ($c) the screen stays at $(screenSize)"
    echo "ok: the window destroyed from outside ($c): status 255 within $quickSeconds s, the screen back at $desktopSize, $(cat "$work/game.log")"
done
echo "PASS"
