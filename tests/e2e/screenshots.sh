#!/usr/bin/env bash
# F11 in the main menu writes Tarnix001.tga, and then the next free number:
# a file already there is skipped, and a deleted lower number is not taken
# again. F11 in the options menu and in play go on with the next numbers.
# Every file is a 640 x 480 picture of the screen.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
new_run_dir
start_game -w
wait_window
wait_log "Opening menu: Main." 30
wait_stable_screen

# The first F11 that reaches the menu (the first keys may be lost while the
# window is mapped) writes Tarnix001.tga.
for _ in $(seq 1 20); do
    xdotool mousemove --window "$WIN" 20 20 2>/dev/null || true
    probe_key_loop 2 && break
done
[ -f "$RUN/Tarnix001.tga" ] || fail "F11 in the main menu did not write Tarnix001.tga"
[ "$(shot_count)" = 1 ] || fail "one F11 wrote $(shot_count) files"

# Tarnix002.tga exists already: the next one is Tarnix003.tga.
printf 'not mine' > "$RUN/Tarnix002.tga"
probe_key_loop 5 || fail "the second F11 wrote nothing"
[ -f "$RUN/Tarnix003.tga" ] || fail "the second F11 did not skip to Tarnix003.tga"
[ "$(cat "$RUN/Tarnix002.tga")" = "not mine" ] || fail "an existing file was overwritten"

# A deleted lower number is not used again in the same run.
rm "$RUN/Tarnix001.tga"
tap Down Down Down Down Down Down Down Return       # "Options"
wait_log "Opening menu: Options." 20
wait_stable_screen
probe_key_loop 5 || fail "F11 in the options menu wrote nothing"
[ -f "$RUN/Tarnix004.tga" ] || fail "F11 in the options menu did not write Tarnix004.tga"
[ ! -e "$RUN/Tarnix001.tga" ] || fail "a deleted number was used again"
tap Escape
wait_log_count "Opening menu: Main." 2 20

# In play F11 is read from the key array: a press writes at least one file,
# numbered on from the menus'.
tap Up Up Up Up Up Up Up Return                     # "Play"
# Held from before the game's first frame, as the snake meets the left wall
# in about two seconds and a loaded machine may take longer to press a key.
# The menu took Return before the press, so it writes no picture of it.
xdotool keydown F11
wait_log "Starting game." 20
wait_until 30 "F11 in play writes Tarnix005.tga" test -f "$RUN/Tarnix005.tga"
xdotool keyup F11
wait_shots_settle
[ ! -e "$RUN/Tarnix001.tga" ] || fail "a deleted number was used again in play"

for f in "$RUN"/Tarnix00[345].tga; do
    size=$(identify -format '%wx%h' "$f" 2>/dev/null) || fail "$(basename "$f") is no picture"
    [ "$size" = 640x480 ] || fail "$(basename "$f") is $size, not 640x480"
done
# The menu's picture shows the title words, not a black screen.
mean=$(convert "$RUN/Tarnix003.tga" -auto-orient -alpha off -format '%[fx:int(mean*1000)]' info:)
[ "$mean" -gt 20 ] || fail "the menu's screenshot is black"
kill "$GAME_PID" 2>/dev/null || true
echo "screenshots: ok"
