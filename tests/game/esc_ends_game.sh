#!/usr/bin/env bash
# A game ended with Esc: with the screenshot setting at "always" it still
# takes no automatic screenshot and shows no curtain, and the game returns to
# the menus. Then a game lost against the wall does take the screenshot.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"

new_run_dir
printf '[Miscellaneous]\nScreenshot = 3\n' > "$RUN/tarnix.cfg"
start_game -w
wait_window
wait_log "Starting menu system."
sleep 0.5
tap Return                 # "Play"
wait_log "Starting game."
tap Escape                 # before the first survival point: no hiscore
wait_log "Ending game." 10
sleep 1
[ -f "$RUN/Tarnix001.tga" ] && fail "a game ended by Esc took the game-over screenshot"
kill -0 "$GAME_PID" || fail "the game ended with the game"
sleep 1.5
tap Escape                 # leave the hall of fame
sleep 1.5

# The second game: straight into the left border, the only life lost.
tap Return
wait_log "Starting game." 10
sleep 0.3
grep -c "Ending game." "$RUN/tarnix.log" | grep -qx 1 || fail "the second game ended at once"
for _ in $(seq 1 30); do
    [ "$(grep -c "Ending game." "$RUN/tarnix.log")" -ge 2 ] && break
    sleep 0.5
done
[ "$(grep -c "Ending game." "$RUN/tarnix.log")" -ge 2 ] || fail "the second game did not end"
sleep 1
[ -f "$RUN/Tarnix001.tga" ] || fail "a lost game took no screenshot with the setting at always"
grep -F "Fatal" "$RUN/tarnix.log" && fail "the log has a fatal line"
kill "$GAME_PID" 2>/dev/null || true
exit 0
