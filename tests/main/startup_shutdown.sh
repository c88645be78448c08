#!/usr/bin/env bash
# A new player's first two runs of `tarnix -w` from the build: the whole
# start-up and shut-down in order, exit code 0, and the settings and
# statistics files beside the executable, which the second run reads back
# and writes again unchanged.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
STATS_TOOL=${1:?usage: startup_shutdown.sh STATS_TOOL}
new_run_dir
# No sound card here: the library's ALSA driver on ALSA's null device gives
# the run a real digital driver (the library reads allegro.cfg beside the
# program).
printf '[sound]\nalsa_device = null\n' > "$RUN/allegro.cfg"

# run_to_end: starts the game, leaves the main menu with Esc once it is
# there (the menu phase may also end by itself) and waits for the exit.
run_to_end() {
    rm -f "$RUN/tarnix.log"
    start_game -w
    wait_log "Starting menu system." 30
    if kill -0 "$GAME_PID" 2>/dev/null; then
        escape_until_gone
    fi
    wait_exit 30
    [ "$STATUS" = 0 ] || fail "exit code $STATUS, expected 0"
    wait_log "Log closed at " 5
}

run_to_end
log_order \
    "Info----> Morvane's Tarnix log opened at " \
    "Info----> Tarnix version: 1.1.0" \
    "Info----> libvemo version: 2.3.1" \
    "Info----> Operating system: " \
    "Info----> Path to executable: $(cd "$RUN" && pwd -P)/" \
    "Info----> Allegro version: Allegro 4.4" \
    "Info----> Initialising Allegro." \
    "Info----> Loading configuration file." \
    "Warning-> Configuration file not found." \
    "Info----> Initialising keyboard." \
    "Info----> Initialising timer." \
    "Info----> Initialising joystick." \
    "Info----> No joysticks detected." \
    "Info----> Loading statistics." \
    "Warning-> stats.dat not found." \
    "Info----> Initialising sound." \
    "Info----> Reverse stereo signal: 0" \
    "Info----> Reserving voices." \
    "Info----> Installing digital sound and MIDI drivers." \
    "Info----> Sound driver: ALSA" \
    "Info----> Loading sound effects." \
    "Info----> Setting sound volumes. (SFX 250, MIDI 250.)" \
    "Info----> Initialising graphics." \
    "Info----> Graphics driver: " \
    "Info----> Colour depth: 32" \
    "Info----> Loading graphics data." \
    "Info----> Loading fonts." \
    "Info----> Initialising game." \
    "Info----> Initialising high-scores lists." \
    "Info----> Starting menu system." \
    "Info----> Preparing to exit program." \
    "Info----> Saving high-scores lists to hiscores.dat." \
    "Info----> Saving statistics." \
    "Info----> Cleanup graphics." \
    "Info----> Cleanup sound." \
    "Info----> Log closed at "
if grep -q "MIDI driver: " "$RUN/tarnix.log"; then
    log_order "Info----> MIDI driver: " "Info----> Retrieving MIDI filenames." \
        "Info----> Setting sound volumes."
fi
if grep -qF -- "Fatal--->" "$RUN/tarnix.log"; then fail "a fatal line in a normal run"; fi
[ "$(tail -n 1 "$RUN/tarnix.log" | grep -c 'Log closed at ')" = 1 ] || fail "the log does not end with its closing line"

[ -f "$RUN/tarnix.cfg" ] || fail "no tarnix.cfg beside the executable"
[ -f "$RUN/stats.dat" ] || fail "no stats.dat beside the executable"
[ -f "$RUN/hiscores.dat" ] || fail "no hiscores.dat beside the executable"
grep -qx "BPP = 32" "$RUN/tarnix.cfg" || fail "tarnix.cfg does not hold the depth that worked (32)"
[ "$(grep -c ' = ' "$RUN/tarnix.cfg")" = 24 ] || fail "tarnix.cfg does not hold 24 entries"
cp "$RUN/tarnix.cfg" "$RUN/first.cfg"
cp "$RUN/stats.dat" "$RUN/first.dat"

run_to_end
grep -qF "Configuration file not found." "$RUN/tarnix.log" && fail "the second run did not read tarnix.cfg"
grep -qF "stats.dat not found." "$RUN/tarnix.log" && fail "the second run did not read stats.dat"
cmp -s "$RUN/tarnix.cfg" "$RUN/first.cfg" || fail "tarnix.cfg changed between two runs without changes"
# The library's packer need not give the same bytes twice for the same
# record, so the records are compared as the game reads them.
[ "$("$STATS_TOOL" "$RUN/stats.dat")" = "$("$STATS_TOOL" "$RUN/first.dat")" ] ||
    fail "stats.dat changed between two runs without a game"
echo "ok"
