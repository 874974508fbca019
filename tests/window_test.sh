#!/bin/bash
# The real program's window on a private virtual X server: the whole picture comes back after
# another window covered it, Alt+Enter makes an 800x600 window and back, the window shrinks no
# further than 320x240 and keeps the size and place the player gave it, its class is the
# desktop ID, and when the screen changes size (xrandr) the picture is letterboxed to the new
# size, with and without a window manager; the window carries data/icon.png, and starts as
# well without one. Pictures are compared with a game started on a screen of that size.
# Usage: window_test.sh BUILD_DIR      (exit 77, CTest's skip code, when a tool is missing;
# under CI, with QUORVELDAN_CI set, it fails instead)
set -u
source "$(dirname "$0")/support/x_session.sh"

readonly startSeconds=30   # generous: a sanitizer build loads its assets slowly
readonly exitSeconds=10
readonly settleSeconds=1.5 # for the window manager and a few frames to follow a change

takeBuildFolder "$@"
requireTools Xvfb xdotool xwininfo xprop xrandr import convert compare openbox xterm

wmPid= coverPid=
makeWorkFolder coverPid wmPid
# The largest screen first: Xvfb cannot grow past the size it started with.
startXvfb 1280x1024x24

xrandr --newmode small 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync 2> "$work/xrandr.log" &&
    xrandr --addmode screen small 2>> "$work/xrandr.log" || fail "cannot add a 1024x768 mode"
screenMode()
{
    xrandr --output screen --mode "$1" 2>> "$work/xrandr.log" || fail "cannot switch to $1"
}
readonly large=1280x1024

startGame()
{
    "$program" > "$work/game.log" 2>&1 &
    gamePid=$!
    waitForGameWindow "$startSeconds"
    sleep "$settleSeconds"
}

endGame()
{
    sendKeys Escape "Escape ($1)"
    waitForGameExit "$exitSeconds" "Escape ($1)"
    [ "$exitStatus" -eq 0 ] || fail "exit status $exitStatus after Escape ($1)"
    echo "ok: Escape ends the game with status 0 ($1)"
}

size()
{
    xwininfo "$@" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}'
}

shot()
{
    import -window root "$work/$1.png" 2> "$work/import.log" || fail "screenshot failed"
}

# Pixels that differ between two screenshots.
differing()
{
    compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1
}

expectSame()
{
    local count
    count=$(differing "$1" "$2")
    [ "$count" = 0 ] || fail "$3: $count pixels differ from the expected picture"
    echo "ok: $3"
}

# The expected picture on a 1024x768 screen, from a game started on one.
screenMode small
startGame
shot small
endGame "on a 1024x768 screen"

echo "--- no window manager"
# The icon: a copy of the program, so that its data/ may hold one or not.
mkdir "$work/program" "$work/program/data"
cp "$program" "$work/program/"
ln -s "$(dirname "$program")"/data/* "$work/program/data/"
rm -f "$work/program/data/icon.png"
realProgram=$program
program=$work/program/quorveldan
startGame
xprop -id "$window" _NET_WM_ICON | grep -q 'not found' ||
    fail "an icon on the window without data/icon.png"
endGame "without an icon file"
convert -size 64x64 xc:'#ff8000' PNG32:"$work/program/data/icon.png" || fail "cannot draw an icon"
startGame
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' ||
    fail "no 64x64 icon on the window: $(xprop -id "$window" _NET_WM_ICON | head -c 200)"
echo "ok: the window carries data/icon.png as its icon"
endGame "with an icon file"
program=$realProgram

screenMode "$large"
startGame
screenMode small
sleep "$settleSeconds"
[ "$(size -id "$window")" = 1024x768 ] || fail "window $(size -id "$window") after xrandr, expected 1024x768"
shot resized
expectSame resized small "the screen shrunk to 1024x768: the window follows it, the whole picture shown"
screenMode "$large"
endGame "no window manager"

echo "--- openbox"
openbox > "$work/openbox.log" 2>&1 &
wmPid=$!
sleep 1
startGame
[ "$(size -id "$window")" = "$large" ] || fail "window $(size -id "$window"), expected $large"
shot before
xterm -geometry 80x24+100+100 > /dev/null 2>&1 &
coverPid=$!
sleep "$settleSeconds"
shot covered
[ "$(differing before covered)" != 0 ] || fail "the xterm did not cover the game's window"
kill "$coverPid"
wait "$coverPid" 2> /dev/null
coverPid=
sleep "$settleSeconds"
shot uncovered
expectSame uncovered before "covered by an xterm and uncovered: the whole picture is back"

sizes=$(size -id "$window")
for _ in 1 2; do
    sendKeys alt+Return Alt+Enter
    sleep "$settleSeconds"
    sizes="$sizes $(size -id "$window")"
done
[ "$sizes" = "$large 800x600 $large" ] || fail "window sizes $sizes, expected $large 800x600 $large"
echo "ok: Alt+Enter twice: $sizes"

# Docks match the window to its menu entry by class.
xprop -id "$window" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "org.quorveldan.quorveldan", "org.quorveldan.quorveldan"' ||
    fail "the window's class is not the desktop ID: $(xprop -id "$window" WM_CLASS)"
echo "ok: WM_CLASS is the desktop ID"

# The window shrinks no further than 320x240, and keeps the size and place the player gave it
# across full screen and back.
geometry()
{
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}
sendKeys alt+Return Alt+Enter
sleep "$settleSeconds"
xdotool windowsize "$window" 50 40
sleep "$settleSeconds"
[ "$(size -id "$window")" = 320x240 ] || fail "the window shrunk to $(size -id "$window"), below 320x240"
echo "ok: the window shrinks no further than 320x240"
xdotool windowsize "$window" 640 400 windowmove "$window" 150 120
sleep "$settleSeconds"
chosen=$(geometry)
for _ in 1 2; do
    sendKeys alt+Return Alt+Enter
    sleep "$settleSeconds"
done
[ "$(geometry)" = "$chosen" ] || fail "the window came back as $(geometry), the player left it at $chosen"
echo "ok: full screen and back: the window is again $chosen"
sendKeys alt+Return Alt+Enter
sleep "$settleSeconds"

screenMode small
sleep "$settleSeconds"
shot resized
expectSame resized small "the screen shrunk under the window manager: the whole picture shown"
screenMode "$large"
sleep "$settleSeconds"

sendKeys alt+Return Alt+Enter
sleep "$settleSeconds"
endGame "in the window"
echo "PASS"
