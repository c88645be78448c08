#!/usr/bin/env bash
# The four game modes, each played from the main menu until its last life is
# lost, in one run: "Deluxe" and "Deluxe Cash" into the left border,
# "Basic" with borders off until the snake bites itself (relative steering,
# Left again and again), and "UltraBasic" on its fixed arena. Each game's
# list is found in hiscores.dat under its own settings and the statistics
# count four games. Arguments: the hof_file_tool and the e2e_stats_tool.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
HOF_TOOL=$1
STATS_TOOL=$2

new_run_dir
printf '[sound]\nalsa_device = null\n' > "$RUN/allegro.cfg"
# Relative steering: Left always turns, so tapping it again and again curls
# the snake into itself whatever the speed of the machine.
printf '[Controls]\nSteering = 1\n' > "$RUN/tarnix.cfg"

start_game -w
wait_window
wait_log "Opening menu: Main." 30
wait_stable_screen
remember_menu_title
wait_keys_reach_menu

# play_game N: Enter on "Play" (selected) and wait for the game to start.
play_game() {
    wait_stable_screen        # the settings chosen are drawn: the keys are taken
    tap Return
    wait_log_count "Starting game." "$1" 30
}

# 1. Deluxe, Large, borders on, 1 life, Normal: the defaults.
play_game 1
wait_log_count "Ending game." 1 60
back_to_main_menu Deluxe

# 2. Deluxe Cash.
tap Down Right Up
play_game 2
wait_log_count "Ending game." 2 60
back_to_main_menu Cash

# 3. Basic (arena and lives locked) with borders off: the snake wraps round,
# so only its own body ends the game.
tap Down Right Down Right Up Up
play_game 3
wait_score_change 30      # straight on for the first survival point
# One turn in each cell step curls the 5 segments into a 2 x 2 loop, which
# they cannot fill: the head meets the body. The turns keep to the game's
# own clock (8 ticks of 1/70 s at "Normal") from one start time, so a late
# press does not push the later ones out of their steps.
period=114286                     # microseconds of one cell step
start=$SECONDS
t=$EPOCHREALTIME; next=$((10#${t/./}))
turns=0
while :; do
    # One xdotool and no other process between two turns: the loop must be
    # quicker than a cell step.
    xdotool keydown Left sleep 0.04 keyup Left
    turns=$((turns + 1))
    if [ $((turns % 8)) = 0 ]; then
        [ "$(log_count "Ending game.")" -lt 3 ] || break
        [ $((SECONDS - start)) -lt 60 ] || fail "the Basic game without borders did not end"
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the Basic game"
    fi
    next=$((next + period))
    t=$EPOCHREALTIME; wait_us=$((next - 10#${t/./}))
    if [ "$wait_us" -gt 0 ]; then
        printf -v pause '0.%06d' "$wait_us"
        sleep "$pause"
    else
        next=$((10#${t/./}))      # fell behind: start the rhythm again
    fi
done
back_to_main_menu Basic

# 4. UltraBasic: Medium arena, borders on, 1 life, all locked.
tap Down Right Up
play_game 4
wait_log_count "Ending game." 4 60
back_to_main_menu Ultra

tap Escape
wait_exit 30
[ "$STATUS" = 0 ] || fail "exit code $STATUS, expected 0"
[ "$(log_count "Starting game.")" = 4 ] || fail "not four games started"
[ "$(log_count "Ending game.")" = 4 ] || fail "not four games ended"
if grep -qF "Fatal--->" "$RUN/tarnix.log"; then fail "a fatal line in the log"; fi
log_has "Saving high-scores lists to hiscores.dat."

# The lists: mode id, arena size, borders, lives, speed; then 20 rows of
# score, two reserved fields, seconds, date and name.
"$HOF_TOOL" dump "$RUN/hiscores.dat" > "$RUN/hof.txt" || fail "hiscores.dat unreadable"
top_row() { grep -A1 -x "list $1" "$RUN/hof.txt" | sed -n 2p; }
check_list() {
    local key=$1 name=$2 row score seconds
    grep -qx "list $key" "$RUN/hof.txt" || { cat "$RUN/hof.txt" >&2; fail "no list $key"; }
    row=$(top_row "$key")
    score=$(echo "$row" | cut -d' ' -f1)
    seconds=$(echo "$row" | cut -d' ' -f4)
    [ "$score" -gt 0 ] || fail "list $key: no score in the top row ($row)"
    [ "$seconds" -ge 1 ] || fail "list $key: no play time in the top row ($row)"
    [ "$(echo "$row" | cut -d' ' -f5)" = "$(date +%d.%m.%Y)" ] || fail "list $key: not today's date ($row)"
    [ "$(echo "$row" | cut -d' ' -f6-)" = "$name" ] || fail "list $key: name '$name' expected ($row)"
}
check_list "0 0 1 1 2" Deluxe
check_list "3 0 1 1 2" Cash
check_list "1 0 0 1 2" Basic
# UltraBasic pays no points for surviving: a row only if food was eaten.
grep -qx "list 2 1 1 1 2" "$RUN/hof.txt" || fail "no UltraBasic list (Medium, borders on, 1 life)"
row=$(top_row "2 1 1 1 2")
if [ "$(echo "$row" | cut -d' ' -f1)" != 0 ]; then
    [ "$(echo "$row" | cut -d' ' -f6-)" = Ultra ] || fail "UltraBasic: name Ultra expected ($row)"
fi

# Four games counted, dated today, with their time.
stats=$("$STATS_TOOL" "$RUN/stats.dat") || fail "stats.dat unreadable"
set -- $stats
[ "$1" = 4 ] || fail "statistics count $1 games, expected 4 ($stats)"
[ "$3" -ge 2 ] || fail "the longest game is $3 s ($stats)"
[ "$4" = "$(date +%d.%m.%Y)" ] || fail "statistics not dated today ($stats)"
IFS=: read -r h m s <<<"$2"
[ $((h * 3600 + m * 60 + s)) -ge "$3" ] || fail "the total time is below the longest game ($stats)"
echo "game modes: ok"
