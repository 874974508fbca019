#!/bin/bash
# quorveldan --scores and the --watch refusals, none of which opens the display or the sound:
# the table printed best first, a damaged table told in one line and left as it is, a place the
# table does not hold and a recording that does not reach its score refused in one line; and the
# game's own salvage of a damaged table, on SDL's dummy drivers.
# Usage: scores_test.sh BUILD_DIR
set -u
source "$(dirname "$0")/support/recorded_table.sh"

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
build=$(realpath "$1")
program=$build/quorveldan
work=$(mktemp -d)
gamePid=
trap '[ -n "$gamePid" ] && kill -KILL "$gamePid" 2> /dev/null; rm -rf "$work"' EXIT
table=$work/share/quorveldan/scores.txt

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# A display that cannot be reached and SDL's disk audio driver, which makes its file when the
# sound opens: a run that touched either shows it.
run()
{
    rm -f "$work/sound.raw"
    env -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/share" XDG_STATE_HOME="$work/state" \
        DISPLAY=/nonexistent/x11:0 \
        SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
        timeout -s KILL 60 "$program" "$@" > "$work/out" 2> "$work/err" < /dev/null
    status=$?
    [ -e "$work/sound.raw" ] && fail "'$*' opened the sound"
}

# expectRefused STATUS TEXT ARGUMENT...: STATUS, one line on standard error holding TEXT.
expectRefused()
{
    local want=$1 text=$2
    shift 2
    run "$@"
    [ "$status" -eq "$want" ] || fail "'$*': status $status, expected $want: $(cat "$work/err")"
    [ "$(wc -l < "$work/err")" -eq 1 ] || fail "'$*': not one line: $(cat "$work/err")"
    grep -qF -- "$text" "$work/err" || fail "'$*': '$(cat "$work/err")' does not say '$text'"
    [ -s "$work/out" ] && fail "'$*' wrote to standard output"
    echo "ok: '$*': $(cat "$work/err")"
}

# expectUsage TEXT ARGUMENT...: status 2, a line holding TEXT and the usage line.
expectUsage()
{
    local text=$1
    shift
    run "$@"
    [ "$status" -eq 2 ] || fail "'$*': status $status, expected 2"
    head -n 1 "$work/err" | grep -qF -- "$text" || fail "'$*': '$(head -n 1 "$work/err")'"
    [ "$(sed -n 2p "$work/err")" = "Usage: quorveldan [-h | --help | -V | --version | --scores | --watch [PLACE]] [--window | --fullscreen]" ] &&
        [ "$(wc -l < "$work/err")" -eq 2 ] || fail "'$*': no usage after the message"
    echo "ok: '$*': $(head -n 1 "$work/err")"
}

run --scores
[ "$status" -eq 0 ] && [ "$(wc -l < "$work/out")" -eq 1 ] && grep -q "^No games" "$work/out" &&
    [ ! -s "$work/err" ] ||
    fail "--scores without a table: status $status, '$(cat "$work/out" "$work/err")'"
expectRefused 2 "no game at place 1 of the score table (it holds 0)" --watch
echo "ok: no table: --scores says '$(cat "$work/out")', --watch has no game"

writeRecordedTable "$build" "$table" || exit 1
run --scores
[ "$status" -eq 0 ] || fail "--scores: status $status: $(cat "$work/err")"
[ "$(cat "$work/out")" = "1 $recordedScore 2026-12-17 10:00 tester over" ] ||
    fail "--scores printed '$(cat "$work/out")'"
echo "ok: --scores: $(cat "$work/out")"

expectRefused 2 "no game at place 2 of the score table (it holds 1)" --watch 2
expectUsage "--watch takes a place from 1 to 10, not '11'" --watch 11
expectUsage "--watch takes a place from 1 to 10, not '01'" --watch 01
expectUsage "unexpected argument 'extra'" --scores extra
expectUsage "unexpected argument 'extra'" --watch 1 extra

writeRecordedTable "$build" "$table" 5000 || exit 1
expectRefused 1 "is not shown: it ends on $recordedScore, not 5000" --watch 1

# Cut short inside a second entry: the first is listed, the line says the rest was damaged, and
# the file stays as it is for the game to keep aside.
writeRecordedTable "$build" "$table" || exit 1
sed -i 's/^entries 1$/entries 2/' "$table"
printf 'entry 50 2026-12-17 10:05 tester\nstart 0 0\n30 ' >> "$table"
cp "$table" "$work/before"
run --scores
[ "$status" -eq 1 ] || fail "--scores of a damaged table: status $status, expected 1"
[ "$(cat "$work/out")" = "1 $recordedScore 2026-12-17 10:00 tester over" ] ||
    fail "--scores of a damaged table printed '$(cat "$work/out")'"
[ "$(cat "$work/err")" = "quorveldan: $table: line 12: not a key run; 1 game is whole, the rest is damaged" ] ||
    fail "--scores of a damaged table said '$(cat "$work/err")'"
cmp -s "$table" "$work/before" || fail "--scores changed a damaged table"
echo "ok: --scores of a table cut short: '$(cat "$work/out")', and '$(cat "$work/err")'"

# The game itself, started elsewhere than its folder, on SDL's dummy drivers: it keeps the damaged
# table aside, starts the new one with the game that is whole, plays on, and ends on SIGTERM.
(cd / && exec env XDG_DATA_HOME="$work/share" XDG_STATE_HOME="$work/state" SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy "$program" > "$work/game.log" 2>&1 < /dev/null) &
gamePid=$!
sleep 3
kill -TERM "$gamePid"
wait "$gamePid"
status=$?
gamePid=
[ "$status" -eq 0 ] || fail "the game with a damaged table: status $status: $(cat "$work/game.log")"
grep -qF "$table: line 12: not a key run; kept as $table.damaged, a new table starts with the game read whole before it" \
    "$work/game.log" && [ "$(wc -l < "$work/game.log")" -eq 1 ] ||
    fail "the game with a damaged table wrote: $(cat "$work/game.log")"
cmp -s "$table.damaged" "$work/before" || fail "the damaged table was not kept as it was"
run --scores
[ "$status" -eq 0 ] && [ "$(cat "$work/out")" = "1 $recordedScore 2026-12-17 10:00 tester over" ] ||
    fail "--scores after the salvage: status $status, '$(cat "$work/out" "$work/err")'"
echo "ok: the game kept the damaged table aside and started the new one with its whole game"
rm -f "$table.damaged" "$work/share/quorveldan/scores.lock"

printf 'quorveldan scores 9\nentries 0\n' > "$table"
cp "$table" "$work/before"
expectRefused 1 "$table: version 9 is newer than this game reads (2)" --scores
cmp -s "$table" "$work/before" || fail "--scores changed a table it cannot read"
[ "$(ls "$work/share/quorveldan")" = scores.txt ] || fail "--scores made files: $(ls "$work/share/quorveldan")"
echo "PASS"
