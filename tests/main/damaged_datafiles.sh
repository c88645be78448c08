#!/usr/bin/env bash
# The whole program on damaged datafiles: bytes flipped in each protected
# file as stored and in its unpacked contents, and files of the right sizes
# that the game cannot use. Each run either reaches the menu and quits with
# exit code 0, or ends with exit code 1 and the file's missing-file
# assertion; none crashes or hangs.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
TOOL=${1:?usage: damaged_datafiles.sh DATAFILE_DAMAGE_TOOL}
new_run_dir
rm "$RUN/data"
# A digital driver on ALSA's null device, so that sfx.dat is loaded too.
printf '[sound]\nalsa_device = null\n' > "$RUN/allegro.cfg"

assertion() {
    local global place
    case $1 in
        sprites.dat) global=spritesdat place=638 ;;
        sprites2.dat) global=sprites2dat place=641 ;;
        textures.dat) global=texturesdat place=644 ;;
        fonts.dat) global=fontdat place=653 ;;
        sfx.dat) global=sfxdat place=770 ;;
    esac
    echo "($global = load_datafile(fixFileName(\"data/$1\"))) (src/main:$place). Loading $1."
}

# check EXPECT FILE OP ARGS...: EXPECT is "refused" (exit 1 with the file's
# assertion) or "either" (that, or a clean run to the menu and out).
check() {
    local expect=$1 file=$2 what="$2 $3 ${*:4}"
    shift 2
    rm -rf "$RUN/data" "$RUN/tarnix.log"
    cp -r "$TARNIX_RUNTIME_DIR/data" "$RUN/data"
    "$TOOL" "$TARNIX_RUNTIME_DIR/data/$file" "$RUN/data/$file" "$@" || fail "$what: the tool failed"
    start_game -w
    local i
    for i in $(seq 1 600); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        grep -qF "Starting menu system." "$RUN/tarnix.log" 2>/dev/null && break
        sleep 0.05
    done
    if kill -0 "$GAME_PID" 2>/dev/null; then
        [ "$expect" = either ] || fail "$what: the game started on a file it cannot use"
        escape_until_gone
    fi
    wait_exit 30
    case $STATUS in
        0) [ "$expect" = either ] || fail "$what: exit code 0, expected the file refused" ;;
        1) log_has "Fatal---> Assertion failed: $(assertion "$file")" ;;
        *) fail "$what: exit code $STATUS" ;;
    esac
    log_has "Log closed at "
    echo "$what: exit code $STATUS"
}

for file in sprites.dat sprites2.dat textures.dat fonts.dat sfx.dat; do
    size=$(stat -c %s "$TARNIX_RUNTIME_DIR/data/$file")
    check either "$file" flip-raw $((size / 3))
    check either "$file" flip 9
    check either "$file" flip 40
done
check refused textures.dat width 0 0
check refused fonts.dat keep 2
check refused fonts.dat keep 3
check refused sprites2.dat type 5 DATA
check refused textures.dat type 0 "RLE "
check refused sfx.dat keep 43
echo "ok"
