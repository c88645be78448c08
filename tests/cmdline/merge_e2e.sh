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

echo "merge end to end: ok"
