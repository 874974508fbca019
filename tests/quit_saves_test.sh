#!/bin/bash
# The real game under Xvfb with openbox: a game that has scored is in the table as quit however
# it is left during play. Quit with Escape, --scores lists it and the replay plays its recording
# to its score; then a game whose X server goes away, as at the end of a session, is there too.
# The keys lift the bar into the star hole by the start as the replay's star drop does, timed
# by the clock: a game the timing misses scores nothing, and the next try holds Up a little
# longer or shorter.
# Usage: quit_saves_test.sh BUILD_DIR      (exit 77, CTest's skip code, when a tool is missing;
# under CI, with QUORVELDAN_CI set, it fails instead)
set -u
source "$(dirname "$0")/support/x_session.sh"

readonly startSeconds=30  # generous: a sanitizer build loads its assets slowly

takeBuildFolder "$@"
requireTools Xvfb xdotool openbox

wmPid=
makeWorkFolder wmPid
table=$work/share/quorveldan/scores.txt

# A fresh X server with openbox on it.
startSession()
{
    startXvfb 800x600x24
    openbox > "$work/openbox.log" 2>&1 &
    wmPid=$!
    sleep 1
}

# playAndLeave HOW: tries games until one scores and is left by HOW (escape: the key; display:
# the X server ended), each then checked to end as it should; sets scores to what --scores
# prints then. Up for some 110 ticks (16 ms each: the game presents on SDL's window surface,
# which waits for no refresh, so that only its own timer paces it), then A and Up: the ball
# drops into the one-star hole and the bell rings its 100 points some 30 ticks later. One
# xdotool command times the keys, without a program started between them; Up held 40 ms too
# long or too short misses the hole, so the tries spread around the middle of the span that
# hits.
playAndLeave()
{
    local how=$1 upSeconds before
    # Entries only: an empty table is a line of its own.
    before=$("$program" --scores 2> "$work/scores.log" | grep -c '^[0-9]')
    for upSeconds in 1.78 1.77 1.79 1.76 1.80 1.78 1.75 1.81 1.77 1.79 1.74 1.82 1.72 1.84 1.70 \
        1.86; do
        QUORVELDAN_PRESENT=surface "$program" > "$work/game.log" 2>&1 &
        gamePid=$!
        waitForGameWindow "$startSeconds"
        sleep 1
        sendKeys space "Space"
        sleep 0.5
        timeout 10 xdotool windowfocus --sync "$window" keydown Up sleep "$upSeconds" keyup Up \
            sleep 0.05 keydown a Up sleep 0.6 keyup a Up 2> "$work/xdotool.log" ||
            fail "xdotool could not hold the keys"
        sleep 1.5
        if [ "$how" = escape ]; then
            sendKeys Escape "Escape"
            waitForGameExit 10 "Escape"
            [ "$exitStatus" -eq 0 ] || fail "exit status $exitStatus after Escape"
            [ -s "$work/game.log" ] && fail "the game wrote: $(cat "$work/game.log")"
        else
            kill -TERM "$xvfbPid"
            wait "$xvfbPid" 2> /dev/null
            xvfbPid=
            waitForGameExit 10 "the X server's end"
            kill -KILL "$wmPid" 2> /dev/null
            wmPid=
            [ "$exitStatus" -eq 255 ] || fail "exit status $exitStatus without a display"
            grep -q '^quorveldan: lost the display: the connection to X server .* broke$' \
                "$work/game.log" && [ "$(wc -l < "$work/game.log")" -eq 1 ] ||
                fail "without a display the game wrote: $(cat "$work/game.log")"
            startSession
        fi
        scores=$("$program" --scores 2> "$work/scores.log") ||
            fail "--scores failed: $(cat "$work/scores.log")"
        [ "$(grep -c '^[0-9]' <<< "$scores")" -gt "$before" ] && return
        echo "note: Up held $upSeconds s scored nothing; once more"
    done
    fail "no try scored: the keys' timing never hit the star hole"
}

startSession
playAndLeave escape
read -r place score date time name ending extra <<< "$scores"
[ "$place" = 1 ] && [ "$score" -gt 0 ] && [ "$ending" = quit ] && [ -z "$extra" ] &&
    [ "$(wc -l <<< "$scores")" -eq 1 ] ||
    fail "--scores printed '$scores', not one game quit with a score"
echo "ok: a game quit with Escape after scoring $score: --scores lists '$scores'"

"$build/quorveldan-replay" --recording "1:$table" > "$work/trace.csv" 2> "$work/replay.log" ||
    fail "the replay refuses the quit game: $(cat "$work/replay.log")"
[ "$(tail -n 1 "$work/trace.csv" | cut -d, -f9)" = "$score" ] ||
    fail "the replay's last tick scores $(tail -n 1 "$work/trace.csv" | cut -d, -f9), not $score"
echo "ok: its recording plays to its last tick, $(($(wc -l < "$work/trace.csv") - 1)), on $score"

playAndLeave display
[ "$(wc -l <<< "$scores")" -eq 2 ] && [ "$(cut -d' ' -f6 <<< "$scores" | sort -u)" = quit ] ||
    fail "after the X server's end --scores printed '$scores'"
echo "ok: a game whose X server went away is in the table too: '$(sed -n 2p <<< "$scores")'"
echo "PASS"
