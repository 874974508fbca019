#!/bin/bash
# The real game's frames against the display's refresh, while every frame changes: on Xvfb,
# whose Present extension keeps a 60 Hz vertical-blank clock (watched by refresh_probe), and on
# weston with its pixman renderer (its debug timeline tells each repaint and each commit of the
# game's surface). A game paced by the refresh never shows two frames in one refresh; one paced
# by its 16 ms timer alone does in one refresh of 25 at 60 Hz, more on weston's slower repaints.
# The test fails past 2 % over 5 s: a busy machine only makes the game slower, never faster.
# Usage: frame_pacing_test.sh BUILD_DIR x11|wayland      (exit 77, CTest's skip code, when a
# tool is missing; under CI, with QUORVELDAN_CI set, it fails instead)
set -u
source "$(dirname "$0")/support/x_session.sh"

readonly startSeconds=30  # generous: a sanitizer build loads its assets slowly
readonly exitSeconds=10
readonly measuredSeconds=5
readonly allowedPercent=2

mode=${2:-}
[ "$mode" = x11 ] || [ "$mode" = wayland ] || { echo "usage: $0 BUILD_DIR x11|wayland" >&2; exit 2; }
takeBuildFolder "$1"
requireTools Xvfb xdotool
[ "$mode" = wayland ] && requireTools weston weston-debug

moverPid=
westonPid=
timelinePid=
makeWorkFolder moverPid timelinePid westonPid

# Keeps the bar moving on every tick, up with A+Up and down with Z+Down by turns: each key goes
# down before the one it replaces comes up, so that no tick has none held.
moveBar()
{
    while :; do
        xdotool keydown a keydown Up sleep 0.5 keydown z keyup a keydown Down keyup Up sleep 0.5 \
            keydown a keyup z keydown Up keyup Down 2> /dev/null || return
    done
}

stopBar()
{
    kill "$moverPid" 2> /dev/null
    wait "$moverPid" 2> /dev/null
    moverPid=
    xdotool keyup a keyup z keyup Up keyup Down 2> /dev/null
}

# REFRESHES ONE TWO_OR_MORE FRAMES, counted over the measured seconds: the verdict.
judge()
{
    local refreshes=$1 one=$2 more=$3 frames=$4
    echo "$mode: $refreshes refreshes, $one with one new frame, $more with two or more," \
        "$frames frames"
    [ "$refreshes" -gt 0 ] || fail "no refresh seen"
    # A picture that hardly changed would pass whatever paces it.
    [ $((frames * 2)) -ge "$refreshes" ] || fail "only $frames frames in $refreshes refreshes"
    [ $((more * 100)) -le $((refreshes * allowedPercent)) ] ||
        fail "two or more frames in $more of $refreshes refreshes (over $allowedPercent %)"
    echo "ok: at most one frame a refresh in all but $more of $refreshes"
}

if [ "$mode" = x11 ]; then
    probe=$build/tests/refresh_probe
    [ -x "$probe" ] || fail "no probe at $probe"
    startXvfb 800x600x24
    "$program" > "$work/game.log" 2>&1 &
    gamePid=$!
    waitForGameWindow "$startSeconds"
    sendKeys space Space
    moveBar &
    moverPid=$!
    sleep 1
    "$probe" "$window" "$measuredSeconds" > "$work/probe.out" 2> "$work/probe.log" ||
        fail "the probe could not watch the window"
    stopBar
    read -r refreshes one more frames < <(sed -n \
        's/^refreshes=\([0-9]*\) one=\([0-9]*\) none=[0-9]* two_or_more=\([0-9]*\) frames=\([0-9]*\)$/\1 \2 \3 \4/p' \
        "$work/probe.out")
    sendKeys Escape Escape
else
    startXvfb 800x600x24
    # A sanitizer build: SDL's Wayland driver leaves allocations behind at exit, as the Wayland
    # test says; the X11 tests check the game's own for leaks.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    export SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR=0
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime
    weston --backend=x11-backend.so --use-pixman --socket=wayland-pacing --debug --width=800 \
        --height=600 --idle-time=0 --no-config > "$work/weston.log" 2>&1 &
    westonPid=$!
    for _ in $(seq 100); do
        [ -S "$work/runtime/wayland-pacing" ] && break
        kill -0 "$westonPid" 2> /dev/null || fail "weston did not start"
        sleep 0.1
    done
    [ -S "$work/runtime/wayland-pacing" ] || fail "weston made no socket"
    sleep 1  # its shell's first frame
    export WAYLAND_DISPLAY=wayland-pacing
    weston-debug timeline > "$work/timeline" 2> "$work/timeline.log" &
    timelinePid=$!
    env -u DISPLAY "$program" > "$work/game.log" 2>&1 &
    gamePid=$!
    for _ in $(seq $((startSeconds * 10))); do
        grep -q QUORVELDAN "$work/timeline" && break
        kill -0 "$gamePid" 2> /dev/null || fail "the game ended"
        sleep 0.1
    done
    grep -q QUORVELDAN "$work/timeline" || fail "no surface of the game in weston's timeline"
    sleep 1  # the title frame shown
    # weston's X window has the X server's focus and passes the keys on to the game's surface.
    xdotool key space 2> "$work/xdotool.log" || fail "xdotool could not send Space"
    moveBar &
    moverPid=$!
    sleep $((1 + measuredSeconds))
    kill "$timelinePid"
    wait "$timelinePid" 2> /dev/null
    timelinePid=
    stopBar
    # The intervals between repaints that begin in the last measured seconds, and the game's
    # commits each latched.
    read -r refreshes one more frames < <(awk -v seconds="$measuredSeconds" '
        function field(name) {
            return match($0, "\"" name "\":[0-9]+") ? substr($0, RSTART + length(name) + 3,
                                                            RLENGTH - length(name) - 3) : ""
        }
        /"weston_surface"/ && /QUORVELDAN/ { game[field("id")] = 1 }
        /"T":\[/ {
            match($0, /"T":\[ *[0-9]+, *[0-9]+/)
            split(substr($0, RSTART + 5, RLENGTH - 5), t, /, */)
            time = t[1] + t[2] / 1e9
        }
        /"core_repaint_begin"/ { repaint[++repaints] = time }
        /"core_commit_damage"/ && (field("ws") in game) { commit[++commits] = time }
        END {
            for (k = 1; k < repaints; ++k) {
                if (repaint[k] < repaint[repaints] - seconds)
                    continue
                n = 0
                for (i = 1; i <= commits; ++i)
                    n += commit[i] >= repaint[k] && commit[i] < repaint[k + 1]
                ++intervals; frames += n; one += n == 1; more += n > 1
            }
            print intervals + 0, one + 0, more + 0, frames + 0
        }' "$work/timeline")
    xdotool key Escape 2> "$work/xdotool.log" || fail "xdotool could not send Escape"
fi
waitForGameExit "$exitSeconds" Escape
[ "$exitStatus" -eq 0 ] || fail "exit status $exitStatus after Escape, expected 0"
judge "${refreshes:-0}" "${one:-0}" "${more:-0}" "${frames:-0}"
