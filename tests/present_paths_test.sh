#!/bin/bash
# Each way a frame can take to the window, chosen by hand with QUORVELDAN_PRESENT, on a private
# virtual X server without a window manager: SDL's renderer on Mesa's software OpenGL (the way
# a GPU takes), SDL's window surface, and the Present way. Each shows the title frame as the
# replay program draws it, and after play the picture built up from the areas that changed is
# the one drawn whole. The renderer way alone loads OpenGL. Our own surface, which only
# Wayland and a 30-bit screen have (wayland_test.sh, x11_screens_test.sh), ends the game with
# one line and status 1 on this 24-bit screen; a name no way has is said once and passed over.
# Usage: present_paths_test.sh BUILD_DIR      (exit 77, CTest's skip code, when a tool is
# missing; under CI, with QUORVELDAN_CI set, it fails instead)
set -u
source "$(dirname "$0")/support/x_session.sh"

readonly startSeconds=30  # generous: a sanitizer build loads its assets slowly
readonly exitSeconds=10

takeBuildFolder "$@"
requireTools Xvfb xdotool import compare

makeWorkFolder
# The game's own size: the picture is not scaled, so it is the replay's to the pixel.
startXvfb 800x600x24

shot()
{
    import -window root "$work/$1.png" 2> "$work/import.log" || fail "screenshot failed"
}

differing()
{
    compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1
}

# Whether the game has Mesa's OpenGL driver loaded.
loadsOpenGl()
{
    grep -qE '_dri\.so|libgallium' "/proc/$gamePid/maps"
}

printf '5 .\n' | "$build/quorveldan-replay" --shot "5:$work/title.png" > /dev/null ||
    fail "the replay program could not draw the title frame"

for way in gpu surface present; do
    echo "--- QUORVELDAN_PRESENT=$way"
    # A sanitizer build: Mesa leaves allocations behind at exit, in a driver already unloaded,
    # which no suppression can name. The other ways check the game's own for leaks.
    asan=${ASAN_OPTIONS:-}
    [ "$way" = gpu ] && asan="${asan:+$asan:}detect_leaks=0"
    ASAN_OPTIONS=$asan QUORVELDAN_PRESENT=$way "$program" > "$work/game.log" 2>&1 &
    gamePid=$!
    waitForGameWindow "$startSeconds"
    sleep 1  # a few frames presented
    shot shown
    [ "$(differing shown title)" = 0 ] ||
        fail "$way: the screen is not the title frame: $(differing shown title) pixels differ"
    echo "ok: $way shows the title frame"
    if [ "$way" = gpu ]; then
        loadsOpenGl || fail "$way: no OpenGL driver loaded"
    else
        loadsOpenGl && fail "$way: OpenGL loaded"
    fi

    # The bar lifted, so that the view scrolls and most rows change, then let go until the
    # ball rests; Alt+Enter there and back draws the picture whole.
    sendKeys space "Space ($way)"
    timeout 5 xdotool keydown a keydown Up sleep 1.2 keyup a keyup Up 2> "$work/xdotool.log" ||
        fail "xdotool could not hold A and Up ($way)"
    shot rest
    for _ in $(seq 20); do
        sleep 0.5
        shot later
        [ "$(differing later rest)" = 0 ] && break
        mv "$work/later.png" "$work/rest.png"
    done
    [ "$(differing later rest)" = 0 ] || fail "$way: the picture did not come to rest"
    sendKeys alt+Return "Alt+Enter ($way)"
    sleep 1.5
    sendKeys alt+Return "Alt+Enter back ($way)"
    sleep 1.5
    shot redrawn
    [ "$(differing redrawn rest)" = 0 ] ||
        fail "$way: the picture drawn whole differs from the one built up: $(differing redrawn rest) pixels"
    echo "ok: $way: the scrolled picture, sent by changed areas, is the one drawn whole"

    sendKeys Escape "Escape ($way)"
    waitForGameExit "$exitSeconds" "Escape ($way)"
    [ "$exitStatus" -eq 0 ] || fail "$way: exit status $exitStatus after Escape"
    [ -s "$work/game.log" ] && fail "$way: the game wrote on standard error"
    echo "ok: $way: Escape ends the game with status 0, nothing on standard error"
done

echo "--- ways that are not to be had"
QUORVELDAN_PRESENT=own "$program" > /dev/null 2> "$work/own.log" &
gamePid=$!
waitForGameExit "$exitSeconds" "QUORVELDAN_PRESENT=own on a 24-bit screen"
[ "$exitStatus" -eq 1 ] || fail "status $exitStatus with QUORVELDAN_PRESENT=own, expected 1"
[ "$(wc -l < "$work/own.log")" -eq 1 ] &&
    grep -q '^quorveldan: QUORVELDAN_PRESENT=own cannot show a picture here: ' "$work/own.log" ||
    fail "with QUORVELDAN_PRESENT=own: $(cat "$work/own.log")"
echo "ok: own on a 24-bit screen: status 1, $(cat "$work/own.log")"

QUORVELDAN_PRESENT=vulkan "$program" > "$work/game.log" 2>&1 &
gamePid=$!
waitForGameWindow "$startSeconds"
sleep 1
shot shown
[ "$(differing shown title)" = 0 ] || fail "with an unknown way the screen is not the title frame"
sendKeys Escape "Escape (an unknown way)"
waitForGameExit "$exitSeconds" "Escape (an unknown way)"
[ "$exitStatus" -eq 0 ] || fail "exit status $exitStatus with an unknown way"
[ "$(wc -l < "$work/game.log")" -eq 1 ] &&
    grep -qx 'quorveldan: QUORVELDAN_PRESENT=vulkan is none of gpu, surface, present, own: choosing as usual' "$work/game.log" ||
    fail "with an unknown way: $(cat "$work/game.log")"
echo "ok: an unknown way: said once, the game as usual"
echo "PASS"
