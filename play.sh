#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it full screen. Escape quits.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
quorveldan_install "${quorveldan_packages[@]}"
quorveldan_build "$quorveldan_root/build" -DQUORVELDAN_TESTS=OFF -DQUORVELDAN_BENCH=OFF
exec "$quorveldan_root/build/quorveldan"
