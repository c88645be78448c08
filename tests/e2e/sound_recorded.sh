#!/usr/bin/env bash
# What a player hears, recorded: the game's ALSA output goes to a file (the
# default PCM is ALSA's file plugin, paced to real time by pv, over the null
# device) and sox measures it second by second. Two cases, and a third
# run for a MIDI card the player names:
#   patches  the patch set beside the game: the software synthesiser plays,
#            no second of a game is silent, the eating sound is heard, and
#            both music items of the options menu can be changed;
#   none     no patch set and no MIDI device: the game says it has no MIDI
#            driver, loads no tune, and the options menu skips both music
#            items.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
command -v sox >/dev/null || fail "sox is needed (apt-get install sox)"
command -v pv >/dev/null || fail "pv is needed (apt-get install pv)"
[ -f "$TARNIX_RUNTIME_DIR/patches.dat" ] || fail "the build made no patches.dat"

FLOOR=0.002                    # RMS of a second that a player hears as sound

# louder SECOND: true when that second is above the floor
louder() {
    awk -v v="$(rms "$1")" -v f="$FLOOR" 'BEGIN {exit !(v + 0 > f)}'
}

# One case: NAME PATCHES(yes/no) MIDI_LOG MIDI_VOLUME_AFTER REVERSE_AFTER
run_case() {
    local name=$1 patches=$2 midi_log=$3 midi_after=$4 reverse_after=$5
    local menu_from menu_to menu_loudness game_from game_to s heard=0
    new_run_dir
    [ "$patches" = yes ] || rm -f "$RUN/patches.dat"
    write_alsa_config
    printf '[Sound]\nMIDI Volume = 200\n' > "$RUN/tarnix.cfg"
    export ALSA_CONFIG_PATH="$RUN/asound.conf"

    # The effects: Up and Down in a menu play the sample the snake plays
    # when it eats, and the menus have no music over it.
    start_to_menu
    menu_from=$(now_second)
    tap Down Up Down Up Down Up Down Up
    sleep 0.5
    menu_to=$(now_second)
    for s in $(seq "$menu_from" "$menu_to"); do louder "$s" && heard=1; done
    # Taken now: leaving the options may set the sound up again, which starts
    # a new recording.
    menu_loudness=$(loudness "$menu_from" "$menu_to")

    # The options menu: Down from "Steering:" is "Sound Volume:", one more
    # Down is "Music Volume:" when there is music and "Reverse Stereo:" when
    # both music items are disabled; Right changes whichever it is.
    tap Down Down Down Down Down Down Down Return       # "Options"
    wait_log "Opening menu: Options." 20
    tap Down Down Right Escape
    wait_log_count "Opening menu: Main." 2 20
    if [ "$reverse_after" = 1 ]; then wait_log "Reverse stereo signal: 1" 20; fi
    leave_from_menu "$name"

    [ "$heard" = 1 ] || fail "$name: no menu effect heard: $menu_loudness"
    log_has "$midi_log"
    grep -q "^MIDI Volume = $midi_after\$" "$RUN/tarnix.cfg" ||
        fail "$name: MIDI Volume is not $midi_after after Right on the second item"
    grep -q "^Reverse Stereo Signal = $reverse_after\$" "$RUN/tarnix.cfg" ||
        fail "$name: Reverse Stereo is not $reverse_after after Right on the second item"
    if [ "$patches" = no ]; then
        grep -qF "Failed to install MIDI driver." "$RUN/stderr" || fail "$name: no box says the MIDI driver failed"
        if grep -qF -e "MIDI driver: " -e "Retrieving MIDI filenames." "$RUN/tarnix.log"; then
            fail "$name: music was set up without a MIDI driver"
        fi
        echo "$name: ok (menu seconds: $menu_loudness)"
    else
        grep -qF "Failed to install MIDI driver." "$RUN/stderr" && fail "$name: a MIDI box with a patch set"
        # A game in Deluxe without borders: the snake wraps round and lives on.
        start_to_menu
        tap Down Down Down Right Up Up Up Return
        wait_log "Starting game." 20
        game_from=$(now_second)
        sleep 5
        game_to=$(now_second)
        # Esc is read from the key array: held until the game has seen it.
        press_until Escape 20 "Esc ends the game" log_says "Ending game."
        log_has "Loading MIDI file(s)."
        # Every second of the game after the first (the tune starts in it) is
        # sound: the tune goes on under the game.
        for s in $(seq $((game_from + 1)) $((game_to - 1))); do
            louder "$s" || fail "$name: second $s of the game is silent: $(loudness "$game_from" "$game_to")"
        done
        echo "$name: ok (menu seconds: $menu_loudness; game seconds:" \
             "$(loudness "$game_from" "$game_to"))"
    fi
    unset ALSA_CONFIG_PATH
    _cleanup
    RUN=""
    GAME_PID=""
}

#        name     patches  log line                                  MIDI Volume  Reverse Stereo
run_case patches  yes      "Info----> MIDI driver: DIGMID"           225          0
run_case none     no       "Warning-> Allegro error: DIGMID patch set not found" 200 1

# The player's own allegro.cfg naming a MIDI card wins over the patch set
# beside the game: here the silent card, which is no MIDI driver either.
new_run_dir
write_alsa_config
export ALSA_CONFIG_PATH="$RUN/asound.conf"
printf '[sound]\nmidi_card = 0\n' > "$RUN/allegro.cfg"
start_to_menu
leave_from_menu "midi_card = 0"
log_says "MIDI driver: DIGMID" && fail "midi_card = 0: the patch set overruled the player's MIDI card"
grep -qF "Failed to install MIDI driver." "$RUN/stderr" || fail "midi_card = 0: no box says the MIDI driver failed"
echo "midi_card: ok"
