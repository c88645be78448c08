# A merge in place beside a lock that another program keeps on one of the
# files (a run stopped inside its save, a backup tool, a lock server that does
# not answer): the merge gives up in a while, changes neither file, says which
# file it could not write and logs why. Argument: the hof_file_tool.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
TOOL=$1

if [ "$(id -u)" != 0 ]; then
    echo "skipped: only root can lay out a folder that another user may not add to"
    exit 0
fi
new_run_dir
AS_NOBODY=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
chmod 755 "$RUN"

for locked in a.dat b.dat; do
    rm -f "$RUN"/*.dat "$RUN"/tarnix.cfg "$RUN"/tarnix.log
    "$TOOL" lists "$RUN/a.dat" 200 0
    "$TOOL" lists "$RUN/b.dat" 200 200
    : > "$RUN/tarnix.cfg"
    : > "$RUN/tarnix.log"
    chown nobody:nogroup "$RUN/a.dat" "$RUN/b.dat" "$RUN/tarnix.cfg" "$RUN/tarnix.log"
    cp "$RUN/a.dat" "$RUN/a.before"
    cp "$RUN/b.dat" "$RUN/b.before"
    hold_lock "$RUN/$locked"
    started=$(date +%s)
    set +e
    (cd "$RUN" && timeout 60 "${AS_NOBODY[@]}" ./tarnix -m a.dat b.dat </dev/null >"$RUN/stdout" 2>"$RUN/stderr")
    STATUS=$?
    set -e
    took=$(($(date +%s) - started))
    stop_holder
    [ "$took" -lt 20 ] || fail "with $locked locked the merge took $took s"
    [ "$STATUS" = 1 ] || fail "with $locked locked the merge ended with $STATUS"
    grep -qF "Error: Unable to write file $locked." "$RUN/stderr" || fail "with $locked locked: not said which file"
    grep -qF "Neither file was changed." "$RUN/stderr" || fail "with $locked locked: not said that neither changed"
    cmp -s "$RUN/a.dat" "$RUN/a.before" || fail "with $locked locked a.dat changed, yet the box says it did not"
    cmp -s "$RUN/b.dat" "$RUN/b.before" || fail "with $locked locked b.dat changed, yet the box says it did not"
    log_has "Not replacing $locked: another program has kept it locked for 5 seconds."
done
echo "merge beside a lock: ok"
