# The real program's command line under a display: help, a merge of two
# files, and the ways a merge ends in an error. Argument: the hof_file_tool.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
TOOL=$1

new_run_dir

stderr_has() {
    grep -qF -- "$1" "$RUN/stderr" || fail "stderr lacks: $1"
}
expect_status() {
    [ "$STATUS" -eq "$1" ] || fail "exit code $STATUS, expected $1 (tarnix $2)"
}

run_game -h
expect_status 0 "-h"
stderr_has "Morvane's Tarnix [Info]"
stderr_has "Command-line options:"
stderr_has "-m, --merge <file1> [file2]"
stderr_has "See ReadMe.html for more information."

run_game -b 8
expect_status 1 "-b 8"
stderr_has "Morvane's Tarnix [Error]"
stderr_has "Error: Invalid colour depth value."

# Two files with a list each; after the merge both hold both lists.
"$TOOL" write "$RUN/a.dat" 0 5000
"$TOOL" write "$RUN/b.dat" 1 3000
run_game -m a.dat b.dat
expect_status 0 "-m a.dat b.dat"
stderr_has "Morvane's Tarnix [Info]"
stderr_has "Hiscores-lists successfully merged."
"$TOOL" dump "$RUN/a.dat" > "$RUN/a.txt" || fail "a.dat unreadable after the merge"
"$TOOL" dump "$RUN/b.dat" > "$RUN/b.txt" || fail "b.dat unreadable after the merge"
cmp -s "$RUN/a.txt" "$RUN/b.txt" || fail "the merged files differ"
[ "$(grep -c '^list ' "$RUN/a.txt")" -eq 2 ] || fail "the merged files do not hold both lists"
head -n 1 "$RUN/a.txt" | grep -qx 'list 1 1 1 3 2' || fail "file 2's list does not come first"
grep -qx '5000 0 0 60 01.03.2003 Player 0-0' "$RUN/b.txt" || fail "file 1's best row is not in file 2"
log_has "Saving high-scores lists to a.dat."
log_has "Saving high-scores lists to b.dat."
[ ! -e "$RUN/hiscores.dat" ] || fail "the merge wrote the game's own file"

run_game -m missing.dat b.dat
expect_status 1 "-m missing.dat b.dat"
stderr_has "Morvane's Tarnix [Error]"
stderr_has "Error: missing.dat does not exist."

# A damaged file: neither file is written.
printf 'not a hall of fame' > "$RUN/bad.dat"
cp "$RUN/b.dat" "$RUN/b.before"
run_game -m b.dat bad.dat
expect_status 1 "-m b.dat bad.dat"
stderr_has "Error: Unable to open file bad.dat"
stderr_has "Are you sure it's a hiscores file?"
cmp -s "$RUN/b.dat" "$RUN/b.before" || fail "b.dat changed by a failed merge"
log_has "Failed to load hiscores.dat."

# One name: the game's own file is the second, and here there is none.
run_game -m a.dat
expect_status 1 "-m a.dat"
stderr_has "Error: Unable to open file hiscores.dat"

# With the game's own file beside it, one name merges into that.
"$TOOL" write "$RUN/hiscores.dat" 2 100
run_game -m a.dat
expect_status 0 "-m a.dat (with hiscores.dat)"
"$TOOL" dump "$RUN/hiscores.dat" > "$RUN/own.txt" || fail "hiscores.dat unreadable after the merge"
[ "$(grep -c '^list ' "$RUN/own.txt")" -eq 3 ] || fail "hiscores.dat does not hold the three lists"
rm -f "$RUN/hiscores.dat"

run_game -m 'a.dat#LIST'
expect_status 1 "-m a.dat#LIST"
stderr_has "Error: a.dat#LIST is not a plain file name"

# Spellings of the files and names that look like temporary files: every
# merge ends with both files whole and holding the lists of both, and the
# box says what happened. Each case starts from fresh files:
#   x.dat: the list of mode 0; x.dat.tmp: lists 1 to 4 (a merged file, not a leftover
#   while it is one of the merge's two; a save of x.dat alone takes it for what a
#   killed save left, and removes it);
#   hiscores.dat.tmp: list 5; hiscores.dat: list 6; link.dat -> x.dat.
# case: ARGS | EXIT | FILES THAT MUST HOLD THE LISTS (name:count ...)
FIXTURES="$RUN/fixtures"
mkdir "$FIXTURES"
"$TOOL" write "$FIXTURES/x.dat" 0 5000
"$TOOL" write "$RUN/m1.dat" 1 1000
for mode in 2 3 4; do
    "$TOOL" write "$RUN/m$mode.dat" "$mode" 1000
    run_game -m "m$mode.dat" m1.dat
done
mv "$RUN/m1.dat" "$FIXTURES/x.dat.tmp"
rm -f "$RUN"/m*.dat
# (hiscores.dat first: its save would take a hiscores.dat.tmp already there
# for what a killed save left, and remove it.)
"$TOOL" write "$FIXTURES/hiscores.dat" 6 600
"$TOOL" write "$FIXTURES/hiscores.dat.tmp" 5 500
fresh_files() {
    rm -f "$RUN"/*.dat "$RUN"/*.tmp* "$RUN"/tarnix.log
    cp "$FIXTURES"/* "$RUN/"
    ln -s x.dat "$RUN/link.dat"
}
lists_in() {
    "$TOOL" dump "$RUN/$1" > "$RUN/dump.txt" || fail "$1 does not read as a hall of fame"
    grep -c '^list ' "$RUN/dump.txt" || true
}
while IFS='|' read -r args code holds; do
    [ -n "$args" ] || continue
    fresh_files
    # shellcheck disable=SC2086
    run_game $args
    [ "$STATUS" = "$code" ] || fail "tarnix $args: exit code $STATUS, expected $code"
    [ "$code" != 0 ] || stderr_has "Hiscores-lists successfully merged."
    for pair in $holds; do
        n=$(lists_in "${pair%%:*}")
        [ "$n" = "${pair##*:}" ] || fail "tarnix $args: ${pair%%:*} holds $n lists, expected ${pair##*:}"
    done
    [ -L "$RUN/link.dat" ] || fail "tarnix $args: link.dat is no longer a link"
    ls "$RUN" | grep -E '\.dat\.tmp[0-9]+$' && fail "tarnix $args: a temporary file was left"
    true
done <<'CASES'
-m x.dat x.dat.tmp|0|x.dat:5 x.dat.tmp:5 hiscores.dat:1
-m x.dat.tmp x.dat|0|x.dat:5 x.dat.tmp:5
-m hiscores.dat.tmp|0|hiscores.dat.tmp:2 hiscores.dat:2 x.dat:1
-m hiscores.dat hiscores.dat.tmp|0|hiscores.dat.tmp:2 hiscores.dat:2
-m x.dat ./x.dat|0|x.dat:1
-m ./x.dat x.dat.tmp|0|x.dat:5 x.dat.tmp:5
-m x.dat link.dat|0|x.dat:1 link.dat:1
-m link.dat hiscores.dat|0|x.dat:2 hiscores.dat:2
CASES

# Something other than a regular file is refused before anything is opened:
# a FIFO would hold the open for ever.
fresh_files
mkfifo "$RUN/fifo.dat"
for args in "-m fifo.dat x.dat" "-m x.dat fifo.dat" "-m x.dat ./"; do
    cp "$RUN/x.dat" "$RUN/x.before"
    # shellcheck disable=SC2086
    run_game $args
    [ "$STATUS" = 1 ] || fail "tarnix $args: exit code $STATUS, expected 1"
    stderr_has "Morvane's Tarnix [Error]"
    stderr_has "is not a regular file."
    cmp -s "$RUN/x.dat" "$RUN/x.before" || fail "tarnix $args changed x.dat"
    [ -p "$RUN/fifo.dat" ] || fail "tarnix $args: the FIFO is gone"
done
rm -f "$RUN/hiscores.dat"
mkfifo "$RUN/hiscores.dat"
run_game -m x.dat
[ "$STATUS" = 1 ] || fail "tarnix -m x.dat with a FIFO named hiscores.dat: exit code $STATUS, expected 1"
stderr_has "Error: hiscores.dat is not a regular file."
rm -f "$RUN/hiscores.dat" "$RUN/fifo.dat"

# A full disk: the library reports every write as done, yet neither file may
# change and the box must say so. Where no tmpfs may be mounted this case is
# skipped.
DISK="$RUN/disk"
mkdir "$DISK"
if mount -t tmpfs -o size=64k tmpfs "$DISK" 2>/dev/null; then
    trap 'umount "$DISK" 2>/dev/null || true; _cleanup' EXIT
    "$TOOL" write "$DISK/a.dat" 0 5000
    "$TOOL" write "$DISK/b.dat" 1 3000
    cp "$DISK/a.dat" "$RUN/a.before"
    cp "$DISK/b.dat" "$RUN/b.before"
    head -c 1M /dev/zero > "$DISK/filler" 2>/dev/null || true
    run_game -m "$DISK/a.dat" "$DISK/b.dat"
    [ "$STATUS" = 1 ] || fail "merge on a full disk: exit code $STATUS, expected 1"
    stderr_has "Morvane's Tarnix [Error]"
    stderr_has "Neither file was changed."
    cmp -s "$DISK/a.dat" "$RUN/a.before" || fail "a merge on a full disk changed a.dat"
    cmp -s "$DISK/b.dat" "$RUN/b.before" || fail "a merge on a full disk changed b.dat"
    log_has "; the old file is kept."
    umount "$DISK"
else
    echo "merge on a full disk: skipped, no tmpfs may be mounted here"
fi

# /dev/full linked where the old temporary file used to be: never written
# through; the link is a leftover name and goes, /dev/full stays.
"$TOOL" write "$RUN/a.dat" 0 5000
"$TOOL" write "$RUN/b.dat" 1 3000
ln -s /dev/full "$RUN/a.dat.tmp"
run_game -m a.dat b.dat
[ "$STATUS" = 0 ] || fail "merge beside a link to /dev/full: exit code $STATUS"
[ "$(lists_in a.dat)" = 2 ] || fail "a.dat does not hold both lists after a merge beside /dev/full"
[ -L "$RUN/a.dat.tmp" ] && fail "the leftover link a.dat.tmp was not removed"
[ -c /dev/full ] || fail "/dev/full is no longer a device"

# The second file cannot be replaced after the first was: a user who is not
# root, in a sticky folder, may not rename over root's file even where he may
# write it. The box must name the file that changed, and the other file keeps
# its bytes. Only root can lay this out, and only where the other user may
# reach the run's folder.
AS_NOBODY=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
STICKY="$RUN/sticky"
[ "$(id -u)" = 0 ] && mkdir "$STICKY" && chmod 755 "$RUN" && chmod 1777 "$STICKY"
if [ "$(id -u)" = 0 ] && "${AS_NOBODY[@]}" test -w "$STICKY"; then
    cp "$RUN/tarnix" "$STICKY/"
    "$TOOL" write "$STICKY/a.dat" 0 5000
    "$TOOL" write "$STICKY/b.dat" 1 3000
    chown nobody:nogroup "$STICKY/a.dat"
    chmod 666 "$STICKY/b.dat"
    cp "$STICKY/b.dat" "$RUN/b.before"
    set +e
    (cd "$STICKY" && timeout 60 "${AS_NOBODY[@]}" ./tarnix -m a.dat b.dat </dev/null \
         >"$RUN/stdout" 2>"$RUN/stderr")
    STATUS=$?
    set -e
    expect_status 1 "-m a.dat b.dat as nobody, b.dat root's in a sticky folder"
    stderr_has "Morvane's Tarnix [Error]"
    stderr_has "Error: Unable to write file b.dat."
    stderr_has "a.dat now holds the merged hiscores-lists; b.dat was not changed."
    cmp -s "$STICKY/b.dat" "$RUN/b.before" || fail "b.dat changed, yet the box says it was not"
    [ "$(lists_in sticky/a.dat)" = 2 ] || fail "a.dat does not hold both lists, yet the box says it does"
    ls "$STICKY" | grep -E '\.tmp[0-9]*$' && fail "a temporary file was left in the sticky folder"
else
    echo "second file not replaceable: skipped, it needs root and a run folder that nobody may reach"
fi

echo "merge end to end: ok"
