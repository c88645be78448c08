#!/usr/bin/env bash
# A game ended with Esc: with the screenshot setting at "always" it still
# takes no automatic screenshot and shows no curtain, and the game returns to
# the menus. Then a game lost against the wall does take the screenshot.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"

new_run_dir
printf '[Miscellaneous]\nScreenshot = 3\n' > "$RUN/tarnix.cfg"
start_game -w
wait_window
wait_log "Opening menu: Main."
wait_keys_reach_menu
tap Return                 # "Play"
wait_log "Starting game."
# Before the first survival point: no hiscore. Esc is read from the key array.
press_until Escape 15 "Esc ends the game" log_says "Ending game."
wait_stable_screen 30      # the hall of fame, after any screenshot and curtain
has_shot && fail "a game ended by Esc took the game-over screenshot"
kill -0 "$GAME_PID" || fail "the game ended with the game"
cp "$RUN/stable.rgb" "$RUN/hall.rgb"
tap Escape                 # leave the hall of fame
wait_new_screen "$RUN/hall.rgb" 30

# The second game: straight into the left border, the only life lost.
tap Return
wait_log_count "Starting game." 2 15
wait_log_count "Ending game." 2 30
# From the middle to the left border takes the snake seconds; an end at once
# (a key left over from the first game, say) comes within a few frames.
ms_at() { grep -F -- "$1" "$RUN/tarnix.log" | sed -n "${2}p" | cut -c1-12 |
               awk -F: '{ printf "%d", ($1 * 3600 + $2 * 60 + $3) * 1000 }'; }
played=$(( $(ms_at "Ending game." 2) - $(ms_at "Starting game." 2) ))
[ "$played" -ge 1000 ] || fail "the second game ended at once (after $played ms)"
wait_until 15 "a lost game takes the screenshot with the setting at always" has_shot
grep -F "Fatal" "$RUN/tarnix.log" && fail "the log has a fatal line"
kill "$GAME_PID" 2>/dev/null || true
exit 0
