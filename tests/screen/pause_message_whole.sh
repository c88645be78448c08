#!/usr/bin/env bash
# The pause message on the real screen: the status line shows all of
# "Game paused (press a key...)", centred where the clock was.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"

# ink_box RGB: "width left" of what is not black in the centre of the status
# line (columns 140 to 479 of the top 16 rows, clear of the score strips).
ink_box() {
    convert -size 640x480 -depth 8 "rgb:$1" -crop 340x16+140+0 +repage \
        -fuzz 8% -format '%@\n' info: 2>/dev/null | sed -E 's/^([0-9]+)x[0-9]+\+([0-9]+)\+.*/\1 \2/'
}

new_run_dir
start_to_menu
# The snake meets a wall about two seconds into a game, so P (read from the
# key array) is held from before "Play" until the message shows.
xdotool keydown p
tap Return                 # "Play"
wait_log "Starting game."
width=0
left=0
message_shows() {
    log_says "Ending game." && fail "the game ended before it was paused"
    grab "$RUN/paused.rgb" || return 1
    read -r width left < <(ink_box "$RUN/paused.rgb")
    # More ink than the clock's eight characters.
    [ "${width:-0}" -gt 150 ]
}
wait_until 30 "the pause message shows" message_shows
xdotool keyup p
left=$((left + 140))
right=$((left + width - 1))
echo "pause message: ${width} px, columns $left to $right"
# In the game's font the text is 236 px wide, centred on 312: columns 194 to
# 429, less the blank edges of "G" and ")". Cut to the old 220 px strip it
# reached only 201 to 420.
[ "$left" -le 196 ] || fail "the message starts at column $left: its first letters are cut"
[ "$right" -ge 427 ] || fail "the message ends at column $right: its last letters are cut"
[ "$left" -ge 190 ] && [ "$right" -le 433 ] || fail "the message spreads beyond its place ($left to $right)"

kill "$GAME_PID"
grep -F "Fatal" "$RUN/tarnix.log" && fail "the log has a fatal line"
exit 0
