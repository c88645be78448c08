#!/usr/bin/env bash
# How a run ends when it cannot go on: no display at all (the library starts
# without one, so help still works and a start stops at the keyboard), a
# display that is named but does not open, and a log file that cannot be
# created.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
new_run_dir
unset DISPLAY

run_game
[ "$STATUS" = 1 ] || fail "no display: exit code $STATUS, expected 1"
log_order "Info----> Initialising Allegro." \
          "Info----> Loading configuration file." \
          "Info----> Initialising keyboard." \
          "Fatal---> Assertion failed: !install_keyboard() (src/main:312). Initialising keyboard." \
          "Info----> Log closed at "
grep -qF "Error: Assertion failed: !install_keyboard() (src/main:312). Initialising keyboard." "$RUN/stderr" \
    || fail "no display: no error box text"
[ -f "$RUN/tarnix.cfg" ] || fail "no display: the settings file was not written at exit"
grep -qF "Unable to open display" "$RUN/tarnix.log" && fail "no display: a display was named in the log"

# A named display that does not answer: the log names it and what the library
# said, before going on as without one.
rm -f "$RUN/tarnix.log" "$RUN/tarnix.cfg"
export DISPLAY=":987"
run_game
unset DISPLAY
[ "$STATUS" = 1 ] || fail "display :987: exit code $STATUS, expected 1"
log_order "Info----> Initialising Allegro." \
          "Warning-> Unable to open display :987: " \
          "Warning-> No display available. Going on without one." \
          "Fatal---> Assertion failed: !install_keyboard() (src/main:312). Initialising keyboard."

rm -f "$RUN/tarnix.log" "$RUN/tarnix.cfg"
run_game --help
[ "$STATUS" = 0 ] || fail "--help without a display: exit code $STATUS, expected 0"
grep -qF "Command-line options:" "$RUN/stderr" || fail "--help without a display: no help text"

# The log cannot be created: exit code 1, the box, and the user's settings
# file left exactly as it was.
rm -f "$RUN/tarnix.log"
mkdir "$RUN/tarnix.log"
printf '[Graphics]\nBPP = 24\n' > "$RUN/tarnix.cfg"
run_game
[ "$STATUS" = 1 ] || fail "no log: exit code $STATUS, expected 1"
grep -qF "Error: Assertion failed: ofs.is_open() (src/LogFile:127). Unable to open log file " "$RUN/stderr" \
    || fail "no log: no error box text"
[ "$(cat "$RUN/tarnix.cfg")" = "$(printf '[Graphics]\nBPP = 24')" ] || fail "no log: tarnix.cfg was changed"
echo "ok"
