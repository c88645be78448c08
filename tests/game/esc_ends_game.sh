#!/usr/bin/env bash
# A game ended with Esc: with the screenshot setting at "always" it still
# takes no automatic screenshot and shows no curtain, and the game returns to
# the menus. Its list is full of far higher scores: a game below a full list
# opens the hall of fame without saving it, though the player has the lists
# saved after each new hiscore. Then a game lost against the wall does take
# the screenshot. Argument: the hof_file_tool.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
HOF_TOOL=$1

new_run_dir
printf '[Miscellaneous]\nScreenshot = 3\n[Highscores]\nSave = 1\n' > "$RUN/tarnix.cfg"
# Deluxe, Large arena, borders off, 1 life, Normal: the first game's list.
"$HOF_TOOL" write "$RUN/hiscores.dat" 0 100000 0 0 1 2
cp "$RUN/hiscores.dat" "$RUN/hiscores.before"
start_game -w
wait_window
wait_log "Opening menu: Main."
wait_stable_screen
remember_menu_title
wait_keys_reach_menu

# mark_game_start: any picture newer than the mark comes from the game (the
# menu wrote every earlier one before it took Return).
mark_game_start() { touch "$RUN/game-started"; }
game_shot() { [ -n "$(find "$RUN" -maxdepth 1 -name 'Tarnix*.tga' -newer "$RUN/game-started")" ]; }

# The first game without borders, so that only Esc can end it, however late
# a loaded machine delivers the key. Esc is read from the key array.
tap Down Down Down Right Up Up Up                 # "Borders": off
wait_stable_screen
tap Return                 # "Play"
wait_log "Starting game."
mark_game_start
wait_score_change 30       # points, though far too few for the list
press_until Escape 30 "Esc ends the game" log_says "Ending game."
wait_stable_screen 30      # what follows the game, after any screenshot and curtain
game_shot && fail "a game ended by Esc took the game-over screenshot"
kill -0 "$GAME_PID" || fail "the program ended with the game"
back_to_main_menu Esc      # the hall of fame
[ "$(log_count "Saving high-scores lists")" = 0 ] || fail "a game below a full list saved the hall of fame"
cmp -s "$RUN/hiscores.dat" "$RUN/hiscores.before" || fail "a game below a full list changed hiscores.dat"

# The second game: borders on again, straight into the left one, the only
# life lost.
tap Down Down Down Left Up Up Up                  # "Borders": on
wait_stable_screen
tap Return
wait_log_count "Starting game." 2 15
mark_game_start
wait_log_count "Ending game." 2 30
# From the middle to the left border takes the snake seconds; an end at once
# (a key left over from the first game, say) comes within a few frames.
ms_at() { grep -F -- "$1" "$RUN/tarnix.log" | sed -n "${2}p" | cut -c1-12 |
          awk -F: '{ printf "%d", ($1 * 3600 + $2 * 60 + $3) * 1000 }'; }
played=$(( $(ms_at "Ending game." 2) - $(ms_at "Starting game." 2) ))
[ "$played" -ge 1000 ] || fail "the second game ended at once (after $played ms)"
wait_until 30 "a lost game takes the screenshot with the setting at always" game_shot
grep -F "Fatal" "$RUN/tarnix.log" && fail "the log has a fatal line"
kill "$GAME_PID" 2>/dev/null || true
exit 0
