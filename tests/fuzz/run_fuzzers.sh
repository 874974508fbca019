#!/bin/bash
# Runs each loader's fuzzer, and the score table reader's, for a while. The seeds are made here,
# from the game's own assets (and a score table) whole, cut in half and with header bytes
# overwritten, plus the fuzzers' past finds kept in tests/fuzz/regressions/. Builds nothing: the caller builds the fuzz configuration.
# Usage: run_fuzzers.sh SOURCE_DIR FUZZ_BUILD_DIR DATA_DIR SECONDS_EACH
# Exit status 0 when no fuzzer found anything, 1 when one crashed, leaked, ran out of memory or
# timed out (the input that did it is kept under FUZZ_BUILD_DIR/fuzz-findings/), 2 when the
# arguments, the fuzzers or the assets are missing.
set -u

if [ $# -ne 4 ]; then
    echo "usage: $0 SOURCE_DIR FUZZ_BUILD_DIR DATA_DIR SECONDS_EACH" >&2
    exit 2
fi
sourceDir=$1
buildDir=$2
dataDir=$3
seconds=$4
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "FAIL: SECONDS_EACH must be a whole number of seconds, not '$seconds'" >&2
    exit 2
fi
regressions=$sourceDir/tests/fuzz/regressions
findings=$(realpath -m "$buildDir/fuzz-findings")
mkdir -p "$findings" || exit 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Undefined behaviour ends the run with its stack, as a crash does, so libFuzzer keeps the
# input even where the checks were compiled to recover.
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1

# addSeeds CORPUS FILE...: each file whole, its first half, bytes 8-15 set to 0xff and bytes
# 16-23 zeroed (the first chunk or table record of each of our formats).
addSeeds() {
    local corpus=$1 file base
    shift
    for file in "$@"; do
        base=$corpus/$(basename "$file")
        cp "$file" "$base" || return 1
        head -c $(($(stat -c %s "$file") / 2)) "$file" > "$base.half"
        cp "$file" "$base.ff8"
        printf '\377\377\377\377\377\377\377\377' |
            dd of="$base.ff8" bs=1 seek=8 conv=notrunc status=none
        cp "$file" "$base.zero16"
        dd if=/dev/zero of="$base.zero16" bs=1 seek=16 count=8 conv=notrunc status=none
    done
}

# addRegressions CORPUS EXTENSION: the inputs that once broke this loader, as they are.
addRegressions() {
    local file
    for file in "$regressions"/*."$2"; do
        [ -f "$file" ] && cp "$file" "$1/"
    done
    return 0
}

# statOf LOG NAME: the number libFuzzer's final stats give for NAME.
statOf() {
    sed -n "s/^stat::$2: *//p" "$1" | tail -n 1
}

found=0
# runFuzzer NAME MAX_LEN EXTENSION ASSET...
runFuzzer() {
    local name=$1 maxLen=$2 extension=$3
    shift 3
    local fuzzer=$buildDir/tests/fuzz/$name corpus=$work/$name log=$work/$name.log
    if [ ! -x "$fuzzer" ]; then
        echo "FAIL: no fuzzer at $fuzzer" >&2
        exit 2
    fi
    for asset in "$@"; do
        if [ ! -f "$asset" ]; then
            echo "FAIL: no asset at $asset" >&2
            exit 2
        fi
    done
    mkdir -p "$corpus"
    addSeeds "$corpus" "$@" || exit 2
    addRegressions "$corpus" "$extension"

    "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$maxLen" \
        -print_final_stats=1 -artifact_prefix="$findings/$name-" "$corpus" > "$log" 2>&1
    local status=$?
    local runs execs
    runs=$(statOf "$log" number_of_executed_units)
    execs=$(statOf "$log" average_exec_per_sec)
    if [ $status -eq 0 ] && [ -n "$execs" ]; then
        echo "PASS: $name: ${runs} runs, ${execs} executions per second," \
             "$(statOf "$log" new_units_added) new inputs," \
             "peak $(statOf "$log" peak_rss_mb) MB"
        return
    fi
    found=1
    echo "FAIL: $name stopped with status $status after ${runs:-?} runs" \
         "(${execs:-?} executions per second); its report:"
    grep -v -E '^#[0-9]+' "$log" | tail -n 80
    grep -h -E 'Test unit written to|artifact_prefix' "$log" | sed "s/^/FAIL: $name: /"
}

runFuzzer png_fuzz $((64 * 1024)) png "$dataDir"/*.png
runFuzzer wav_fuzz $((256 * 1024)) wav "$dataDir"/*.wav
runFuzzer font_fuzz $((1024 * 1024)) ttf "$dataDir/gothic.ttf"
# A table of two games, one with its recording, as the game writes it, and one of the version
# before.
printf '%s\n' 'quorveldan scores 2' 'entries 2' 'entry 2300 2026-12-16 14:02 alice over' \
    'start 0 0' '30 .' '100 U' '12 .' '613 AU' '15 .' '40 AU' 'end' \
    'entry 900 2026-12-15 09:41 bob quit' 'end' > "$work/scores.txt"
printf '%s\n' 'quorveldan scores 1' 'entries 2' 'entry 2300 2026-12-16 14:02 alice' 'start 0 0' \
    '30 .' '100 U' '12 .' '613 AU' '15 .' '40 AU' 'end' 'entry 900 2026-12-15 09:41 bob' 'end' \
    > "$work/scores-1.txt"
runFuzzer score_fuzz $((64 * 1024)) scores "$work/scores.txt" "$work/scores-1.txt"
exit $found
