#!/bin/bash
# The real game under Xvfb with openbox remembers how the player left it: --window starts in
# the window, --fullscreen full screen, and without either the game comes back as the last run
# ended, the window as large and where it was, the sound muted if it was (M). A damaged state
# file is taken for none, without a word.
# Usage: remembered_test.sh BUILD_DIR      (exit 77, CTest's skip code, when a tool is missing;
# under CI, with QUORVELDAN_CI set, it fails instead)
set -u
source "$(dirname "$0")/support/x_session.sh"

readonly startSeconds=30  # generous: a sanitizer build loads its assets slowly
readonly settleSeconds=1.5
readonly screen=1024x768

takeBuildFolder "$@"
requireTools Xvfb xdotool xwininfo openbox

wmPid=
makeWorkFolder wmPid
startXvfb "${screen}x24"
openbox > "$work/openbox.log" 2>&1 &
wmPid=$!
sleep 1
# SDL's disk driver writes what the game would have played: a muted game writes silence.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
state=$XDG_STATE_HOME/quorveldan/state.txt

startGame()
{
    rm -f "$work/sound.raw"
    "$program" "$@" > "$work/game.log" 2>&1 &
    gamePid=$!
    waitForGameWindow "$startSeconds"
    sleep "$settleSeconds"
}

endGame()
{
    sendKeys Escape "Escape ($1)"
    waitForGameExit 10 "Escape ($1)"
    [ "$exitStatus" -eq 0 ] || fail "exit status $exitStatus after Escape ($1)"
    # SDL's disk driver says it is one, on every run.
    grep -v '^CRITICAL: ' "$work/game.log" > "$work/said.log"
    [ -s "$work/said.log" ] && fail "the game wrote ($1): $(cat "$work/said.log")"
    rm "$work/said.log"
}

# WIDTHxHEIGHT+X+Y of the game's window on the screen.
geometry()
{
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}

size()
{
    geometry | cut -d+ -f1
}

# Space starts a game, whose ball rolls into the right rail with a knock; the bytes of that
# second of sound that are not silence.
soundOfAGame()
{
    sendKeys space "Space"
    sleep 2
    tr -d '\000' < "$work/sound.raw" | wc -c
}

echo "--- a damaged state file"
mkdir -p "$(dirname "$state")"
printf 'quorveldan state 1\ndisplay window\nwindow 10 10 0 0\nsound muted\n' > "$state"
startGame
[ "$(size)" = "$screen" ] || fail "with a damaged state file the game came up as $(size), not full screen"
endGame "a damaged state file"
echo "ok: a damaged state file: full screen, not a word"

echo "--- --window, resized, moved and muted"
startGame --window
[ "$(size)" = 800x600 ] || fail "--window came up as $(size), not the 800x600 window"
xdotool windowsize "$window" 640 400 windowmove "$window" 150 120
sleep "$settleSeconds"
chosen=$(geometry)
sendKeys m "M"
endGame "in the window"
grep -qx 'display window' "$state" && grep -qx 'sound muted' "$state" ||
    fail "the state kept is not the window and muted: $(cat "$state")"
echo "ok: --window, left at $chosen and muted"

echo "--- again, without an option"
startGame
[ "$(geometry)" = "$chosen" ] || fail "the window came back as $(geometry), the player left it at $chosen"
sounded=$(soundOfAGame)
[ "$sounded" -eq 0 ] || fail "muted, and yet $sounded bytes of sound"
endGame "the window again"
echo "ok: the game came back in the window at $chosen, muted"

echo "--- --fullscreen, unmuted"
startGame --fullscreen
[ "$(size)" = "$screen" ] || fail "--fullscreen came up as $(size)"
sendKeys m "M"
sounded=$(soundOfAGame)
[ "$sounded" -gt 0 ] || fail "M again, and still no sound"
endGame "full screen"
echo "ok: --fullscreen is full screen, and M brings the sound back"

echo "--- again, without an option"
startGame
[ "$(size)" = "$screen" ] || fail "the game ended full screen, but came back as $(size)"
[ "$(soundOfAGame)" -gt 0 ] || fail "the sound stayed muted"
sendKeys alt+Return "Alt+Enter"
sleep "$settleSeconds"
[ "$(geometry)" = "$chosen" ] || fail "Alt+Enter gave $(geometry), not the window left at $chosen"
sendKeys alt+Return "Alt+Enter back"
sleep "$settleSeconds"
endGame "full screen again"
echo "ok: full screen and the sound on, as left; Alt+Enter brings back the window at $chosen"

echo "--- --window after a run that left the window for full screen"
startGame --window
[ "$(geometry)" = "$chosen" ] || fail "--window gave $(geometry), not the window left at $chosen"
endGame "the window again"
echo "ok: the window kept through full screen comes back at $chosen"

echo "--- a state folder that cannot be made"
touch "$work/file"
XDG_STATE_HOME=$work/file startGame --window
sendKeys Escape "Escape (no state folder)"
waitForGameExit 10 "Escape (no state folder)"
[ "$exitStatus" -eq 0 ] || fail "exit status $exitStatus without a state folder"
grep -v '^CRITICAL: ' "$work/game.log" > "$work/said.log"
[ "$(wc -l < "$work/said.log")" -eq 1 ] &&
    grep -q "^quorveldan: cannot keep the window and the sound .*$work/file" "$work/said.log" ||
    fail "without a state folder: $(cat "$work/said.log")"
echo "ok: without a state folder the game plays and ends with one line: $(cat "$work/said.log")"
echo "PASS"
