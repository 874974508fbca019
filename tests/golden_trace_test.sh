#!/bin/bash
# The replay of a whole game, compared bit for bit with the trace kept beside its script.
# A change that is meant to change the game's numbers makes the trace again:
#   build/quorveldan-replay < tests/golden/NAME.script > tests/golden/NAME.csv
# Usage: golden_trace_test.sh BUILD_DIR SCRIPT (the trace is SCRIPT with .csv for .script)
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR SCRIPT" >&2
    exit 2
fi
replay=$1/quorveldan-replay
script=$2
expected=${script%.script}.csv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$replay" < "$script" > "$work/trace.csv" 2> "$work/errors.txt"; then
    echo "FAIL: the replay of $script failed: $(cat "$work/errors.txt")" >&2
    exit 1
fi
if ! cmp -s "$expected" "$work/trace.csv"; then
    echo "FAIL: the trace of $script differs from $expected (first lines that differ):" >&2
    diff "$expected" "$work/trace.csv" | head -n 12 >&2
    exit 1
fi
echo "$(($(wc -l < "$expected") - 1)) ticks as kept in $expected"
