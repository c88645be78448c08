#!/usr/bin/env bash
# The options and controls menus changed through the window, saved in
# tarnix.cfg at exit, read back by the next run (which then writes the same
# file again), and "Use Defaults" bringing every setting back.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
new_run_dir
printf '[sound]\nalsa_device = null\n' > "$RUN/allegro.cfg"
cfg_value() { sed -n "s/^$1 = \(.*\)$/\1/p" "$RUN/tarnix.cfg" | head -n 1; }
expect_cfg() {
    [ "$(cfg_value "$1")" = "$2" ] || fail "tarnix.cfg: '$1' is '$(cfg_value "$1")', expected '$2' ($3)"
}

quit_from_main() {
    tap Escape
    wait_exit 30
    [ "$STATUS" = 0 ] || fail "exit code $STATUS, expected 0"
}

# First run: a fresh settings file is written with the defaults, and the
# digital driver is there (so "Sound Volume:" can be chosen).
start_to_menu
log_has "Sound driver: ALSA"
tap Down Down Down Down Down Down Down Return       # "Options"
wait_log "Opening menu: Options." 20
# Without a joystick "Steering:" is selected; Down is "Sound Volume:".
tap Right                 # Steering: Relative
tap Down Left             # Sound Volume: 250 -> 225
tap Up Up                 # back over the disabled "Controller:" to the last item
tap Up Up Up              # "VSync:"
tap Right                 # VSync: On
tap Up Up Right           # "Background Texture:": Random -> Green
tap Up Right              # "Take Game Over Screenshot:": Never -> When In 1st Place
tap Up Left               # "Date Format:": Month.Day.Year -> Day.Month.Year
tap Up Left               # "Save Hall of Fame:": After Each New Hiscore -> At Program Exit
tap Up Right              # "Reverse Stereo:": Off -> On
tap Down Down Down Down Down Down Down Return   # "Set Control Keys"
wait_log "Opening menu: Controls." 20
# A control key is read from the key array and taken once let go; the item
# shows it then.
wait_stable_screen
cp "$RUN/stable.rgb" "$RUN/controls.rgb"
tap Return                # "Move/Turn Left:" waits for a key
wait_new_screen "$RUN/controls.rgb"
cp "$RUN/stable.rgb" "$RUN/waiting.rgb"
hold_until j "j taken for Move/Turn Left" screen_differs "$RUN/waiting.rgb"
wait_stable_screen
cp "$RUN/stable.rgb" "$RUN/controls.rgb"
tap Down Down Down Down Down Down Down Down Down Down Return   # "Buy Life:"
wait_new_screen "$RUN/controls.rgb"
cp "$RUN/stable.rgb" "$RUN/waiting.rgb"
hold_until b "b taken for Buy Life" screen_differs "$RUN/waiting.rgb"
wait_stable_screen
tap Escape                # back to the options, "Set Control Keys" selected
wait_log_count "Opening menu: Options." 2 20
tap Escape                # back to the main menu: the sound is set up again
wait_log_count "Opening menu: Main." 2 20
wait_log "Reverse stereo signal: 1" 20
quit_from_main

expect_cfg Steering 1 "Steering"
expect_cfg "SFX Volume" 225 "Sound Volume"
expect_cfg VSync 1 "VSync"
expect_cfg "Background Texture" 0 "Background Texture"
expect_cfg Screenshot 1 "Take Game Over Screenshot"
expect_cfg "Date Format" 0 "Date Format"
expect_cfg Save 0 "Save Hall of Fame"
expect_cfg "Reverse Stereo Signal" 1 "Reverse Stereo"
expect_cfg Left 10 "Move/Turn Left bound to J"
expect_cfg "Buy Life" 2 "Buy Life bound to B"
expect_cfg Right 83 "an unchanged key"
expect_cfg "MIDI Volume" 250 "an unchanged volume"
cp "$RUN/tarnix.cfg" "$RUN/changed.cfg"

# Second run: the settings are read back (the stereo reversal reaches the
# sound set-up) and written again unchanged.
start_to_menu
grep -qF "Configuration file not found." "$RUN/tarnix.log" && fail "the second run did not find tarnix.cfg"
log_has "Reverse stereo signal: 1"
log_has "Setting sound volumes. (SFX 225, MIDI 250.)"
quit_from_main
cmp -s "$RUN/tarnix.cfg" "$RUN/changed.cfg" || { diff "$RUN/changed.cfg" "$RUN/tarnix.cfg" >&2; fail "the second run changed tarnix.cfg"; }

# Third run: "Use Defaults" puts back every setting, keys and depth included.
start_to_menu
tap Down Down Down Down Down Down Down Return       # "Options"
wait_log "Opening menu: Options." 20
wait_stable_screen
cp "$RUN/stable.rgb" "$RUN/options.rgb"
tap Up Up Return                                    # "Use Defaults"
wait_new_screen "$RUN/options.rgb"
tap Escape
wait_log_count "Opening menu: Main." 2 30
quit_from_main
expect_cfg Steering 0 "defaults"
expect_cfg "SFX Volume" 250 "defaults"
expect_cfg VSync 0 "defaults"
expect_cfg "Background Texture" -1 "defaults"
expect_cfg Screenshot 0 "defaults"
expect_cfg "Date Format" 1 "defaults"
expect_cfg Save 1 "defaults"
expect_cfg "Reverse Stereo Signal" 0 "defaults"
expect_cfg Left 82 "defaults"
expect_cfg "Buy Life" 67 "defaults"
expect_cfg BPP 16 "defaults"
log_has "Colour depth: 16"
echo "options kept: ok"
