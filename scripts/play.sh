#!/usr/bin/env bash
# Installs what the game lacks, builds the game with its tools and media (no
# tests) and starts it in a window.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages game
build "$TOP/build" -DTARNIX_TESTS=OFF
cd "$TOP/build"
exec ./tarnix -w "$@"
