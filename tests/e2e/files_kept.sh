#!/usr/bin/env bash
# The player's three files as a user who is not root (CI runs as root, which
# may write anything): a settings file that may not be read, statistics that
# may not be written, a hall of fame reached through a symbolic link. A whole
# run from start to exit must leave the first two as they were and write the
# third through its link, keeping its mode.
# Arguments: the hof_file_tool and the e2e_stats_tool.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
HOF_TOOL=$1
STATS_TOOL=$2
new_run_dir
printf '[sound]\nalsa_device = null\n' > "$RUN/allegro.cfg"

AS_USER=()
if [ "$(id -u)" = 0 ]; then
    AS_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # The other user may not reach the build tree: the run gets its own copy.
    rm -f "$RUN/data" "$RUN/midi"
    cp -r "$TARNIX_RUNTIME_DIR/data" "$RUN/data"
    [ -d "$TARNIX_RUNTIME_DIR/midi" ] && cp -r "$TARNIX_RUNTIME_DIR/midi" "$RUN/midi"
fi

# run_as_user ARGS...: one run to the main menu and out with Esc.
run_as_user() {
    rm -f "$RUN/tarnix.log"
    [ "$(id -u)" = 0 ] && chown -R nobody:nogroup "$RUN" && chmod 755 "$RUN"
    (cd "$RUN" && exec "${AS_USER[@]}" ./tarnix -w "$@" </dev/null >"$RUN/stdout" 2>"$RUN/stderr") &
    GAME_PID=$!
    wait_menu_ready
    leave_from_menu "tarnix as nobody"
}

"$HOF_TOOL" write "$RUN/hiscores.dat" 0 5000
"$STATS_TOOL" write "$RUN/stats.dat" 123
printf '[Highscores]\nLast Entry Name = Ann\n' > "$RUN/tarnix.cfg"
mkdir "$RUN/real"
mv "$RUN/hiscores.dat" "$RUN/real/hiscores.dat"
ln -s real/hiscores.dat "$RUN/hiscores.dat"
[ "$(id -u)" = 0 ] && chown -R nobody:nogroup "$RUN"
cp "$RUN/tarnix.cfg" "$RUN/cfg.before"
cp "$RUN/stats.dat" "$RUN/stats.before"
chmod 000 "$RUN/tarnix.cfg"
chmod 444 "$RUN/stats.dat"
chmod 640 "$RUN/real/hiscores.dat"

run_as_user
log_has "Warning-> tarnix.cfg could not be read. Using the default settings."
grep -qF "Configuration file not found." "$RUN/tarnix.log" && fail "an unreadable tarnix.cfg was taken for a missing one"
log_has "Error---> Not replacing tarnix.cfg: it may not be read."
log_has "Error---> Unable to open stats.dat for writing. Statistics not saved."
grep -qF "Not replacing stats.dat" "$RUN/tarnix.log" && fail "stats.dat that may not be written got more than its one line"
cmp -s "$RUN/tarnix.cfg" "$RUN/cfg.before" || fail "tarnix.cfg was replaced"
cmp -s "$RUN/stats.dat" "$RUN/stats.before" || fail "stats.dat was replaced"
[ "$(stat -c %a "$RUN/tarnix.cfg")" = 0 ] || fail "tarnix.cfg lost its mode"
[ "$(stat -c %a "$RUN/stats.dat")" = 444 ] || fail "stats.dat lost its mode"
[ -L "$RUN/hiscores.dat" ] || fail "the link hiscores.dat became a plain file"
[ "$(stat -c %a "$RUN/real/hiscores.dat")" = 640 ] || fail "hiscores.dat lost its mode"
"$HOF_TOOL" dump "$RUN/real/hiscores.dat" | grep -q '^list 0 ' || fail "hiscores.dat lost its list"
[ "$("$STATS_TOOL" "$RUN/stats.dat" | cut -d' ' -f1)" = 123 ] || fail "stats.dat lost its count"
ls "$RUN" | grep -E '\.tmp[0-9]*$' && fail "a temporary file was left"

echo "files kept: ok"
