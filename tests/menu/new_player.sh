#!/usr/bin/env bash
# A new player's first two runs, driven through the real window: change a
# setting, play a game to its end, enter a name, see it in the hall of fame,
# leave with Esc; then start again and find the name and the setting kept.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"

SHOTS=$(mktemp -d -t tarnix-menu-shots.XXXXXX)
trap 'rm -rf "$SHOTS"; _cleanup' EXIT

shot() { import -window "$WIN" "$SHOTS/$1.png"; }
# name_area SHOT: the name column of the list's top row
name_area() { convert "$SHOTS/$1.png" -crop 236x16+384+128 +repage "$SHOTS/$1-name.png"; }
differing_pixels() { compare -metric AE "$SHOTS/$1-name.png" "$SHOTS/$2-name.png" null: 2>&1 || true; }
# wait_name_box: the curtain leaves the arena black; the name box then shows
# the background texture again inside its frame.
wait_name_box() {
    local i pixel
    sleep 1.5
    for i in $(seq 1 50); do
        pixel=$(import -window "$WIN" -crop 1x1+100+300 +repage txt:- 2>/dev/null | tail -n 1)
        case "$pixel" in
            *"#000000"*|"") sleep 0.2 ;;
            *) sleep 0.3; return 0 ;;
        esac
    done
    fail "the name box did not show"
}
cfg_value() { sed -n "s/^$1 = \([^ ]*\).*/\1/p" "$RUN/tarnix.cfg" | head -n 1; }

new_run_dir
start_game -w
wait_window
wait_log "Opening menu: Main."
sleep 1.5   # the menu fades in

# The hall of fame of settings never played: no list yet.
tap Down Down Down Down Down Down Return       # "Hall of Fame"
sleep 1.5
shot empty
tap Escape
sleep 1.5

# Options: "Steering:" (the first item without a joystick) to Relative.
tap Down Return                                # "Options"
wait_log "Opening menu: Options."
sleep 0.3
tap Right
sleep 0.3
shot options
tap Escape
sleep 0.5

# Play: the snake runs into the border and the game ends.
tap Up Up Up Up Up Up Up Return                # from "Options" up to "Play"
wait_log "Starting game." 10
wait_log "Ending game." 30
wait_name_box
type_text "Tester"
tap Return
sleep 1
shot after-game
tap Escape                                      # leave the hall of fame
sleep 1.5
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
sleep 1.5
tap Down Down Down Down Down Down Return       # "Hall of Fame"
sleep 1.5
shot second
tap Escape
sleep 1.5
tap Down Return                                # "Options"
sleep 0.5
shot options-again
tap Escape
sleep 0.5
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
