#!/usr/bin/env bash
# Installs what the game lacks, builds the game with its tools and media (no
# tests) and starts it in a window.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The game opens a window on an X display. Without one (plain ssh, a text
# console) it would build for minutes and then stop with an error as it sets
# up its keyboard and graphics, so that is said first; it still builds, for a
# display set up later.
if [ -z "${DISPLAY:-}" ]; then
    echo "play.sh: DISPLAY is not set: the game will build, then stop with an error as it sets up" >&2
    echo "play.sh: its keyboard and graphics. Play it in a desktop's terminal or over ssh -X." >&2
fi
install_missing_packages game
build "$TOP/build" -DTARNIX_TESTS=OFF
cd "$TOP/build"
exec ./tarnix -w "$@"
