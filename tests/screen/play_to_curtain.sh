#!/usr/bin/env bash
# A real game on the game's own media: start from the main menu, steer,
# pause with P and resume, run into the border wall, watch the curtain close.
# Screenshots of the running game, the pause and the curtain are kept in
# $SCREENSHOT_DIR when that is set.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"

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
wait_log "Starting menu system."
sleep 0.5
tap Return                 # "Play"
wait_log "Starting game."
sleep 0.3
tap F11                    # the game's own picture of a running frame
sleep 0.3

tap p
sleep 0.4
shot paused
kill -0 "$GAME_PID" || fail "the game ended in the pause"
grep -qF "Ending game." "$RUN/tarnix.log" && fail "the pause ended the game"
sleep 1
grep -qF "Ending game." "$RUN/tarnix.log" && fail "the game went on during the pause"
tap p                      # resume
sleep 0.2
grep -qF "Ending game." "$RUN/tarnix.log" && fail "resuming ended the game"
tap Up                     # steer toward the top wall

# On the Large arena with borders the snake meets the wall within a few
# seconds and its only life ends the game.
wait_log "Ending game." 15
sleep 0.3
shot curtain
if [ -n "$shots" ] && [ -f "$RUN/Tarnix001.tga" ]; then
    convert "$RUN/Tarnix001.tga" -auto-orient -alpha off "$shots/playing.png"
fi
[ -f "$RUN/Tarnix001.tga" ] || fail "F11 took no screenshot"
kill -0 "$GAME_PID" || fail "the game ended after the curtain"
log_order "Starting game." "Ending game."

# The points of survival make it a new hiscore: name entry, then the hall.
sleep 1.5
type_text "Screen"
tap Return
sleep 1.5
tap Escape                 # leave the hall of fame
sleep 1.5
tap Escape                 # leave the program from the main menu
wait_exit 20 || true
if kill -0 "$GAME_PID" 2>/dev/null; then
    kill "$GAME_PID"
fi
grep -F "Fatal" "$RUN/tarnix.log" && fail "the log has a fatal line"
exit 0
