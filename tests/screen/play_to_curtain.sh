#!/usr/bin/env bash
# A real game on the game's own media: start from the main menu, steer,
# pause with P and resume, run into the border wall, watch the curtain close,
# enter a name and find it at the top of the list. Screenshots of the running
# game, the pause and the curtain are kept in $SCREENSHOT_DIR when that is set.
# Argument: the hof_file_tool.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
HOF_TOOL=$1

shots=${SCREENSHOT_DIR:-}
shot() {
    if [ -n "$shots" ]; then
        mkdir -p "$shots"
        screenshot "$shots/$1.png"
    fi
}

new_run_dir
start_game -w
wait_window
wait_log "Opening menu: Main."
wait_keys_reach_menu
# From the middle of the Large arena the snake meets the left wall in about
# two seconds, so the game is paused at once: P, read from the key array, is
# held from before "Play" until the picture stands still.
xdotool keydown p
tap Return                 # "Play"
wait_log "Starting game."
# Still twice over: not a single frame that took long under load.
paused() { screen_still && screen_still; }
wait_until 30 "P pauses the game" paused
# F11, like P, is read from the key array; held from now on, it takes a
# picture of the first frame after the pause.
xdotool keydown F11
xdotool keyup p
shot paused
log_says "Ending game." && fail "the pause ended the game"
screen_still || fail "the game went on during the pause"
log_says "Ending game." && fail "the game went on during the pause"
# Resuming waits for a press and its release; a press the game missed
# leaves it paused, so press again until it runs. Right after the release
# the snake is still far from any wall: an end then is the resume's doing.
resume_seen() {
    local i
    for i in 1 2 3; do
        hold p 0.3
        log_says "Ending game." && fail "resuming ended the game"
        screen_moving && return 0
    done
    return 1
}
wait_until 30 "P resumes the game" resume_seen
wait_until 30 "F11 takes a picture of a running frame" has_shot
xdotool keyup F11
# Toward the top wall (or on into the left one): the only life ends the game.
press_until Up 30 "the snake meets a wall" log_says "Ending game."
shot curtain
log_order "Starting game." "Ending game."

# The points of survival make it a new hiscore: once the curtain has closed
# the name box stands still, offering the name typed last.
wait_stable_screen 30
cp "$RUN/stable.rgb" "$RUN/name-box.rgb"
xdotool key --repeat 20 --delay 30 BackSpace
type_text "Screen"
tap Return
wait_new_screen "$RUN/name-box.rgb" 30     # the hall of fame
cp "$RUN/stable.rgb" "$RUN/hall.rgb"
tap Escape                 # leave it; the new hiscore is saved then
wait_until 20 "the new hiscore is saved" test -s "$RUN/hiscores.dat"
wait_new_screen "$RUN/hall.rgb" 30         # the main menu
tap Escape                 # leave the program from the main menu
wait_exit 20
[ "$STATUS" -eq 0 ] || fail "the program ended with $STATUS"

"$HOF_TOOL" dump "$RUN/hiscores.dat" > "$RUN/hof.txt" || fail "hiscores.dat unreadable"
top=$(grep -A1 -x "list 0 0 1 1 2" "$RUN/hof.txt" | sed -n 2p)
case "$top" in
    *" Screen") ;;
    *) cat "$RUN/hof.txt" >&2; fail "the top row of the Deluxe list is not the name typed: $top" ;;
esac
if [ -n "$shots" ]; then
    convert "$(find "$RUN" -maxdepth 1 -name 'Tarnix*.tga' | sort | head -n 1)" -auto-orient -alpha off "$shots/playing.png"
fi
grep -F "Fatal" "$RUN/tarnix.log" && fail "the log has a fatal line"
exit 0
