#!/usr/bin/env bash
# Prints the performance figures of one run of the real program (not a
# test): time from start to the main menu, resident memory and processor
# time per second in the menu and in play. Run it under a display, e.g.
#   TARNIX_RUNTIME_DIR=build TARNIX_SOURCE_DIR=. scripts/xvfb-exec bash tests/e2e/measure.sh
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
export VEMO_NO_MESSAGE_BOX=1
SPAN=${MEASURE_SECONDS:-5}
new_run_dir
printf '[sound]\nalsa_device = null\n' > "$RUN/allegro.cfg"
tick=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
memory() { awk '/^VmRSS|^VmHWM/ {printf "%s %s kB  ", $1, $2}' "/proc/$GAME_PID/status"; }
# cpu_share SECONDS: cores used over that span
cpu_share() {
    local a b
    a=$(cpu_ticks); sleep "$1"; b=$(cpu_ticks)
    awk -v d=$((b - a)) -v t="$tick" -v s="$1" 'BEGIN {printf "%.4f", d / t / s}'
}

t0=$(date +%s.%N)
start_game -w
wait_log "Opening menu: Main." 30
t1=$(date +%s.%N)
wait_window
t2=$(date +%s.%N)
in_log=$(grep -F "Opening menu: Main." "$RUN/tarnix.log" | cut -d' ' -f1)
echo "start to main menu: $(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f", b - a}') s (seen from outside)," \
     "log stamp $in_log; window found after $(awk -v a="$t0" -v b="$t2" 'BEGIN {printf "%.3f", b - a}') s"
wait_stable_screen
wait_keys_reach_menu
sleep 1
echo "main menu: $(memory)cores $(cpu_share "$SPAN")"

# Deluxe without borders: the snake wraps round and lives long enough.
tap Down Down Down Right Up Up Up Return
wait_log "Starting game." 20
sleep 0.5
echo "in play:   $(memory)cores $(cpu_share "$SPAN")"
grep -qF "Ending game." "$RUN/tarnix.log" && echo "(the game ended during the measurement)"
kill "$GAME_PID"
