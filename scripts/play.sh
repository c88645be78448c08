#!/usr/bin/env bash
# Installs what is missing, builds the game with its media and starts it in a window.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages
build "$TOP/build"
cd "$TOP/build"
exec ./tarnix -w "$@"
