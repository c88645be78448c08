#!/usr/bin/env bash
# The command line and damaged files: the box texts (always on stderr) and
# exit codes of what the merge test leaves out, runs with -b 16, -w and a
# repeated -b, damaged files of the player's own and damaged datafiles.
# Arguments: the hof_file_tool and the e2e_stats_tool.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
HOF_TOOL=$1
STATS_TOOL=$2
new_run_dir
printf '[sound]\nalsa_device = null\n' > "$RUN/allegro.cfg"

HELP="Command-line options:

-h, --help
	Display this message.
-b, --bpp <n>
	Use <n> bits per pixel (<n> must be 15, 16, 24, or 32).
-m, --merge <file1> [file2]
	Merge high-scores files.
-w, --windowed
	Run game in windowed mode."

# case: ARGS | EXIT CODE | BOX TITLE | TEXT ON STDERR
while IFS='|' read -r args code title text; do
    [ -n "$args" ] || continue
    rm -f "$RUN/tarnix.log"
    # shellcheck disable=SC2086
    run_game $args
    [ "$STATUS" = "$code" ] || fail "tarnix $args: exit code $STATUS, expected $code"
    grep -qF -- "Morvane's Tarnix [$title]" "$RUN/stderr" || fail "tarnix $args: no $title box"
    grep -qF -- "$text" "$RUN/stderr" || fail "tarnix $args: the box lacks '$text'"
    # Neither help nor an error gets as far as the devices.
    if grep -qF "Initialising keyboard." "$RUN/tarnix.log"; then fail "tarnix $args: devices installed"; fi
    grep -qF "Fatal--->" "$RUN/tarnix.log" && fail "tarnix $args: a command-line message was logged as fatal"
done <<'CASES'
--help|0|Info|See ReadMe.html for more information.
-h -b 8 --nonsense|0|Info|Command-line options:
-b 16x -h|0|Info|Command-line options:
-b|1|Error|Error: Missing colour depth value.
-b 8 -h|1|Error|Error: Invalid colour depth value.
-b x|1|Error|Error: Invalid colour depth value.
-w -x|1|Error|Error: Invalid option.
-H|1|Error|Error: Invalid option.
--window|1|Error|Error: Invalid option.
-x -h|1|Error|Error: Invalid option.
-m|1|Error|Error: Missing filename.
-m a.dat -w|1|Error|Error: a.dat does not exist.
CASES

run_game --help
[ "$(sed -n '/^Command-line options:/,/Run game in windowed mode./p' "$RUN/stderr")" = "$HELP" ] ||
    fail "the help text is not exactly the game's"
grep -qx "Use -h or --help for help." "$RUN/stderr" && fail "help shows the error hint"

# Merges: a file cut short is refused and neither file is written.
"$HOF_TOOL" write "$RUN/a.dat" 0 5000
"$HOF_TOOL" write "$RUN/b.dat" 1 3000
head -c 60 "$RUN/a.dat" > "$RUN/cut.dat"
cp "$RUN/b.dat" "$RUN/b.before"
cp "$RUN/cut.dat" "$RUN/cut.before"
run_game -m b.dat cut.dat
[ "$STATUS" = 1 ] || fail "merge with a file cut short: exit code $STATUS, expected 1"
grep -qF "Error: " "$RUN/stderr" || fail "merge with a file cut short: no error box"
grep -qF "cut.dat" "$RUN/stderr" || fail "merge with a file cut short: the box does not name the file"
cmp -s "$RUN/b.dat" "$RUN/b.before" || fail "a failed merge changed b.dat"
cmp -s "$RUN/cut.dat" "$RUN/cut.before" || fail "a failed merge changed cut.dat"
run_game -m a.dat b.dat -w
[ "$STATUS" = 0 ] || fail "merge followed by -w: exit code $STATUS"
grep -qF "Hiscores-lists successfully merged." "$RUN/stderr" || fail "merge followed by -w: no success box"

# play_run ARGS... : starts a run, waits for the main menu, leaves with Esc.
play_run() {
    rm -f "$RUN/tarnix.log"
    start_game "$@"
    wait_menu_ready
    leave_from_menu "tarnix $*"
    if grep -qF "Fatal--->" "$RUN/tarnix.log"; then fail "tarnix $*: a fatal line"; fi
}

# -b 16 -w, with the player's own files damaged: the settings file holds
# garbage, stats.dat and hiscores.dat are noise. The run goes on with
# defaults and writes sound files at exit.
rm -f "$RUN/a.dat" "$RUN/b.dat"
printf '\001\002garbage\n[Graphics\nBPP = 99\n[Sound]\nSFX Volume = 9999999999999\n' > "$RUN/tarnix.cfg"
head -c 200 /dev/urandom > "$RUN/stats.dat"
printf 'tarnix.hof\000 damaged' > "$RUN/hiscores.dat"
play_run -b 16 -w
log_has "Colour depth: 16"
log_has "Graphics driver: X11 window"
log_has "stats.dat not found."
log_has "Failed to load hiscores.dat."
"$STATS_TOOL" "$RUN/stats.dat" > /dev/null || fail "stats.dat not rewritten readable"
"$HOF_TOOL" dump "$RUN/hiscores.dat" > /dev/null || fail "hiscores.dat not rewritten readable"
[ "$(grep -c ' = ' "$RUN/tarnix.cfg")" = 24 ] || fail "tarnix.cfg not rewritten with its 24 entries"
vol=$(sed -n 's/^SFX Volume = //p' "$RUN/tarnix.cfg")
[ "$vol" -ge 0 ] && [ "$vol" -le 250 ] || fail "a damaged volume was kept out of range: $vol"

# The last -b wins; -w alone starts at the desktop's depth (32 here).
play_run -b 15 -b 32 -w
log_has "Colour depth: 32"
play_run -w
log_has "Colour depth: 32"
grep -qx "BPP = 32" "$RUN/tarnix.cfg" || fail "-w did not keep the depth that worked"

# Damaged datafiles, overwritten with noise or cut in half: each ends the
# run with its assertion and exit code 1. (The library's loader alone would
# overrun its buffers on a file cut short; the game refuses such a file first.)
while IFS='|' read -r file how text; do
    [ -n "$file" ] || continue
    rm -rf "$RUN/data" "$RUN/tarnix.log"
    cp -r "$TARNIX_RUNTIME_DIR/data" "$RUN/data"
    if [ "$how" = half ]; then
        head -c $(($(stat -c %s "$RUN/data/$file") / 2)) "$TARNIX_RUNTIME_DIR/data/$file" > "$RUN/data/$file"
    else
        head -c 4096 /dev/urandom > "$RUN/data/$file"
    fi
    run_game -w
    [ "$STATUS" = 1 ] || fail "$file $how: exit code $STATUS, expected 1"
    log_has "Fatal---> Assertion failed: $text"
    grep -qF -- "Error: Assertion failed: $text" "$RUN/stderr" || fail "$file $how: no error box text"
    log_has "Log closed at "
done <<'CASES'
sprites.dat|noise|(spritesdat = load_datafile(fixFileName("data/sprites.dat"))) (src/main:638). Loading sprites.dat.
textures.dat|noise|(texturesdat = load_datafile(fixFileName("data/textures.dat"))) (src/main:644). Loading textures.dat.
fonts.dat|noise|(fontdat = load_datafile(fixFileName("data/fonts.dat"))) (src/main:653). Loading fonts.dat.
sfx.dat|noise|(sfxdat = load_datafile(fixFileName("data/sfx.dat"))) (src/main:770). Loading sfx.dat.
sprites.dat|half|(spritesdat = load_datafile(fixFileName("data/sprites.dat"))) (src/main:638). Loading sprites.dat.
sprites2.dat|half|(sprites2dat = load_datafile(fixFileName("data/sprites2.dat"))) (src/main:641). Loading sprites2.dat.
fonts.dat|half|(fontdat = load_datafile(fixFileName("data/fonts.dat"))) (src/main:653). Loading fonts.dat.
sfx.dat|half|(sfxdat = load_datafile(fixFileName("data/sfx.dat"))) (src/main:770). Loading sfx.dat.
CASES
echo "command line: ok"
