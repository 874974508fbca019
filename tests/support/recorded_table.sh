# A score table holding one recorded game, for the tests of --scores and --watch. Sourced, not
# run: source "$(dirname "$0")/support/recorded_table.sh".

# writeRecordedTable BUILD_DIR FILE [SCORE]: the replay's star drop and three plain drops,
# played by quorveldan-replay to find its game-over tick and score, written to FILE as the game
# records it, under SCORE when given (a score the game does not reach). Sets recordedTicks and
# recordedScore.
writeRecordedTable()
{
    local trace
    trace=$(printf 'S\n30 .\n100 U\n12 .\n2000 AU\n' | "$1/quorveldan-replay") ||
        { echo "FAIL: the replay did not run" >&2; return 1; }
    # The first tick in state 3; the recording starts on the tick after the title's.
    read -r overTick recordedScore < <(awk -F, 'NR > 1 && $2 == 3 {print $1, $9; exit}' <<< "$trace")
    [ -n "$overTick" ] || { echo "FAIL: the script's game is never over" >&2; return 1; }
    recordedTicks=$((overTick - 1))
    mkdir -p "$(dirname "$2")"
    printf '%s\n' 'quorveldan scores 1' 'entries 1' \
        "entry ${3:-$recordedScore} 2026-12-17 10:00 tester" 'start 0 0' '30 .' '100 U' '12 .' \
        "$((recordedTicks - 142)) AU" 'end' > "$2"
}
