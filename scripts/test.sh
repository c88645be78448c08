#!/usr/bin/env bash
# Installs what is missing, builds everything three times and runs the tests
# of each: as built for players, every test; with AddressSanitizer and UBSan,
# the tests that need no display; with clang's libFuzzer, the fuzz targets and
# the check that clang makes the same media. Tests that need a display start
# their own Xvfb.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing_packages game test

# A test must never wait on a message box that nobody will click.
export VEMO_NO_MESSAGE_BOX=1

PASSED=0
FAILED=0
SKIPPED=0
# run_ctest DIR [ctest options...]: runs the tests and adds up the counts. A
# test that did not run is neither passed nor failed: ctest counts a skipped
# one in its total, a disabled one not.
run_ctest() {
    local dir=$1 out total failed skipped disabled rc=0; shift
    out=$(mktemp)
    (cd "$dir" && ctest --output-on-failure -j "$JOBS" --timeout 600 "$@") 2>&1 | tee "$out" || rc=$?
    total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$out" | tail -n 1)
    failed=$(sed -n 's/.*, \([0-9]*\) tests failed out of .*/\1/p' "$out" | tail -n 1)
    skipped=$(sed -n '/^The following tests did not run:/,/^$/p' "$out" | grep -c ' (Skipped)$' || true)
    disabled=$(sed -n '/^The following tests did not run:/,/^$/p' "$out" | grep -c ' (Disabled)$' || true)
    rm -f "$out"
    PASSED=$((PASSED + ${total:-0} - ${failed:-0} - skipped))
    FAILED=$((FAILED + ${failed:-0}))
    SKIPPED=$((SKIPPED + skipped + disabled))
    if [ -z "$total" ]; then
        echo "ctest in $dir gave no summary" >&2
        FAILED=$((FAILED + 1))
        rc=1
    fi
    return $rc
}

status=0
build "$TOP/build" -DTARNIX_TESTS=ON
run_ctest "$TOP/build" || status=1

build "$TOP/build-asan" -DTARNIX_TESTS=ON -DTARNIX_SANITIZE=ON
run_ctest "$TOP/build-asan" -L unit || status=1

# The readers of outside input, searched by libFuzzer for a short while; this
# clang build's media are compared with the gcc build's too.
CC=clang CXX=clang++ build "$TOP/build-fuzz" -DTARNIX_TESTS=ON -DTARNIX_FUZZ=ON \
    -DTARNIX_MEDIA_REFERENCE="$TOP/build"
run_ctest "$TOP/build-fuzz" || status=1

# The code's layout, as .clang-format states it.
if bash "$TOP/scripts/check-format.sh"; then
    PASSED=$((PASSED + 1))
else
    FAILED=$((FAILED + 1))
    status=1
fi

echo
echo "all: $PASSED passed, $FAILED failed, $SKIPPED skipped"
exit $status
