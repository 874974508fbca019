#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests and runs the whole suite.
# Arguments go to CMake as they are (.ci/run passes -DQUORVELDAN_WERROR=ON).
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
quorveldan_install "${quorveldan_packages[@]}" "${quorveldan_test_packages[@]}"
quorveldan_build "$quorveldan_root/build" -DQUORVELDAN_TESTS=ON -DQUORVELDAN_BENCH=ON "$@"
cd "$quorveldan_root/build"
ctest --output-on-failure -j "$(nproc)" --label-exclude soak
