#!/usr/bin/env bash
# Each datafile missing in turn, and each a FIFO in turn (whose open would
# wait for a writer for ever): the run ends with exit code 1, its assertion
# as the fatal line of the log and "Error: " + that text in the error box,
# and the settings file is still written at exit.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
new_run_dir
rm "$RUN/data"
# A digital driver on ALSA's null device, so that sfx.dat is loaded too.
printf '[sound]\nalsa_device = null\n' > "$RUN/allegro.cfg"

# check HOW FILE TEXT: HOW is "missing" or "fifo"
check() {
    local how=$1 file=$2 text=$3
    rm -rf "$RUN/data" "$RUN/tarnix.log" "$RUN/tarnix.cfg"
    cp -r "$TARNIX_RUNTIME_DIR/data" "$RUN/data"
    rm "$RUN/data/$file"
    [ "$how" = missing ] || mkfifo "$RUN/data/$file"
    run_game -w
    [ "$STATUS" = 1 ] || fail "$file $how: exit code $STATUS, expected 1"
    log_has "Fatal---> Assertion failed: $text"
    grep -qF -- "Error: Assertion failed: $text" "$RUN/stderr" || fail "$file $how: no error box text"
    [ "$(grep -c 'Fatal--->' "$RUN/tarnix.log")" = 1 ] || fail "$file $how: the failure was logged twice"
    log_has "Log closed at "
    [ -f "$RUN/tarnix.cfg" ] || fail "$file $how: no settings file written at exit"
}

for how in missing fifo; do
    check $how sprites.dat '(spritesdat = load_datafile(fixFileName("data/sprites.dat"))) (src/main:638). Loading sprites.dat.'
    check $how sprites2.dat '(sprites2dat = load_datafile(fixFileName("data/sprites2.dat"))) (src/main:641). Loading sprites2.dat.'
    check $how textures.dat '(texturesdat = load_datafile(fixFileName("data/textures.dat"))) (src/main:644). Loading textures.dat.'
    check $how fonts.dat '(fontdat = load_datafile(fixFileName("data/fonts.dat"))) (src/main:653). Loading fonts.dat.'
    check $how sfx.dat '(sfxdat = load_datafile(fixFileName("data/sfx.dat"))) (src/main:770). Loading sfx.dat.'
done
echo "ok"
