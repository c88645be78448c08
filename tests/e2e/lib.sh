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
    stop_holder
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill -9 "$GAME_PID" 2>/dev/null || true
    fi
    if [ -n "$RUN" ] && [ -z "${KEEP_RUN:-}" ]; then
        rm -rf "$RUN"
    fi
}

# hold_lock FILE: another program keeps FILE locked (flock -x, and open) as a
# run inside its save would, until stop_holder; returns once the kernel lists
# the lock. $HOLDER names it.
HOLDER=""
hold_lock() {
    local i
    flock -x "$1" sleep 120 </dev/null >/dev/null 2>&1 &
    HOLDER=$!
    for i in $(seq 1 100); do
        grep -qE "FLOCK +ADVISORY +WRITE +$HOLDER " /proc/locks && return 0
        sleep 0.05
    done
}

# stop_holder: ends the run that holds a lock (flock and the command it runs,
# which keeps the locked file open too).
stop_holder() {
    [ -n "$HOLDER" ] || return 0
    pkill -P "$HOLDER" 2>/dev/null || true
    kill "$HOLDER" 2>/dev/null || true
    wait "$HOLDER" 2>/dev/null || true
    HOLDER=""
}

# new_run_dir: a fresh folder with the game in it; $RUN names it.
new_run_dir() {
    RUN=$(mktemp -d -t tarnix-e2e.XXXXXX)
    trap _cleanup EXIT
    cp "$TARNIX_RUNTIME_DIR/tarnix" "$RUN/"
    [ -d "$TARNIX_RUNTIME_DIR/data" ] && ln -s "$TARNIX_RUNTIME_DIR/data" "$RUN/data"
    [ -d "$TARNIX_RUNTIME_DIR/midi" ] && ln -s "$TARNIX_RUNTIME_DIR/midi" "$RUN/midi"
    [ -f "$TARNIX_RUNTIME_DIR/patches.dat" ] && ln -s "$TARNIX_RUNTIME_DIR/patches.dat" "$RUN/patches.dat"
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

# wait_until SECONDS WHAT CMD...: runs CMD until it succeeds; fails naming
# WHAT if that takes longer than SECONDS.
wait_until() {
    local limit=$1 what=$2 start=$SECONDS
    shift 2
    until "$@"; do
        [ $((SECONDS - start)) -lt "$limit" ] || fail "$what: not within $limit s"
        kill -0 "$GAME_PID" 2>/dev/null || fail "$what: the game ended first"
        sleep 0.1
    done
}

# press_until KEY SECONDS WHAT CMD...: holds KEY down until CMD succeeds.
# For keys the game reads from the key array: a tap can fall entirely into
# a moment the game is busy (saving a screenshot, say) and go unseen.
press_until() {
    local k=$1
    shift
    xdotool keydown "$k"
    wait_until "$@"
    xdotool keyup "$k"
}

# hold_until KEY WHAT CMD...: holds KEY for 0.3 s, and again each 3 s CMD
# fails: for keys the game takes from the key array only once let go.
hold_until() {
    local k=$1 what=$2 i j
    shift 2
    for i in 1 2 3 4 5; do
        hold "$k" 0.3
        for j in $(seq 1 30); do
            "$@" && return 0
            sleep 0.1
        done
    done
    fail "$what: no sign of it"
}

# screen_differs OLD.rgb: whether the window shows another picture than OLD
screen_differs() {
    grab "$RUN/now.rgb" && ! cmp -s "$RUN/now.rgb" "$1"
}

# two_grabs: the window's picture twice, 0.4 s apart, in m1.rgb and m2.rgb
two_grabs() {
    grab "$RUN/m1.rgb" && sleep 0.4 && grab "$RUN/m2.rgb"
}

# screen_moving / screen_still: whether the window's picture changes within
# 0.4 s (a running game changes it every few frames; a pause holds it). The
# later picture stays in m2.rgb.
screen_moving() {
    two_grabs && ! cmp -s "$RUN/m1.rgb" "$RUN/m2.rgb"
}
screen_still() {
    two_grabs && cmp -s "$RUN/m1.rgb" "$RUN/m2.rgb"
}

# log_says TEXT: whether tarnix.log holds a line with TEXT now
log_says() {
    [ -f "$RUN/tarnix.log" ] && grep -qF -- "$1" "$RUN/tarnix.log"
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

# --- Helpers of the whole-program suite (tests/e2e/*.sh) ---

# log_count TEXT: how many lines of tarnix.log hold TEXT
log_count() {
    if [ -f "$RUN/tarnix.log" ]; then
        grep -cF -- "$1" "$RUN/tarnix.log" || true
    else
        echo 0
    fi
}

# wait_log_count TEXT N [SECONDS]: waits until N lines of tarnix.log hold TEXT.
wait_log_count() {
    local text=$1 n=$2 limit=${3:-30} i
    for i in $(seq 1 $((limit * 10))); do
        [ "$(log_count "$text")" -ge "$n" ] && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for '$text' ($n)"
        sleep 0.1
    done
    fail "tarnix.log never said '$text' $n times"
}

# grab FILE: the game window's pixels now, as raw RGB (640 x 480)
grab() {
    import -window "$WIN" -depth 8 "rgb:$1" 2>/dev/null
}

# wait_stable_screen [SECONDS]: waits until the window shows the same picture
# twice 0.4 s apart and that picture is not black (a fade or the curtain has
# ended); the picture is left in $RUN/stable.rgb.
wait_stable_screen() {
    local limit=${1:-30} start=$SECONDS mean
    while [ $((SECONDS - start)) -lt "$limit" ]; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while a screen was awaited"
        if screen_still && cp "$RUN/m2.rgb" "$RUN/stable.rgb"; then
            mean=$(convert -size 640x480 -depth 8 "rgb:$RUN/stable.rgb" -format '%[fx:int(mean*1000)]' info: 2>/dev/null || echo 0)
            [ "${mean:-0}" -gt 20 ] && return 0
        fi
        sleep 0.1
    done
    fail "the screen did not settle within $limit s"
}

# wait_new_screen OLD.rgb [SECONDS]: waits until the window settles on a
# picture other than OLD (a key has taken the game to its next screen).
wait_new_screen() {
    local old=$1 limit=${2:-30} start=$SECONDS
    while [ $((SECONDS - start)) -lt "$limit" ]; do
        wait_stable_screen "$limit"
        cmp -s "$old" "$RUN/stable.rgb" || return 0
        sleep 0.1
    done
    fail "the screen did not change within $limit s"
}

# wait_score_change [SECONDS]: once the game runs, waits until the score at
# the left end of the status line shows another number.
wait_score_change() {
    local limit=${1:-30}
    wait_until "$limit" "the game runs" screen_moving
    grab "$RUN/now.rgb" && score_of "$RUN/now.rgb" "$RUN/score-was.rgb"
    wait_until "$limit" "the score changes" score_changed
}
score_of() {
    convert -size 640x480 -depth 8 "rgb:$1" -crop 104x16+0+0 +repage -depth 8 "rgb:$2" 2>/dev/null
}
score_changed() {
    grab "$RUN/now.rgb" && score_of "$RUN/now.rgb" "$RUN/score-now.rgb" &&
        ! cmp -s "$RUN/score-was.rgb" "$RUN/score-now.rgb"
}

# title_of RAWFILE OUT: the title words' band of a window picture
title_of() {
    convert -size 640x480 -depth 8 "rgb:$1" -crop 640x100+0+36 +repage -depth 8 "rgb:$2" 2>/dev/null
}

# remember_menu_title: takes the band of the title words from the settled
# screen as what the menu screens look like.
remember_menu_title() {
    title_of "$RUN/stable.rgb" "$RUN/menu-title.rgb"
}

# shows_menu_title: true when the settled screen shows the menus' title words
shows_menu_title() {
    title_of "$RUN/stable.rgb" "$RUN/now-title.rgb" && cmp -s "$RUN/now-title.rgb" "$RUN/menu-title.rgb"
}

# shot_count: screenshots in the run folder
shot_count() {
    find "$RUN" -maxdepth 1 -name 'Tarnix*.tga' | wc -l
}

# has_shot: whether the run folder holds a screenshot
has_shot() {
    [ "$(shot_count)" -gt 0 ]
}

# wait_shots_settle: waits until no screenshot has been added for two
# seconds (an earlier F11 that seemed lost may still be written under load)
# and the newest is complete.
wait_shots_settle() {
    local before now=-1 start=$SECONDS
    while [ $((SECONDS - start)) -lt 60 ]; do
        before=$now
        now="$(shot_count) $(find "$RUN" -maxdepth 1 -name 'Tarnix*.tga' -printf '%s ' | md5sum)"
        [ "$now" = "$before" ] && return 0
        sleep 2
    done
    fail "screenshots kept coming"
}

# probe_key_loop [SECONDS]: taps F11 and tells whether a screenshot appeared,
# that is whether a menu's key loop is reading the keyboard buffer now.
probe_key_loop() {
    local limit=${1:-2} before i
    before=$(shot_count)
    tap F11
    for i in $(seq 1 $((limit * 10))); do
        [ "$(shot_count)" -gt "$before" ] && return 0
        sleep 0.1
    done
    return 1
}

# wait_keys_reach_menu: the first keys after start may be lost while the
# window is being mapped; F11 until a screenshot shows the menu reads keys.
# The probe's screenshots are removed.
wait_keys_reach_menu() {
    local i
    for i in $(seq 1 20); do
        xdotool mousemove --window "$WIN" 20 20 2>/dev/null || true
        if probe_key_loop 2; then
            wait_shots_settle
            rm -f "$RUN"/Tarnix*.tga
            return 0
        fi
    done
    fail "the menu never took a key"
}

# wait_menu_ready: the game started: waits until its main menu shows and
# takes keys.
wait_menu_ready() {
    wait_window
    wait_log "Opening menu: Main." 30
    wait_stable_screen
    wait_keys_reach_menu
}

# start_to_menu ARGS...: starts the game (with a fresh log) and waits until
# its main menu shows and takes keys.
start_to_menu() {
    rm -f "$RUN/tarnix.log"
    start_game -w "$@"
    wait_menu_ready
}

# leave_from_menu WHAT: Esc in the main menu; the game must end with code 0.
leave_from_menu() {
    tap Escape
    wait_exit 30
    [ "$STATUS" = 0 ] || fail "$1: exit code $STATUS, expected 0"
}

# escape_until_gone: taps Esc until the running game ends; the window may
# take a moment to be mapped and take the keys.
escape_until_gone() {
    wait_window
    for _ in $(seq 1 40); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        xdotool mousemove --window "$WIN" 20 20 2>/dev/null || true
        xdotool windowfocus "$WIN" 2>/dev/null || true
        tap Escape
        sleep 0.25
    done
}

# back_to_main_menu NAME [SECONDS]: after a game has ended, answers the name
# entry with NAME when it comes, leaves the hall of fame and returns once the
# main menu shows again (remember_menu_title must have run).
back_to_main_menu() {
    local name=$1 limit=${2:-90} start=$SECONDS
    while [ $((SECONDS - start)) -lt "$limit" ]; do
        wait_stable_screen 30
        if shows_menu_title; then
            rm -f "$RUN"/Tarnix*.tga
            return 0
        fi
        if probe_key_loop 2; then
            tap Escape              # the hall of fame reads keys: leave it
        else
            # The name box: it offers the name typed last; replace it.
            xdotool key --repeat 20 --delay 30 BackSpace
            type_text "$name"
            tap Return
        fi
        sleep 0.5
    done
    fail "the main menu did not come back after the game"
}

# --- Recording what the game plays ---

BYTES_PER_SECOND=176400        # 44100 Hz, 16 bits, 2 channels

# write_alsa_config: the sound card of a run: ALSA's default device writes
# everything played to $RUN/sound.raw, in real time (pv paces it), over the
# null device. The run uses it with ALSA_CONFIG_PATH="$RUN/asound.conf".
write_alsa_config() {
    cat > "$RUN/asound.conf" <<EOF
pcm.null {
    type null
}
pcm.record {
    type file
    slave.pcm "null"
    file "|pv -q -L $BYTES_PER_SECOND -B 8192 > $RUN/sound.raw"
    format "raw"
}
pcm.!default {
    type plug
    slave {
        pcm "record"
        format S16_LE
        rate 44100
        channels 2
    }
}
EOF
}

# now_second: the second of the recording being written now
now_second() {
    local size
    size=$(stat -c %s "$RUN/sound.raw" 2>/dev/null || echo 0)
    echo $((size / BYTES_PER_SECOND))
}

# rms SECOND: the loudness of that second of the recording
rms() {
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$RUN/sound.raw" -n trim "$1" 1 stat 2>&1 |
        awk '/^RMS +amplitude/ {print $3}'
}

# loudness FROM TO: the RMS of each second, for the failure text
loudness() {
    local s out=""
    for s in $(seq "$1" "$2"); do out+="$s:$(rms "$s") "; done
    echo "$out"
}
