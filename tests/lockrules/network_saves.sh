# Merges and the settings save under the lock rules of the file systems a
# player's folder may be on, played by a preloaded library (neither NFS nor
# SMB/CIFS can be mounted here): a merge by a new file and rename, a merge in
# place (a folder the player may not add to), and a merge beside a live
# temporary file of another save, which must stay. Arguments: the
# hof_file_tool, the preloaded library, and the rule set (nfs, smb, none).
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
TOOL=$1
RULES_LIBRARY=$2
RULES=$3
LISTS=300

new_run_dir

modes() {
    "$TOOL" dump "$1" > "$RUN/dump.txt" || return 1
    awk '/^list / {print $2}' "$RUN/dump.txt" | sort -n | tr '\n' ' '
}
AB=$(seq 0 $((2 * LISTS - 1)) | sort -n | tr '\n' ' ')

# merge_under_rules FOLDER [COMMAND PREFIX...]: tarnix -m a.dat b.dat in
# FOLDER with the rules in force for every file of it.
merge_under_rules() {
    local folder=$1
    shift
    set +e
    (cd "$folder" && LOCK_RULES=$RULES LOCK_RULES_DIR=$folder LD_PRELOAD=$RULES_LIBRARY \
         timeout 60 "$@" ./tarnix -m a.dat b.dat </dev/null >"$RUN/stdout" 2>"$RUN/stderr")
    STATUS=$?
    set -e
}

# merged FOLDER WHAT: the merge in FOLDER holds in both files and in the
# settings file saved at exit, with nothing left over.
merged() {
    local folder=$1 what=$2
    [ "$STATUS" = 0 ] || fail "$what under the $RULES rules: exit code $STATUS: $(cat "$RUN/stderr")"
    grep -qF "Hiscores-lists successfully merged." "$RUN/stderr" || fail "$what: no word of the merge"
    [ "$(modes "$folder/a.dat")" = "$AB" ] || fail "$what: a.dat does not hold the merge"
    [ "$(modes "$folder/b.dat")" = "$AB" ] || fail "$what: b.dat does not hold the merge"
    grep -qF "[Graphics]" "$folder/tarnix.cfg" || fail "$what: the settings were not saved at exit"
    if grep -F "Error--->" "$folder/tarnix.log"; then
        fail "$what: the log has an error"
    fi
    return 0
}

fresh_files() {
    local folder=$1
    rm -f "$folder"/*.dat "$folder"/tarnix.cfg "$folder"/tarnix.log
    "$TOOL" lists "$folder/a.dat" "$LISTS" 0
    "$TOOL" lists "$folder/b.dat" "$LISTS" "$LISTS"
}

# 1. By a new file beside each, put in place by a rename.
fresh_files "$RUN"
merge_under_rules "$RUN"
merged "$RUN" "a merge by rename"
ls "$RUN" | grep -E '\.tmp[0-9]*$' && fail "a merge by rename left a temporary file"

# 2. Beside another save's new file, live and locked (its run is not under
# the rules' library: it holds a lock as any run would). It must stay whole
# under its name, and the merge beside it still succeed.
fresh_files "$RUN"
printf 'the other save, half written' > "$RUN/a.dat.tmp"
hold_lock "$RUN/a.dat.tmp"
merge_under_rules "$RUN"
merged "$RUN" "a merge beside a live temporary file"
[ "$(cat "$RUN/a.dat.tmp" 2>/dev/null)" = 'the other save, half written' ] ||
    fail "the live temporary file of another save was removed or changed"
grep -F "Removed a.dat.tmp" "$RUN/tarnix.log" && fail "the log says a live save's file was removed"
stop_holder
rm -f "$RUN/a.dat.tmp"

# 3. In place: a folder the player may not add a file to, holding files he
# may write. Only root can lay this out for another user.
AS_NOBODY=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
if [ "$(id -u)" = 0 ]; then
    chmod 755 "$RUN"
    FOLDER="$RUN/closed"
    mkdir "$FOLDER"
    cp "$RUN/tarnix" "$FOLDER/"
    ln -s "$TARNIX_RUNTIME_DIR/data" "$FOLDER/data"
    fresh_files "$FOLDER"
    : > "$FOLDER/tarnix.cfg"
    : > "$FOLDER/tarnix.log"
    chown nobody:nogroup "$FOLDER/a.dat" "$FOLDER/b.dat" "$FOLDER/tarnix.cfg" "$FOLDER/tarnix.log"
    "${AS_NOBODY[@]}" test -r "$RULES_LIBRARY" || fail "nobody may not read $RULES_LIBRARY"
    merge_under_rules "$FOLDER" "${AS_NOBODY[@]}"
    merged "$FOLDER" "a merge in place"
    [ "$(ls "$FOLDER" | sort | tr '\n' ' ')" = "a.dat b.dat data tarnix tarnix.cfg tarnix.log " ] ||
        fail "a merge in place left other files: $(ls "$FOLDER")"
else
    echo "a merge in place: skipped, it needs root to lay out another user's folder"
fi

echo "saves under the $RULES rules: ok"
