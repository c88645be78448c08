#!/usr/bin/env bash
# Prints what the music costs and what a player hears (not a test): a game
# of MEASURE_SECONDS (20) played with and without the patch set, recorded
# through ALSA's file plugin; for each, the RMS loudness of every second of
# the game and the silent ones, the resident memory at its end, and how long
# each play_midi call took (timed by a small preloaded wrapper). Run it under
# a display, e.g.
#   TARNIX_RUNTIME_DIR=build TARNIX_SOURCE_DIR=. scripts/xvfb-exec bash tests/e2e/measure_sound.sh
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
export VEMO_NO_MESSAGE_BOX=1
SPAN=${MEASURE_SECONDS:-20}

shim=$(mktemp -d)
trap 'rm -rf "$shim"; _cleanup' EXIT
cat > "$shim/playtime.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>
int play_midi(void *midi, int loop)
{
    static int (*real)(void *, int);
    static int calls;
    struct timespec a, b;
    if (!real)
        real = (int (*)(void *, int))dlsym(RTLD_NEXT, "play_midi");
    clock_gettime(CLOCK_MONOTONIC, &a);
    int result = real(midi, loop);
    clock_gettime(CLOCK_MONOTONIC, &b);
    fprintf(stderr, "play_midi %d: %.1f ms\n", ++calls,
            (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6);
    return result;
}
EOF
cc -shared -fPIC -O2 -o "$shim/playtime.so" "$shim/playtime.c" -ldl

measure() {
    local name=$1 patches=$2 from to s v silent=0 line=""
    new_run_dir
    [ "$patches" = yes ] || rm -f "$RUN/patches.dat"
    write_alsa_config
    # The recording's own card, and no boxes to wait on.
    (cd "$RUN" && exec env ALSA_CONFIG_PATH="$RUN/asound.conf" LD_PRELOAD="$shim/playtime.so" \
        ./tarnix -w </dev/null >"$RUN/stdout" 2>"$RUN/stderr") &
    GAME_PID=$!
    wait_window
    wait_log "Opening menu: Main." 30
    wait_stable_screen
    wait_keys_reach_menu
    # Deluxe without borders: the snake wraps round and lives long enough.
    tap Down Down Down Right Up Up Up Return
    wait_log "Starting game." 20
    from=$(now_second)
    sleep "$SPAN"
    to=$(now_second)
    local memory
    memory=$(awk '/^VmRSS|^VmHWM/ {printf "%s %s kB  ", $1, $2}' "/proc/$GAME_PID/status")
    grep -qF "Ending game." "$RUN/tarnix.log" && echo "$name: note: the game ended before the span did"
    # Esc is read from the key array: held until the game has seen it.
    press_until Escape 20 "Esc ends the game" log_says "Ending game."
    for s in $(seq "$from" $((from + SPAN - 1))); do
        v=$(rms "$s")
        line+="$v "
        awk -v v="$v" 'BEGIN {exit !(v + 0 == 0)}' && silent=$((silent + 1))
    done
    echo "$name: $(grep -F "MIDI driver: " "$RUN/tarnix.log" | sed 's/.*Info----> //' || echo "no MIDI driver")"
    echo "$name: RMS of each second of the game (recording seconds $from-$((from + SPAN - 1))): $line"
    echo "$name: $silent of $SPAN seconds exact digital zero"
    echo "$name: resident at the end of the game: $memory"
    echo "$name: $(grep -c '^play_midi' "$RUN/stderr" || true) play_midi calls;" \
         "$(grep '^play_midi' "$RUN/stderr" | head -n 3 | tr '\n' ';')"
    kill -9 "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
    rm -rf "$RUN"
    RUN=""
}

measure "with patches.dat" yes
measure "without patches.dat" no
