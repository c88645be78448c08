#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once as
# built for players, once more with AddressSanitizer and UBSan for the tests
# that need no display. Tests that need a display start their own Xvfb.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages

# A test must never wait on a message box that nobody will click.
export VEMO_NO_MESSAGE_BOX=1

build "$TOP/build"
(cd "$TOP/build" && ctest --output-on-failure -j "$JOBS" --timeout 600)

build "$TOP/build-asan" -DTARNIX_SANITIZE=ON
(cd "$TOP/build-asan" && ctest --output-on-failure -j "$JOBS" -L unit --timeout 600)
