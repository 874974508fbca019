#!/bin/bash
# The real program's window on a private virtual X server: the whole picture comes back after
# another window covered it, Alt+Enter makes an 800x600 window and back, and when the screen
# changes size (xrandr) the picture is letterboxed to the new size, with and without a window
# manager; the window carries data/icon.png, and starts as well without one. Pictures are
# compared with a game started on a screen of that size.
# Usage: window_test.sh BUILD_DIR      (exit 77, CTest's skip code, when a tool is missing)
set -u

readonly startSeconds=30   # generous: a sanitizer build loads its assets slowly
readonly exitSeconds=10
readonly settleSeconds=1.5 # for the window manager and a few frames to follow a change

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
program=$(realpath "$1")/quorveldan
[ -x "$program" ] || { echo "FAIL: no program at $program" >&2; exit 1; }
for tool in Xvfb xdotool xwininfo xprop xrandr import convert compare openbox xterm; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
chmod 700 "$work"
xvfbPid= wmPid= gamePid= coverPid=
cleanUp()
{
    for pid in $coverPid $gamePid $wmPid; do kill -KILL "$pid" 2> /dev/null; done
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

# The largest screen first: Xvfb cannot grow past the size it started with.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
xvfbPid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfbPid" 2> /dev/null || fail "Xvfb did not start"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not report its display"
export DISPLAY=":$(head -n 1 "$work/display")"
export SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR="$work"
echo "leak:libdbus-1.so" > "$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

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
    window=
    for _ in $(seq $((startSeconds * 10))); do
        window=$(xdotool search --onlyvisible --name '^QUORVELDAN$' 2> /dev/null | head -n 1)
        [ -n "$window" ] && { sleep "$settleSeconds"; return; }
        kill -0 "$gamePid" 2> /dev/null || fail "the game ended before its window appeared"
        sleep 0.1
    done
    fail "no window named QUORVELDAN within $startSeconds s"
}

endGame()
{
    timeout 5 xdotool windowfocus --sync "$window" key Escape 2> "$work/xdotool.log" ||
        fail "xdotool could not send Escape ($1)"
    for _ in $(seq $((exitSeconds * 10))); do
        kill -0 "$gamePid" 2> /dev/null || break
        sleep 0.1
    done
    kill -0 "$gamePid" 2> /dev/null && fail "still running $exitSeconds s after Escape ($1)"
    wait "$gamePid"
    local status=$?
    gamePid=
    [ "$status" -eq 0 ] || fail "exit status $status after Escape ($1)"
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
    timeout 5 xdotool windowfocus --sync "$window" key alt+Return 2> "$work/xdotool.log" ||
        fail "xdotool could not send Alt+Enter"
    sleep "$settleSeconds"
    sizes="$sizes $(size -id "$window")"
done
[ "$sizes" = "$large 800x600 $large" ] || fail "window sizes $sizes, expected $large 800x600 $large"
echo "ok: Alt+Enter twice: $sizes"

screenMode small
sleep "$settleSeconds"
shot resized
expectSame resized small "the screen shrunk under the window manager: the whole picture shown"
screenMode "$large"
sleep "$settleSeconds"

timeout 5 xdotool windowfocus --sync "$window" key alt+Return 2> "$work/xdotool.log" ||
    fail "xdotool could not send Alt+Enter"
sleep "$settleSeconds"
endGame "in the window"
echo "PASS"
