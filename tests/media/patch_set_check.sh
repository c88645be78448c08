#!/usr/bin/env bash
# The patch set's build step refuses a patch folder that leaves a part of a
# tune without a patch, and names what is missing. Each case is freepats
# with some patches taken away; the tunes are the build's own.
# Arguments: the maker script, the freepats folder and the tunes.
set -euo pipefail
MAKER=$1 PATCHES=$2
shift 2
TUNES=("$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/patch-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

# check NAME EXPECTED_TEXT EXCLUDE_PATTERN: freepats without the patches
# whose path matches the pattern must fail, saying EXPECTED_TEXT.
check() {
    local name=$1 expected=$2 exclude=$3 dir=$work/$1 rc=0 f kind kept
    for kind in Tone_000 Drum_000; do
        mkdir -p "$dir/$kind"
        kept=()
        for f in "$PATCHES/$kind"/*.pat; do
            [[ $kind/${f##*/} =~ $exclude ]] || kept+=("$f")
        done
        [ ${#kept[@]} = 0 ] || ln -s -t "$dir/$kind" "${kept[@]}"
    done
    bash "$MAKER" "$dir" "$dir/index" "$dir/patches.dat" "${TUNES[@]}" >"$dir/out" 2>&1 || rc=$?
    if [ "$rc" = 0 ]; then
        echo "FAIL $name: the patch set was made"; status=1
    elif ! grep -qF -- "$expected" "$dir/out"; then
        echo "FAIL $name: the failure does not say '$expected':"; cat "$dir/out"; status=1
    elif [ -e "$dir/patches.dat" ]; then
        echo "FAIL $name: a patches.dat was left behind"; status=1
    else
        echo "ok $name"
    fi
}

#     name        what the failure names                          patches taken away
check no-drums    "can't find percussion #37 (Bass Drum 1)"        '^Drum_000/'
check no-basses   "can't find instrument #34 (Electric Bass (finger))" '^Tone_000/03[2-9]_'
check no-kick     "can't find percussion #37 (Bass Drum 1)"        '^Drum_000/036_'
exit $status
