#!/usr/bin/env bash
# A FIFO where the software synthesiser would find its patch set: the
# patches.dat beside the game, or the file the player's allegro.cfg names.
# Opening one would wait for a writer for ever (at the sound set-up, or at
# the start of the first game). Each run counts it as no patch set: a warning
# names the file, the game says it has no MIDI driver and collects no tunes,
# and a game is played and left as without music. A damaged datafile before
# a "#" of the setting (the library would die reading it) is counted the same.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"

# run_case NAME FIFO SOUND SHOWN [DAMAGED]: FIFO is made in the run folder
# (with DAMAGED, a datafile whose one property size reads as 2^31 instead),
# SOUND is the [sound] section of the run's allegro.cfg (printf escapes),
# SHOWN what the warning says ("HERE/" stands for the run folder).
run_case() {
    local name=$1 fifo=$2 sound=$3 shown=$4 damaged=${5:-} here
    new_run_dir
    rm -f "$RUN/$fifo"
    mkdir -p "$(dirname "$RUN/$fifo")"
    if [ -n "$damaged" ]; then
        # "slh." (not packed), "ALL." and one object: a property "XXXX" of 2^31 bytes.
        printf 'slh.ALL.\0\0\0\001prop''XXXX\200\0\0\0%064d' 0 > "$RUN/$fifo"
    else
        mkfifo "$RUN/$fifo"
    fi
    # A digital driver on ALSA's null device, so that the synthesiser could
    # start if it were let.
    printf "[sound]\n$sound\n" > "$RUN/allegro.cfg"
    here=$(cd "$RUN" && pwd -P)

    start_to_menu
    remember_menu_title
    log_has "Warning-> ${shown/HERE/$here}. Using no patch set."
    grep -qF "Failed to install MIDI driver." "$RUN/stderr" || fail "$name: no box says the MIDI driver failed"
    grep -qE 'Allegro error: *$' "$RUN/tarnix.log" && fail "$name: an Allegro error without a reason"
    if grep -qF -e "MIDI driver: " -e "Retrieving MIDI filenames." "$RUN/tarnix.log"; then
        fail "$name: music was set up on the FIFO"
    fi

    # A game without borders, so that only Esc ends it; Esc is read from the
    # key array.
    tap Down Down Down Right Up Up Up
    wait_stable_screen
    tap Return
    wait_log "Starting game." 20
    press_until Escape 30 "$name: Esc ends the game" log_says "Ending game."
    log_says "Loading MIDI file(s)." && fail "$name: a game loaded tunes without a MIDI driver"
    back_to_main_menu Esc
    leave_from_menu "$name"
    [ -n "$damaged" ] || [ -p "$RUN/$fifo" ] || fail "$name: the FIFO was replaced"
    echo "$name: ok"
    _cleanup
    RUN=""
    GAME_PID=""
}

#        name                  FIFO         [sound]                               warning names
run_case "patches.dat beside"  patches.dat  'alsa_device = null'                  'HERE/patches.dat is not a regular file'
run_case "patches = pf.dat"    pf.dat       'alsa_device = null\npatches = pf.dat'  'HERE/pf.dat is not a regular file'
# A path is opened as it stands, from the folder the game runs in.
run_case "patches = y#z"       'y#z'        'alsa_device = null\npatches = y#z'     'y#z is not a regular file'
run_case "damaged pd/C"        pd/C         'alsa_device = null\npatches = pd/C#x'   'pd/C is a damaged datafile' damaged
echo "ok"
