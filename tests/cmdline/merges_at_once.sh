# Two runs of the program merging into one file at once, as a player may
# start a merge in a terminal while another is still saving: `tarnix -m a.dat
# b.dat` and, from 0 to 0.9 s later, `tarnix -m a.dat c.dat`, of files big
# enough that a save takes a while; the second is killed at a random moment
# in every other run. Every run must leave each file whole, holding its old
# lists or what one of the merges made of it; where nothing was killed, what
# each run said is what the files hold. Argument: the hof_file_tool.
# RUNS (default 16) sets the number of runs.
source "$TARNIX_SOURCE_DIR/tests/e2e/lib.sh"
TOOL=$1
RUNS=${RUNS:-16}
LISTS=3000

new_run_dir
SECOND_PID=""
trap '[ -z "$SECOND_PID" ] || kill -9 "$SECOND_PID" 2>/dev/null || true; _cleanup' EXIT

# The lists of mode ids FIRST.. FIRST+LISTS-1, in one file each.
"$TOOL" lists "$RUN/a.orig" "$LISTS" 0
"$TOOL" lists "$RUN/b.orig" "$LISTS" "$LISTS"
"$TOOL" lists "$RUN/c.orig" "$LISTS" $((2 * LISTS))

# modes FILE: the mode ids of the file's lists, sorted, on one line; fails
# when the file does not read whole.
modes() {
    "$TOOL" dump "$1" > "$RUN/dump.txt" || return 1
    awk '/^list / {print $2}' "$RUN/dump.txt" | sort -n | tr '\n' ' '
}
# range FROM COUNT...: the mode ids of those ranges, as modes gives them
range() {
    while [ $# -gt 0 ]; do seq "$1" $(($1 + $2 - 1)); shift 2; done | sort -n | tr '\n' ' '
}
A=$(range 0 "$LISTS")
B=$(range "$LISTS" "$LISTS")
C=$(range $((2 * LISTS)) "$LISTS")
AB=$(range 0 $((2 * LISTS)))
AC=$(range 0 "$LISTS" $((2 * LISTS)) "$LISTS")
ABC=$(range 0 $((3 * LISTS)))

# random_seconds TENTHS: a time from 0 to TENTHS tenths of a second
random_seconds() {
    local t=$((RANDOM % ($1 + 1)))
    echo "$((t / 10)).$((t % 10))"
}
tenths_now() {
    echo $(($(date +%s%N) / 100000000))
}
# The kills land anywhere in the time a merge takes: as long as the first
# run's second merge took.
merge_tenths=20
# one_of VALUE CHOICES...: whether VALUE is one of the CHOICES
one_of() {
    local v=$1 c
    shift
    for c in "$@"; do [ "$v" = "$c" ] && return 0; done
    return 1
}
# says N TEXT: whether merge N's stderr holds TEXT
says() {
    grep -qF -- "$2" "$RUN/stderr$1"
}

whole=0
told=0
told_runs=0
problems=""
for run in $(seq 1 "$RUNS"); do
    rm -f "$RUN"/*.dat "$RUN"/*.dat.tmp* "$RUN/tarnix.log"
    for f in a b c; do cp "$RUN/$f.orig" "$RUN/$f.dat"; done
    kill_second=$((run % 2 == 0))
    (cd "$RUN" && exec timeout 120 ./tarnix -m a.dat b.dat </dev/null >/dev/null 2>"$RUN/stderr1") &
    first=$!
    sleep "$(random_seconds 9)"
    # (timeout does the kill, so that the shell has no killed job to report.)
    limit=120
    if [ "$kill_second" = 1 ]; then
        t=$((RANDOM % merge_tenths + 1))
        limit="$((t / 10)).$((t % 10))"
    fi
    started=$(tenths_now)
    (cd "$RUN" && exec timeout -s KILL "$limit" ./tarnix -m a.dat c.dat </dev/null >/dev/null 2>"$RUN/stderr2") &
    SECOND_PID=$!
    set +e
    wait "$SECOND_PID"
    status2=$?
    wait "$first"
    status1=$?
    set -e
    SECOND_PID=""
    [ "$run" != 1 ] || merge_tenths=$(($(tenths_now) - started))

    a=$(modes "$RUN/a.dat") || a=broken
    b=$(modes "$RUN/b.dat") || b=broken
    c=$(modes "$RUN/c.dat") || c=broken
    left=$(find "$RUN" -maxdepth 1 -name '*.dat.tmp*' | wc -l)
    what="run $run (the second $([ "$kill_second" = 1 ] && echo "killed after $limit s" || echo "not killed"), exit codes $status1 $status2)"
    if one_of "$a" "$A" "$AB" "$AC" "$ABC" && one_of "$b" "$B" "$AB" "$ABC" && one_of "$c" "$C" "$AC" "$ABC"; then
        whole=$((whole + 1))
    else
        problems+="$what: a file is not whole or holds lists no merge made"$'\n'
    fi
    [ "$kill_second" = 1 ] && continue

    told_runs=$((told_runs + 1))
    # What each merge said, checked against the files: one that said it
    # merged has both files hold its lists, and a.dat holds what the last
    # of those merged; one that said "Neither file was changed" changed
    # neither; "a.dat now holds" means just that.
    true_to_it=1
    [ "$left" = 0 ] || true_to_it=0
    "$TOOL" dump "$RUN/a.dat" > "$RUN/a.txt" || true
    a_from_success=0
    for n in 1 2; do
        x=$([ "$n" = 1 ] && echo b || echo c)
        mine=$([ "$n" = 1 ] && echo "$B" || echo "$C")
        status=$([ "$n" = 1 ] && echo "$status1" || echo "$status2")
        xm=$([ "$n" = 1 ] && echo "$b" || echo "$c")
        if [ "$status" = 0 ] && says "$n" "Hiscores-lists successfully merged."; then
            one_of "$xm" "$AB" "$AC" "$ABC" || true_to_it=0
            "$TOOL" dump "$RUN/$x.dat" > "$RUN/x.txt" || true
            cmp -s "$RUN/a.txt" "$RUN/x.txt" && a_from_success=1
        elif says "$n" "Neither file was changed."; then
            [ "$xm" = "$mine" ] || true_to_it=0
            case " $a " in *" ${mine%% *} "*) true_to_it=0 ;; esac
        elif says "$n" "a.dat now holds the merged hiscores-lists; $x.dat was not changed."; then
            [ "$xm" = "$mine" ] || true_to_it=0
            case " $a " in *" ${mine%% *} "*) ;; *) true_to_it=0 ;; esac
        else
            true_to_it=0
        fi
    done
    # a.dat is the merge of the last that said it merged; where none said
    # it wrote a.dat, it holds its old lists.
    merged=$(cat "$RUN/stderr1" "$RUN/stderr2" | grep -cF "Hiscores-lists successfully merged." || true)
    only_a=$(cat "$RUN/stderr1" "$RUN/stderr2" | grep -cF "a.dat now holds" || true)
    if [ "$merged" -gt 0 ] && [ "$only_a" = 0 ] && [ "$a_from_success" = 0 ]; then
        true_to_it=0
    fi
    if [ "$merged" = 0 ] && [ "$only_a" = 0 ] && [ "$a" != "$A" ]; then
        true_to_it=0
    fi
    if [ "$true_to_it" = 1 ]; then
        told=$((told + 1))
    else
        problems+="$what: what the two said is not what the files hold ($(sed -n 2p "$RUN/stderr1") / $(sed -n 2p "$RUN/stderr2"); $left temporary files left)"$'\n'
    fi
done

echo "merges at once: $RUNS runs, $whole left every file whole; of $told_runs runs without a kill, $told said what the files hold"
[ -z "$problems" ] || fail "$problems"
echo "merges at once: ok"
