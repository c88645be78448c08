#!/usr/bin/env bash
# The game copied into a folder whose path has "#" in it starts, reaches its
# main menu and plays a game with its tunes; a lone FIFO tune whose name has
# "#" in it (the library would open it whole and wait for a writer) is
# skipped with the damaged tune's warning and the game plays on. A FIFO
# named as the part before a "#" of a folder where the library looks for
# allegro.cfg as it starts (the game's own, HOME's, ALLEGRO's) ends the run
# with a Fatal line naming it, where the library would wait on it for ever.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"

# run_case NAME FOLDER FIFO: the game is copied into $RUN/FOLDER; FIFO is
# then the only tune of its midi folder ("" for none).
run_case() {
    local name=$1 folder=$2 fifo=$3 top game
    new_run_dir
    top=$RUN
    game="$top/$folder"
    # A folder named as the part before a "#", for the library to try first.
    mkdir -p "$game" "$top/F/p"
    cp "$TARNIX_RUNTIME_DIR/tarnix" "$TARNIX_RUNTIME_DIR/patches.dat" "$game/"
    cp -r "$TARNIX_RUNTIME_DIR/data" "$TARNIX_RUNTIME_DIR/midi" "$game/"
    if [ -n "$fifo" ]; then
        rm -f "$game"/midi/*
        mkfifo "$game/midi/$fifo"
    fi
    # A digital driver on ALSA's null device, so that the synthesiser plays.
    printf '[sound]\nalsa_device = null\n' > "$game/allegro.cfg"
    RUN=$game

    start_to_menu
    remember_menu_title
    log_has "Opening menu: Main."
    log_says "is not a regular file" && fail "$name: a file of the game was taken for no regular file"
    log_has "MIDI driver: "
    # A game without borders, so that only Esc ends it.
    tap Down Down Down Right Up Up Up
    wait_stable_screen
    tap Return
    wait_log "Starting game." 30
    wait_log "Loading MIDI file(s)." 30
    if [ -n "$fifo" ]; then
        wait_log "Warning-> Skipping damaged MIDI file $game/midi/$fifo." 30
    else
        log_says "Skipping damaged MIDI file" && fail "$name: a tune of the game was skipped"
    fi
    wait_score_change 30
    press_until Escape 30 "$name: Esc ends the game" log_says "Ending game."
    back_to_main_menu Hash
    leave_from_menu "$name"
    [ -z "$fifo" ] || [ -p "$RUN/midi/$fifo" ] || fail "$name: the FIFO was replaced"
    echo "$name: ok"
    RUN=$top
    _cleanup
    RUN=""
    GAME_PID=""
}

# fifo_case NAME VARIABLE: the game in $RUN/F/p#q/tarnix beside the FIFO
# $RUN/F/p, or, with VARIABLE (HOME or ALLEGRO), in a plain folder with
# VARIABLE naming $RUN/F/p#q.
fifo_case() {
    local name=$1 variable=$2 top game here
    new_run_dir
    top=$RUN
    game=$top/F/p#q/tarnix
    [ -n "$variable" ] && game=$top/plain
    mkdir -p "$game" "$top/F/p#q"
    mkfifo "$top/F/p"
    cp "$TARNIX_RUNTIME_DIR/tarnix" "$game/"
    here=$(cd "$top" && pwd -P)
    RUN=$game
    if [ -n "$variable" ]; then
        export "$variable=$here/F/p#q"
    fi
    run_game
    [ "$STATUS" = 124 ] && fail "$name: the game waited on the FIFO"
    [ "$STATUS" = 1 ] || fail "$name: the game ended with $STATUS"
    log_has "Fatal---> $here/F/p is not a regular file. Unable to initialise Allegro, which looks for allegro.cfg through it."
    grep -qF "$here/F/p is not a regular file." "$RUN/stderr" || fail "$name: no box names the FIFO"
    log_says "Initialising keyboard." && fail "$name: the game went on"
    [ -p "$top/F/p" ] || fail "$name: the FIFO was replaced"
    echo "$name: ok"
    RUN=$top
    _cleanup
    RUN=""
}

fifo_case "a FIFO before the # of the game's folder" ""
( fifo_case "a FIFO before the # of HOME" HOME )
( fifo_case "a FIFO before the # of ALLEGRO" ALLEGRO )

#        name                          folder          FIFO tune
run_case "a folder starting with #"    "F/#g/tarnix"   ""
run_case "a folder with # inside"      "F/p#q/tarnix"  ""
run_case "the game's folder with #"   "F/x/#tarnix"   ""
run_case "a lone FIFO tune a#b.mid"    "F/#g/tarnix"   "a#b.mid"
echo "ok"
