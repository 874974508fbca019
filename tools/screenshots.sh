#!/usr/bin/env bash
# Makes the README's pictures with the replay program: the title panel, a climb, and the ball
# sinking into the three-star hole.
#   tools/screenshots.sh [BUILD_DIR] [OUT_DIR]     (defaults: build, docs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
out=$(realpath -m "${2:-$root/docs}")
mkdir -p "$out"
printf '5 .\n' | "$build/quorveldan-replay" --shot "5:$out/title.png" > /dev/null
# Roll left, lift: the ball drops into the three-star hole at (320, 145) on tick 304.
printf 'S\n30 .\n60 U\n18 .\n300 AU\n' |
    "$build/quorveldan-replay" --shot "260:$out/climb.png" --shot "310:$out/sinking.png" > /dev/null
echo "wrote $out/title.png $out/climb.png $out/sinking.png"
