#!/usr/bin/env bash
# A new player's first two runs, driven through the real window: change a
# setting, play a game to its end, enter a name, see it in the hall of fame,
# leave with Esc; then start again and find the name and the setting kept.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"

SHOTS=$(mktemp -d -t tarnix-menu-shots.XXXXXX)
trap 'rm -rf "$SHOTS"; _cleanup' EXIT

# name_area SHOT: the name column of the list's top row
name_area() { convert "$SHOTS/$1.png" -crop 236x16+384+128 +repage "$SHOTS/$1-name.png"; }
differing_pixels() { compare -metric AE "$SHOTS/$1-name.png" "$SHOTS/$2-name.png" null: 2>&1 || true; }
# settled_shot NAME: the settled screen, kept as NAME.png; also $RUN/NAME.rgb
settled_shot() {
    wait_stable_screen 30
    cp "$RUN/stable.rgb" "$RUN/$1.rgb"
    convert -size 640x480 -depth 8 "rgb:$RUN/$1.rgb" "$SHOTS/$1.png"
}
cfg_value() { sed -n "s/^$1 = \([^ ]*\).*/\1/p" "$RUN/tarnix.cfg" | head -n 1; }

new_run_dir
start_game -w
wait_window
wait_log "Opening menu: Main."
wait_keys_reach_menu
settled_shot menu

# The hall of fame of settings never played: no list yet.
tap Down Down Down Down Down Down Return       # "Hall of Fame"
wait_new_screen "$RUN/menu.rgb"
settled_shot empty
tap Escape
wait_new_screen "$RUN/empty.rgb"

# Options: "Steering:" (the first item without a joystick) to Relative.
tap Down Return                                # "Options"
wait_log "Opening menu: Options."
settled_shot options-before
tap Right
wait_new_screen "$RUN/options-before.rgb"
settled_shot options
tap Escape
wait_log_count "Opening menu: Main." 2
wait_new_screen "$RUN/options.rgb"

# Play: the snake runs into the border and the game ends.
tap Up Up Up Up Up Up Up Return                # from "Options" up to "Play"
wait_log "Starting game." 10
wait_log "Ending game." 30
settled_shot name-box                           # once the curtain has closed
type_text "Tester"
tap Return
wait_new_screen "$RUN/name-box.rgb"
settled_shot after-game
tap Escape                                      # leave the hall of fame
wait_new_screen "$RUN/after-game.rgb"
tap Escape                                      # leave the program
wait_exit 20
[ "$STATUS" -eq 0 ] || fail "first run ended with $STATUS"
log_order "Opening menu: Options." "Starting game." "Ending game." "Preparing to exit program."
[ -f "$RUN/hiscores.dat" ] || fail "no hiscores.dat after a new hiscore"
[ "$(cfg_value Steering)" = "1" ] || fail "Steering not saved: $(cfg_value Steering)"
grep -q "^Last Entry Name = Tester" "$RUN/tarnix.cfg" || fail "the name entered is not kept in tarnix.cfg"

# Second run: the name is in the hall of fame, the setting still changed.
mv "$RUN/tarnix.log" "$RUN/first.log"
start_game -w
wait_window
wait_log "Opening menu: Main."
wait_keys_reach_menu
settled_shot menu
tap Down Down Down Down Down Down Return       # "Hall of Fame"
wait_new_screen "$RUN/menu.rgb"
settled_shot second
tap Escape
wait_new_screen "$RUN/second.rgb"
tap Down Return                                # "Options"
wait_log "Opening menu: Options."
settled_shot options-again
tap Escape
wait_log_count "Opening menu: Main." 2
wait_new_screen "$RUN/options-again.rgb"
tap Escape
wait_exit 20
[ "$STATUS" -eq 0 ] || fail "second run ended with $STATUS"
grep -q "Failed to load hiscores.dat" "$RUN/tarnix.log" && fail "the second run could not read hiscores.dat"
[ "$(cfg_value Steering)" = "1" ] || fail "Steering lost in the second run"
grep -q "^Last Entry Name = Tester" "$RUN/tarnix.cfg" || fail "the name was lost in the second run"

# The list's top row now holds a name where the first run showed none, and
# the options show the same setting as before.
name_area empty
name_area second
[ "$(differing_pixels empty second)" -gt 50 ] || fail "no name in the hall of fame's top row"
convert "$SHOTS/options.png" -crop 200x16+320+178 +repage "$SHOTS/o1.png"
convert "$SHOTS/options-again.png" -crop 200x16+320+178 +repage "$SHOTS/o2.png"
[ "$(compare -metric AE "$SHOTS/o1.png" "$SHOTS/o2.png" null: 2>&1 || true)" = "0" ] ||
    fail "the options menu shows another steering value"
if [ -n "${MENU_SHOTS_KEEP:-}" ]; then cp "$SHOTS"/*.png "$MENU_SHOTS_KEEP"/; fi
echo "new player: ok"
