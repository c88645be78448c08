# Sourced by the tests that drive the real program under Xvfb (each runs on a
# private display of its own, see scripts/xvfb-exec). The game keeps every
# file beside its executable, so each test plays in a folder of its own with a
# copy of the executable and links to the build's media.
set -euo pipefail

: "${TARNIX_RUNTIME_DIR:?run this through ctest}"
WINDOW_NAME="Morvane's Tarnix"
RUN=""
GAME_PID=""
WIN=""

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$RUN" ] && [ -f "$RUN/tarnix.log" ]; then
        echo "--- tarnix.log" >&2
        cat "$RUN/tarnix.log" >&2
    fi
    if [ -n "$RUN" ] && [ -f "$RUN/stderr" ]; then
        echo "--- stderr" >&2
        cat "$RUN/stderr" >&2
    fi
    exit 1
}

_cleanup() {
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill -9 "$GAME_PID" 2>/dev/null || true
    fi
    if [ -n "$RUN" ] && [ -z "${KEEP_RUN:-}" ]; then
        rm -rf "$RUN"
    fi
}

# new_run_dir: a fresh folder with the game in it; $RUN names it.
new_run_dir() {
    RUN=$(mktemp -d /tmp/tarnix-e2e.XXXXXX)
    trap _cleanup EXIT
    cp "$TARNIX_RUNTIME_DIR/tarnix" "$RUN/"
    [ -d "$TARNIX_RUNTIME_DIR/data" ] && ln -s "$TARNIX_RUNTIME_DIR/data" "$RUN/data"
    [ -d "$TARNIX_RUNTIME_DIR/midi" ] && ln -s "$TARNIX_RUNTIME_DIR/midi" "$RUN/midi"
    return 0
}

# run_game ARGS...: runs the game to its end in $RUN (no window expected);
# sets STATUS, stderr in $RUN/stderr.
run_game() {
    set +e
    (cd "$RUN" && timeout 60 ./tarnix "$@" </dev/null >"$RUN/stdout" 2>"$RUN/stderr")
    STATUS=$?
    set -e
}

# start_game ARGS...: starts the game in the background in $RUN.
start_game() {
    (cd "$RUN" && exec ./tarnix "$@" </dev/null >"$RUN/stdout" 2>"$RUN/stderr") &
    GAME_PID=$!
}

# wait_window: waits for the game's window, gives it the pointer (there is
# no window manager: focus follows the pointer) and sets $WIN.
wait_window() {
    local i
    for i in $(seq 1 200); do
        WIN=$(xdotool search --name "$WINDOW_NAME" 2>/dev/null | head -n 1 || true)
        if [ -n "$WIN" ]; then
            xdotool mousemove --window "$WIN" 20 20 2>/dev/null || true
            xdotool windowfocus --sync "$WIN" 2>/dev/null || true
            return 0
        fi
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window showed"
        sleep 0.05
    done
    fail "no window named $WINDOW_NAME"
}

# tap KEY...: presses and releases each key (xdotool key names) slowly
# enough that a poll of the key array sees it.
tap() {
    local k
    for k in "$@"; do
        xdotool keydown "$k"
        sleep 0.06
        xdotool keyup "$k"
        sleep 0.06
    done
}

# hold KEY SECONDS
hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# type_text TEXT: one tap a character
type_text() {
    xdotool type --delay 80 "$1"
}

# wait_log TEXT [SECONDS]: waits until tarnix.log holds a line with TEXT.
wait_log() {
    local text=$1 limit=${2:-20} i
    for i in $(seq 1 $((limit * 20))); do
        if [ -f "$RUN/tarnix.log" ] && grep -qF -- "$text" "$RUN/tarnix.log"; then
            return 0
        fi
        sleep 0.05
    done
    fail "tarnix.log never said: $text"
}

# wait_exit [SECONDS]: waits for the game to end; sets STATUS.
wait_exit() {
    local limit=${1:-20} i
    for i in $(seq 1 $((limit * 20))); do
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            set +e
            wait "$GAME_PID"
            STATUS=$?
            set -e
            GAME_PID=""
            return 0
        fi
        sleep 0.05
    done
    fail "the game did not end within $limit s"
}

# screenshot FILE.png: what the display shows now
screenshot() {
    import -window root "$1"
}

# log_has TEXT / log_order TEXT...: checks on the log after the run
log_has() {
    grep -qF -- "$1" "$RUN/tarnix.log" || fail "tarnix.log lacks: $1"
}

log_order() {
    local last=0 text n
    for text in "$@"; do
        n=$(grep -nF -- "$text" "$RUN/tarnix.log" | head -n 1 | cut -d: -f1)
        [ -n "$n" ] || fail "tarnix.log lacks: $text"
        [ "$n" -gt "$last" ] || fail "tarnix.log has '$text' out of order"
        last=$n
    done
}
