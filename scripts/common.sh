# Shared by play.sh and test.sh: installs what is missing and builds.
set -euo pipefail

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# packages LIST...: the packages of the named lists of scripts/packages.txt
packages() {
    awk -v lists=" $* " '
        /^[[:space:]]*(#|$)/ { next }
        /^\[.*\]$/ { list = substr($0, 2, length($0) - 2); next }
        index(lists, " " list " ") { print $1 }' "$TOP/scripts/packages.txt"
}

# install_missing_packages LIST...: installs what the named lists hold and
# this machine lacks.
install_missing_packages() {
    local wanted missing=() p
    wanted=$(packages "$@")
    [ -n "$wanted" ] || { echo "scripts/packages.txt has no list named: $*" >&2; exit 1; }
    for p in $wanted; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# build DIR [cmake options...]
build() {
    local dir=$1; shift
    cmake -S "$TOP" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" -j "$JOBS"
}
