#!/bin/bash
# The real program on native Wayland without a GPU: weston with its pixman renderer, in a
# window of a private virtual X server, and the game with DISPLAY unset. It shows the title
# frame, takes keys (Space, Alt+Enter there and back), keeps its picture whole as the view
# scrolls, leaves with status 0 on Escape, names its window after the desktop ID, and writes
# nothing on standard error. Without OpenGL, which SDL needs there for any window, it ends
# with one line and status 1. SDL's renderer and SDL's window surface, chosen by hand, show
# the title frame as well. When the compositor goes away under it, it ends as on X11:
# our one line and status 255, libdecor's own lines (it has no plugin here) kept off too.
# Usage: wayland_test.sh BUILD_DIR      (exit 77, CTest's skip code, when a tool is missing;
# under CI, with QUORVELDAN_CI set, it fails instead)
set -u
source "$(dirname "$0")/support/x_session.sh"

readonly startSeconds=30  # generous: a sanitizer build loads its assets slowly
readonly exitSeconds=10
readonly appId=org.quorveldan.quorveldan

takeBuildFolder "$@"
requireTools Xvfb weston xdotool import compare

westonPid=
makeWorkFolder westonPid

shot()
{
    import -window root "$work/$1.png" 2> "$work/import.log" || fail "screenshot failed"
}

differing()
{
    compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1
}

# xdotool speaks to the X server, whose focused window is weston's: weston passes the keys on
# to the game's surface.
pressKeys()
{
    timeout 5 xdotool key "$1" 2> "$work/xdotool.log" || fail "xdotool could not send $1"
}

printf '5 .\n' | "$build/quorveldan-replay" --shot "5:$work/expected.png" > /dev/null ||
    fail "the replay program could not draw the title frame"

# weston's output at the game's own size, so the picture is not scaled; no idle blanking.
startXvfb 800x600x24
# A sanitizer build: SDL's Wayland driver, libdecor and Mesa leave allocations behind at exit,
# some in a library already unloaded, which no suppression can name. The X11 tests check the
# game's own for leaks; here AddressSanitizer checks everything else.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# No decorations: libdecor draws none without a plugin, and with one, back in full screen on a
# screen no larger than the window, leaves the picture where the decorated window stood (as
# with SDL's own window surface). What is tested here is the picture itself.
export SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=0
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime weston --backend=x11-backend.so --use-pixman --socket=wayland-test \
    --width=800 --height=600 --idle-time=0 --no-config > "$work/weston.log" 2>&1 &
westonPid=$!
for _ in $(seq 100); do
    [ -S "$work/runtime/wayland-test" ] && break
    kill -0 "$westonPid" 2> /dev/null || fail "weston did not start"
    sleep 0.1
done
[ -S "$work/runtime/wayland-test" ] || fail "weston made no socket"
sleep 1  # its shell's first frame
echo "weston on $DISPLAY, 800x600, pixman"

# The protocol log, on standard error, names the app_id; the game's own lines are the rest.
env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=wayland-test WAYLAND_DEBUG=client \
    "$program" > /dev/null 2> "$work/protocol" &
gamePid=$!
for _ in $(seq $((startSeconds * 10))); do
    grep -q 'wl_surface@[0-9]*\.commit' "$work/protocol" && break
    kill -0 "$gamePid" 2> /dev/null || { cat "$work/protocol" > "$work/game.log"; fail "the game ended"; }
    sleep 0.1
done
sleep 1.5  # a few frames presented
grep -q "set_app_id(\"$appId\")" "$work/protocol" || fail "no app_id $appId"
echo "ok: the app_id is $appId"

shot shown
[ "$(differing shown expected)" = 0 ] ||
    fail "weston's screen is not the title frame: $(differing shown expected) pixels differ"
echo "ok: the title frame on weston's screen"

# Space starts a game. The field's top rows stay as on the title until the bar climbs, and in
# a window weston's panel takes their place.
topRowsDiffer()
{
    [ "$(compare -metric AE "$work/$1.png[800x24+0+0]" "$work/expected.png[800x24+0+0]" null: 2>&1)" != 0 ]
}
pressKeys space
sleep 1
shot playing
[ "$(differing playing expected)" != 0 ] || fail "Space did not start a game"
topRowsDiffer playing && fail "the top rows changed when the game started"
pressKeys alt+Return
sleep 1.5
shot windowed
topRowsDiffer windowed || fail "Alt+Enter did not make a window"
pressKeys alt+Return
sleep 1.5
shot again
topRowsDiffer again && fail "the second Alt+Enter did not bring full screen back"
echo "ok: Space starts a game, Alt+Enter makes a window and full screen again"

# The bar lifted, so the view scrolls and most rows change, then let go until the ball rests:
# the picture built up from changed areas in the two buffers by turns is the one drawn whole
# into fresh buffers after Alt+Enter there and back.
timeout 5 xdotool keydown a keydown Up sleep 1.2 keyup a keyup Up 2> "$work/xdotool.log" ||
    fail "xdotool could not hold A and Up"
shot rest
for _ in $(seq 20); do
    sleep 0.5
    shot later
    [ "$(differing later rest)" = 0 ] && break
    mv "$work/later.png" "$work/rest.png"
done
[ "$(differing later rest)" = 0 ] || fail "the picture did not come to rest"
pressKeys alt+Return
sleep 1.5
pressKeys alt+Return
sleep 1.5
shot redrawn
[ "$(differing redrawn rest)" = 0 ] ||
    fail "the picture drawn whole differs from the one built up: $(differing redrawn rest) pixels"
echo "ok: the scrolled picture, row by row in two buffers, is the one drawn whole"

pressKeys Escape
waitForGameExit "$exitSeconds" Escape
[ "$exitStatus" -eq 0 ] || fail "exit status $exitStatus after Escape, expected 0"
echo "ok: Escape ends the game with status 0"

# Nothing but the protocol log: no compose line from X11's setting, for one.
grep -v '^\[' "$work/protocol" > "$work/game.log"
[ -s "$work/game.log" ] && fail "the game wrote on standard error"
echo "ok: nothing on standard error"

# The ways to the window that are not our own, chosen by hand: SDL's renderer, and the window
# surface SDL backs with a texture there. Each shows the title frame.
for way in gpu surface; do
    env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=wayland-test \
        QUORVELDAN_PRESENT=$way "$program" > /dev/null 2> "$work/game.log" &
    gamePid=$!
    sleep 3  # long enough for a sanitizer build to show its first frames
    shot shown
    [ "$(differing shown expected)" = 0 ] ||
        fail "QUORVELDAN_PRESENT=$way: not the title frame: $(differing shown expected) pixels differ"
    pressKeys Escape
    waitForGameExit "$exitSeconds" "Escape (QUORVELDAN_PRESENT=$way)"
    [ "$exitStatus" -eq 0 ] || fail "exit status $exitStatus after Escape (QUORVELDAN_PRESENT=$way)"
    [ -s "$work/game.log" ] && fail "QUORVELDAN_PRESENT=$way: the game wrote on standard error"
    echo "ok: QUORVELDAN_PRESENT=$way shows the title frame"
done

# No OpenGL to be loaded (Mesa finds no driver), so no way to a picture: one line of ours and
# status 1, never a game running unseen.
mkdir "$work/no-drivers"
env -u DISPLAY XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=wayland-test \
    LIBGL_DRIVERS_PATH="$work/no-drivers" "$program" > /dev/null 2> "$work/nogl.log" &
gamePid=$!
waitForGameExit "$exitSeconds" "starting without OpenGL"
[ "$exitStatus" -eq 1 ] || fail "status $exitStatus without OpenGL, expected 1"
[ "$(grep -c '^quorveldan: ' "$work/nogl.log")" -eq 1 ] ||
    fail "without OpenGL: $(cat "$work/nogl.log")"
echo "ok: without OpenGL: status 1, $(grep '^quorveldan: ' "$work/nogl.log")"

# Last, since it takes weston away: the compositor ends under the running game, libdecor left
# to the game to ask for.
env -u DISPLAY -u SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR XDG_RUNTIME_DIR="$work/runtime" \
    WAYLAND_DISPLAY=wayland-test "$program" > /dev/null 2> "$work/game.log" &
gamePid=$!
sleep 3  # long enough for a sanitizer build to show its first frames
kill -0 "$gamePid" 2> /dev/null || fail "the game ended before weston did"
kill -TERM "$westonPid"
wait "$westonPid" 2> /dev/null
westonPid=
waitForGameExit "$exitSeconds" "weston ended"
[ "$exitStatus" -eq 255 ] || fail "status $exitStatus after weston ended, expected 255"
[ "$(wc -l < "$work/game.log")" -eq 1 ] &&
    grep -qx 'quorveldan: lost the display: the connection to the Wayland compositor "wayland-test" broke' \
        "$work/game.log" || fail "after weston ended: $(cat "$work/game.log")"
echo "ok: weston ended: status 255, $(cat "$work/game.log")"
echo "PASS"
