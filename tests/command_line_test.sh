#!/bin/bash
# The program's options: -h/--help and -V/--version print and leave with status 0 without opening
# the display or the sound; anything else gets one line and the usage on standard error and
# status 2. With no argument it starts the game, trying the display first.
# Usage: command_line_test.sh BUILD_DIR VERSION
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR VERSION" >&2
    exit 2
fi
program=$(realpath "$1")/quorveldan
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# A display that cannot be reached, and SDL's disk audio driver, which creates its file when
# the sound opens: a run that touched either shows it.
run()
{
    rm -f "$work/sound.raw"
    env -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/share" XDG_STATE_HOME="$work/state" \
        DISPLAY=/nonexistent/x11:0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$work/sound.raw" timeout -s KILL 30 "$program" "$@" \
        > "$work/out" 2> "$work/err" < /dev/null
    status=$?
}

expectAnswered()
{
    [ "$status" -eq 0 ] || fail "'$*': status $status, expected 0: $(cat "$work/err")"
    [ -s "$work/err" ] && fail "'$*' wrote to standard error: $(cat "$work/err")"
    [ -e "$work/sound.raw" ] && fail "'$*' opened the sound"
    echo "ok: '$*' answers with status 0 and touches neither display nor sound"
}

for option in --help -h; do
    run "$option"
    expectAnswered "$option"
    grep -q '^Usage: quorveldan' "$work/out" || fail "$option prints no usage line"
    # Every key and option the game takes.
    for key in A/Z Up/Down Space Escape Alt+Enter "P or Pause" "M mutes" F1 "Right held" \
        --scores --watch --window --fullscreen; do
        grep -qF -- "$key" "$work/out" || fail "$option does not name $key"
    done
done

for option in --version -V; do
    run "$option"
    expectAnswered "$option"
    [ "$(cat "$work/out")" = "quorveldan $version" ] ||
        fail "$option printed '$(cat "$work/out")', expected 'quorveldan $version'"
done

# Each with the argument the message must name.
cases=(
    "--full|--full"
    "--window extra|extra"
    "-x|-x"
    "-hV|-hV"
    "|"
    "--help --version|--version"
    "-V -h|-h"
    "--version extra|extra"
    "play --help|play"
)
for c in "${cases[@]}"; do
    read -r -a args <<< "${c%%|*}"
    [ "${#args[@]}" -eq 0 ] && args=("")
    named=${c#*|}
    run "${args[@]}"
    [ "$status" -eq 2 ] || fail "'${c%%|*}': status $status, expected 2"
    [ -s "$work/out" ] && fail "'${c%%|*}' wrote to standard output"
    [ "$(head -n 1 "$work/err")" = "quorveldan: unexpected argument '$named'" ] ||
        fail "'${c%%|*}': first line '$(head -n 1 "$work/err")'"
    [ "$(sed -n 2p "$work/err")" = "Usage: quorveldan [-h | --help | -V | --version | --scores | --watch [PLACE]] [--window | --fullscreen]" ] ||
        fail "'${c%%|*}': no usage after the message"
    [ "$(wc -l < "$work/err")" -eq 2 ] || fail "'${c%%|*}': more than two lines"
    [ -e "$work/sound.raw" ] && fail "'${c%%|*}' opened the sound"
done
echo "ok: unknown arguments get the message and the usage, status 2"

# Without arguments the game starts, and the display is tried before the sound: with no
# display to be had there is one line in a player's words and status 1, and nothing was said
# about sound or opened for it (libwayland, too, keeps quiet without a runtime folder).
for c in "-u DISPLAY -u XDG_RUNTIME_DIR|none was found" "DISPLAY=/nonexistent/x11:0|DISPLAY=/nonexistent/x11:0" \
         "-u DISPLAY XDG_RUNTIME_DIR=$work|none was found"; do
    read -r -a environment <<< "${c%%|*}"
    rm -f "$work/sound.raw"
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${environment[@]}" XDG_DATA_HOME="$work/share" \
        XDG_STATE_HOME="$work/state" SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$work/sound.raw" timeout -s KILL 30 "$program" \
        > "$work/out" 2> "$work/err" < /dev/null
    status=$?
    [ "$status" -eq 1 ] || fail "no display (${c%%|*}): status $status, expected 1"
    [ "$(wc -l < "$work/err")" -eq 1 ] && grep -q "^quorveldan: no display: .*${c#*|}" "$work/err" ||
        fail "no display (${c%%|*}): expected one line naming '${c#*|}', got: $(cat "$work/err")"
    [ -e "$work/sound.raw" ] && fail "no display (${c%%|*}): the sound was opened"
done
echo "ok: without a display: status 1 and one line, $(cat "$work/err")"
echo "PASS"
