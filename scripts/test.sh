#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once as
# built for players, once more with AddressSanitizer and UBSan for the tests
# that need no display. Tests that need a display start their own Xvfb.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages

# A test must never wait on a message box that nobody will click.
export VEMO_NO_MESSAGE_BOX=1

PASSED=0
FAILED=0
# run_ctest DIR [ctest options...]: runs the tests and adds up the counts.
run_ctest() {
    local dir=$1 out total failed rc=0; shift
    out=$(mktemp)
    (cd "$dir" && ctest --output-on-failure -j "$JOBS" --timeout 600 "$@") 2>&1 | tee "$out" || rc=$?
    total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$out" | tail -n 1)
    failed=$(sed -n 's/.*, \([0-9]*\) tests failed out of .*/\1/p' "$out" | tail -n 1)
    rm -f "$out"
    PASSED=$((PASSED + ${total:-0} - ${failed:-0}))
    FAILED=$((FAILED + ${failed:-0}))
    return $rc
}

status=0
build "$TOP/build"
run_ctest "$TOP/build" || status=1

build "$TOP/build-asan" -DTARNIX_SANITIZE=ON
run_ctest "$TOP/build-asan" -L unit || status=1

# The readers of outside input, searched by libFuzzer for a short while.
CC=clang CXX=clang++ build "$TOP/build-fuzz" -DTARNIX_FUZZ=ON
run_ctest "$TOP/build-fuzz" || status=1

echo
echo "all: $PASSED passed, $FAILED failed"
exit $status
