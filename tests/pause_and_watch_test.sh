#!/bin/bash
# The real game under Xvfb with openbox. During play, the focus moved to another window with
# xdotool pauses it: a "Paused" caption over a picture that holds, until the focus is back and
# a key is pressed. --watch plays a recorded game of the score table in the window at the
# game's pace under a Replay mark, pauses on P, plays four times as fast with Right held, and
# holds its last frame until a key or 5 s, then ends with status 0; Escape ends it early.
# Usage: pause_and_watch_test.sh BUILD_DIR      (exit 77, CTest's skip code, when a tool is
# missing; under CI, with QUORVELDAN_CI set, it fails instead)
set -u
source "$(dirname "$0")/support/x_session.sh"
source "$(dirname "$0")/support/recorded_table.sh"

readonly startSeconds=30  # generous: a sanitizer build loads its assets slowly
readonly settleSeconds=1.5

takeBuildFolder "$@"
requireTools Xvfb xdotool import convert compare openbox xterm

wmPid= otherPid=
makeWorkFolder otherPid wmPid
# The game's own size: screen pixels are frame pixels.
startXvfb 800x600x24
openbox > "$work/openbox.log" 2>&1 &
wmPid=$!
sleep 1

shot()
{
    import -window root "$work/$1.png" 2> "$work/import.log" || fail "screenshot failed"
}

# Pixels that differ between two screenshots inside WxH+X+Y.
differingIn()
{
    convert "$work/$1.png" -crop "$3" +repage "$work/crop1.png" &&
        convert "$work/$2.png" -crop "$3" +repage "$work/crop2.png" ||
        fail "cannot crop the screenshots"
    compare -metric AE "$work/crop1.png" "$work/crop2.png" null: 2>&1
}

# The caption's box: its black frame at (400, 259) and the white inside at (325, 265).
hasCaption()
{
    [ "$(convert "$work/$1.png" -format '%[pixel:p{400,259}] %[pixel:p{325,265}]' info:)" = \
        "black white" ] ||
        [ "$(convert "$work/$1.png" -format '%[pixel:p{400,259}] %[pixel:p{325,265}]' info:)" = \
            "srgb(0,0,0) srgb(255,255,255)" ]
}
readonly caption=162x62+319+259

echo "--- the pause on focus loss"
"$program" > "$work/game.log" 2>&1 &
gamePid=$!
waitForGameWindow "$startSeconds"
# Another window to move the focus to, out of the way of the caption.
xterm -geometry 20x4+0+0 > /dev/null 2>&1 &
otherPid=$!
for _ in $(seq 50); do
    other=$(xdotool search --pid "$otherPid" 2> /dev/null | head -n 1)
    [ -n "$other" ] && break
    sleep 0.1
done
[ -n "${other:-}" ] || fail "no xterm window"
sleep "$settleSeconds"
sendKeys space "Space"
sleep "$settleSeconds"
shot playing
hasCaption playing && fail "a caption before the pause"

timeout 5 xdotool windowfocus --sync "$other" 2> "$work/xdotool.log" || fail "cannot focus the xterm"
sleep "$settleSeconds"
shot paused
hasCaption paused || fail "no Paused caption once the focus went to another window"
sleep 1
shot stillPaused
# The field and the bar, clear of the xterm in the top-left corner.
[ "$(differingIn paused stillPaused 800x440+0+160)" = 0 ] || fail "the picture moves while paused"
echo "ok: focus moved to another window: the game pauses under a caption, the picture held"

timeout 5 xdotool windowfocus --sync "$window" 2> "$work/xdotool.log" || fail "cannot focus the game"
sleep "$settleSeconds"
shot back
hasCaption back || fail "the game went on with the focus back but no key pressed"
sendKeys Up "Up"
sleep "$settleSeconds"
shot resumed
hasCaption resumed && fail "the caption stayed after a key with the focus back"
[ "$(differingIn paused resumed "$caption")" != 0 ] || fail "nothing changed after the key"
echo "ok: the focus back and a key: play goes on"

sendKeys p "P"
sleep "$settleSeconds"
shot byKey
hasCaption byKey || fail "P does not pause"
sendKeys p "P"
sleep "$settleSeconds"
shot byKeyAgain
hasCaption byKeyAgain && fail "P again does not resume"
echo "ok: P pauses and resumes"
sendKeys Escape "Escape"
waitForGameExit 10 "Escape"
[ "$exitStatus" -eq 0 ] || fail "exit status $exitStatus after Escape"
[ -s "$work/game.log" ] && fail "the game wrote: $(cat "$work/game.log")"
kill "$otherPid"
wait "$otherPid" 2> /dev/null
otherPid=

echo "--- --watch"
# The game-over panel's frame (left and top edges) around its white.
hasPanel()
{
    [ "$(convert "$work/$1.png" -format '%[pixel:p{199,250}] %[pixel:p{400,199}] %[pixel:p{210,210}]' info:)" = \
        "black black white" ] ||
        [ "$(convert "$work/$1.png" -format '%[pixel:p{199,250}] %[pixel:p{400,199}] %[pixel:p{210,210}]' info:)" = \
            "srgb(0,0,0) srgb(0,0,0) srgb(255,255,255)" ]
}
# The Replay mark in the white left of the left rail: its frame's top edge, and its white.
hasMark()
{
    [ "$(convert "$work/$1.png" -format '%[pixel:p{50,3}] %[pixel:p{80,60}]' info:)" = \
        "black white" ] ||
        [ "$(convert "$work/$1.png" -format '%[pixel:p{50,3}] %[pixel:p{80,60}]' info:)" = \
            "srgb(0,0,0) srgb(255,255,255)" ]
}
# Waits for the game-over panel (at most SECONDS), and sets panelAt, the milliseconds since
# started.
waitForPanel()
{
    for _ in $(seq $(($1 * 5))); do
        shot panelLook
        if hasPanel panelLook; then
            panelAt=$((($(date +%s%N) - started) / 1000000))
            return
        fi
        kill -0 "$gamePid" 2> /dev/null || fail "--watch ended before its last frame was shown"
        sleep 0.2
    done
    fail "no game-over panel within $1 s of --watch"
}
writeRecordedTable "$build" "$XDG_DATA_HOME/quorveldan/scores.txt" || exit 1
readonly playMs=$((recordedTicks * 16))  # the game's 16 ms ticks

started=$(date +%s%N)
"$program" --watch > "$work/watch.log" 2>&1 &
gamePid=$!
waitForGameWindow "$startSeconds" "--watch"
sleep "$settleSeconds"
shot watching
hasMark watching || fail "no Replay mark while --watch plays"
hasCaption watching && fail "a caption before P"
sendKeys p "P"
sleep 0.5
shot watchPaused
sleep 1
shot watchStillPaused
hasCaption watchPaused || fail "P does not pause --watch"
[ "$(differingIn watchPaused watchStillPaused 800x600+0+0)" = 0 ] || fail "--watch moves on while paused"
sendKeys p "P"
echo "ok: --watch shows the Replay mark, and P pauses it"
# It ends on the game over's frame, which stays until a key; once the ticks are played, not sooner.
waitForPanel $((playMs / 1000 + 30))
[ "$panelAt" -ge "$playMs" ] ||
    fail "--watch showed its last frame after $panelAt ms, before the $recordedTicks ticks' $playMs"
sleep 1
shot held
[ "$(differingIn panelLook held 800x600+0+0)" = 0 ] || fail "the last frame does not stay"
hasMark held || fail "no Replay mark on the last frame"
kill -0 "$gamePid" 2> /dev/null || fail "--watch ended a second after its last frame"
sendKeys space "Space"
waitForGameExit 3 "a key on the last frame"
[ "$exitStatus" -eq 0 ] || fail "--watch: status $exitStatus: $(cat "$work/watch.log")"
[ -s "$work/watch.log" ] && fail "--watch wrote: $(cat "$work/watch.log")"
echo "ok: --watch plays the $recordedTicks ticks in $panelAt ms, the last frame stays, a key ends it with status 0"

# Right held: four ticks a tick; the last frame goes by itself after 5 s.
started=$(date +%s%N)
"$program" --watch 1 > "$work/watch.log" 2>&1 &
gamePid=$!
waitForGameWindow "$startSeconds" "--watch 1"
timeout 5 xdotool windowfocus --sync "$window" keydown Right 2> "$work/xdotool.log" ||
    fail "xdotool could not hold Right"
waitForPanel $((playMs / 1000 + 30))
timeout 5 xdotool keyup Right 2> "$work/xdotool.log" || fail "xdotool could not let Right go"
[ "$panelAt" -lt $((playMs / 2)) ] ||
    fail "with Right held --watch took $panelAt ms for the $playMs ms game"
waitForGameExit 10 "the last frame's 5 s"
ended=$((($(date +%s%N) - started) / 1000000))
[ "$exitStatus" -eq 0 ] || fail "--watch: status $exitStatus: $(cat "$work/watch.log")"
[ $((ended - panelAt)) -ge 4000 ] || fail "the last frame stayed $((ended - panelAt)) ms, not 5 s"
echo "ok: Right held: the game in $panelAt ms; its last frame stayed $((ended - panelAt)) ms"

"$program" --watch 1 > "$work/watch.log" 2>&1 &
gamePid=$!
waitForGameWindow "$startSeconds" "--watch 1"
sleep "$settleSeconds"
sendKeys Escape "Escape"
waitForGameExit 10 "Escape"
[ "$exitStatus" -eq 0 ] || fail "--watch ended by Escape: status $exitStatus"
echo "ok: Escape ends --watch early with status 0"
echo "PASS"
