#!/usr/bin/env bash
# try-debian.sh RELEASE (trixie, bookworm, ...): tries the README's two
# commands as a new user would, each on a fresh minimal Debian RELEASE made
# with debootstrap from this machine's own Debian mirror, on a copy of the
# checkout's last commit (git archive HEAD). Prints whether the play command
# reached the main menu and the test command's closing line, with their times,
# and leaves no mount and no file behind, even when interrupted. Run as root;
# it takes several minutes and the package registry.
set -euo pipefail

usage() { echo "usage: bash scripts/try-debian.sh RELEASE   (trixie, bookworm, ...)" >&2; exit 2; }
[ $# -eq 1 ] && [ -n "$1" ] || usage
RELEASE=$1
[ "$(id -u)" = 0 ] || { echo "try-debian.sh: run it as root: it makes a system and mounts into it" >&2; exit 2; }

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
COMMIT=$(git -C "$TOP" rev-parse --short HEAD)
MENU_LINE="Opening menu: Main."
# The longest a fresh system may take to install, build and show the menu.
PLAY_LIMIT=$((45 * 60))

MIRROR=$( { sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/*.sources
            sed -n 's/^deb  *\(\[[^]]*\] *\)\{0,1\}\([^ ]*\) .*/\2/p' /etc/apt/sources.list
          } 2>/dev/null | grep -v security | head -n 1 || true)
MIRROR=${MIRROR:-http://deb.debian.org/debian}

WORK=$(readlink -f "$(mktemp -d -t try-debian.XXXXXX)")
STARTED=()

say() { echo "try-debian $RELEASE: $*"; }

# elapsed SECONDS: 3m07s
elapsed() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

# in_background COMMAND...: starts COMMAND as a process group of its own, so
# that it can be ended with everything it started; sets CHILD.
in_background() {
    setsid "$@" </dev/null &
    CHILD=$!
    STARTED+=("$CHILD")
}

# wait_child: waits for CHILD and returns its status. A signal to this script
# ends the wait at once, and the trap below ends the child.
wait_child() {
    local rc=0
    wait "$CHILD" || rc=$?
    return $rc
}

# Commands under PRIVATE run in a mount namespace of their own: whatever they
# mount is seen by nothing outside and goes when their last process ends, so
# an interrupted run cannot leave a mount in the temporary folder, nor take the
# host's /dev or /sys with it when unmounting.
PRIVATE=(unshare --mount --propagation slave --)

# "${IN_SYSTEM[@]}" DIR COMMAND: runs the bash COMMAND as root inside the
# system DIR, with the plain environment of a new login and nothing of this
# machine's display: an Xvfb started inside must not meet the host's displays.
IN_SYSTEM=("${PRIVATE[@]}" bash -c '
    set -e
    mount -t proc proc "$1/proc"
    mount --rbind /sys "$1/sys"; mount --make-rslave "$1/sys"
    mount --rbind /dev "$1/dev"; mount --make-rslave "$1/dev"
    exec chroot "$1" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "cd /root && $2"' in-system)

# end_group PGID: ends a process group this script started.
end_group() {
    local g=$1 i
    kill -0 -- "-$g" 2>/dev/null || return 0
    kill -TERM -- "-$g" 2>/dev/null
    for i in $(seq 1 50); do
        kill -0 -- "-$g" 2>/dev/null || return 0
        sleep 0.2
    done
    kill -KILL -- "-$g" 2>/dev/null
}

# pids_inside: the processes whose root lies in the temporary folder: ours
# only, and the ones that outlived their group (a daemon an install started).
pids_inside() {
    # One process reads every link: a fork for each would take minutes on a
    # busy machine.
    find /proc -mindepth 2 -maxdepth 2 -path '/proc/[0-9]*/root' -lname "$WORK/*" 2>/dev/null |
        sed 's|^/proc/\([0-9]*\)/root$|\1|' || true
}

end_processes_inside() {
    local pids i
    pids=$(pids_inside)
    [ -n "$pids" ] || return 0
    kill -TERM $pids 2>/dev/null
    for i in $(seq 1 50); do
        pids=$(pids_inside)
        [ -n "$pids" ] || return 0
        sleep 0.2
    done
    kill -KILL $pids 2>/dev/null
    sleep 1
}

# mounts_inside: what this machine has mounted in the temporary folder, the
# deepest first. The mounts of the tried systems stay in their own namespaces,
# so this is empty unless something went wrong.
mounts_inside() {
    findmnt -rn -o TARGET | awk -v w="$WORK/" 'index($0, w) == 1' | sort -r
}

# remove DIR: removes DIR, the temporary folder or one in it, unless something
# is still mounted or running in the temporary folder.
remove() {
    if [ -n "$(mounts_inside)" ] || [ -n "$(pids_inside)" ]; then
        say "left $1 in place: something in $WORK is still mounted or running" >&2
        return 1
    fi
    rm -rf --one-file-system "$1"
}

cleanup() {
    local status=$? m
    set +e
    trap - EXIT INT TERM
    for m in "${STARTED[@]}"; do end_group "$m"; done
    end_processes_inside
    for m in $(mounts_inside); do
        mount --make-rslave "$m"
        umount -R "$m" || umount -R -l "$m"
    done
    remove "$WORK" || [ $status -ne 0 ] || status=1
    for m in /proc /sys /dev; do
        findmnt -n "$m" >/dev/null || { say "this machine's $m is no longer mounted" >&2; status=1; }
    done
    exit $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

command -v debootstrap >/dev/null || apt-get install -y debootstrap

say "a minimal system from $MIRROR, with the checkout at $COMMIT"
BASE=$WORK/base
t0=$SECONDS
in_background "${PRIVATE[@]}" debootstrap --variant=minbase "$RELEASE" "$BASE" "$MIRROR"
wait_child
cp /etc/resolv.conf /etc/hosts "$BASE/etc/"
# A system in a folder has no service manager: installs must not start daemons.
printf '#!/bin/sh\nexit 101\n' >"$BASE/usr/sbin/policy-rc.d"
chmod 755 "$BASE/usr/sbin/policy-rc.d"
git -C "$TOP" archive --format=tar --prefix=root/tarnix/ HEAD | tar -x -C "$BASE"
say "made in $(elapsed $((SECONDS - t0)))"

# The play command, in a copy of the fresh system, under an X server of its own
# that the check installs first: the game's window needs one, the command not.
PLAY=$WORK/play
cp -a "$BASE" "$PLAY"
in_background "${IN_SYSTEM[@]}" "$PLAY" \
    'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb'
wait_child
say "play command: bash scripts/play.sh"
t0=$SECONDS
in_background "${IN_SYSTEM[@]}" "$PLAY" 'cd tarnix && VEMO_NO_MESSAGE_BOX=1 bash scripts/xvfb-exec bash scripts/play.sh'
PLAY_PID=$CHILD
GAME_LOG=$PLAY/root/tarnix/build/tarnix.log
play_result=""
until [ -n "$play_result" ]; do
    if [ -f "$GAME_LOG" ] && grep -qF -- "$MENU_LINE" "$GAME_LOG"; then
        play_result="reached the main menu in $(elapsed $((SECONDS - t0)))"
    elif ! kill -0 "$PLAY_PID" 2>/dev/null; then
        rc=0; wait "$PLAY_PID" || rc=$?
        play_result="FAILED: ended with status $rc before the main menu, after $(elapsed $((SECONDS - t0)))"
    elif [ $((SECONDS - t0)) -ge $PLAY_LIMIT ]; then
        play_result="FAILED: no main menu within $(elapsed $PLAY_LIMIT)"
    else
        sleep 1
    fi
done
end_group "$PLAY_PID"
end_processes_inside
[ -f "$GAME_LOG" ] && { echo "--- tarnix.log"; cat "$GAME_LOG"; echo "---"; }
say "play command: $play_result"
remove "$PLAY" || true

# The test command, in the fresh system itself.
TEST=$BASE
TEST_LOG=$WORK/test.log
say "test command: bash scripts/test.sh"
t0=$SECONDS
in_background "${IN_SYSTEM[@]}" "$TEST" 'cd tarnix && bash scripts/test.sh' >"$TEST_LOG" 2>&1
TEST_PID=$CHILD
tail -n +1 -f --pid="$TEST_PID" "$TEST_LOG" &
TAIL_PID=$!
test_rc=0
wait_child || test_rc=$?
wait "$TAIL_PID" || true
test_time=$(elapsed $((SECONDS - t0)))
closing=$(grep '^all: ' "$TEST_LOG" | tail -n 1 || true)
end_processes_inside

echo
say "play command: $play_result"
say "test command: ${closing:-no closing line}, status $test_rc, in $test_time"
case "$play_result" in reached*) ;; *) exit 1 ;; esac
[ "$test_rc" = 0 ] && [[ "$closing" == *" 0 failed,"* ]] || exit 1
