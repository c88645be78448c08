#!/usr/bin/env bash
# make-patches.sh PATCH_DIR WORK_DIR OUT.dat TUNE.mid...
#
# Packs the GUS patches of PATCH_DIR (Debian's freepats: Tone_000/NNN_*.pat
# and Drum_000/NNN_*.pat) into the patch set that the library's software
# synthesiser finds beside the game by itself. The library reads a GUS index
# only: programs numbered from 1, drums inside a multipatch block. freepats
# has no patch for many General MIDI programs; each of those plays the
# nearest patch of its own instrument family, so a tune never loses a part.
# Fails, naming them, when a program or drum note that one of the tunes uses
# has no patch.
set -euo pipefail

if [ $# -lt 3 ]; then
    echo "usage: make-patches.sh PATCH_DIR WORK_DIR OUT.dat TUNE.mid..." >&2
    exit 2
fi
patch_dir=$1 work=$2 out=$(realpath -m "$3")
shift 3
tunes=()
for t in "$@"; do tunes+=("$(realpath "$t")"); done
command -v pat2dat >/dev/null || { echo "make-patches.sh: pat2dat not found (liballegro4-dev)" >&2; exit 1; }

mkdir -p "$work"
# The index names the patches relative to itself, so that the packed set
# carries no path of the build machine.
ln -sfn "$(cd "$patch_dir" && pwd)/Tone_000" "$work/Tone_000"
ln -sfn "$(cd "$patch_dir" && pwd)/Drum_000" "$work/Drum_000"

# The patches by number: tone[P] for program P (from 0), drum[N] for note N.
declare -A tone=() drum=()
for f in "$work"/Tone_000/[0-9][0-9][0-9]_*.pat; do
    [ -e "$f" ] || continue
    n=${f##*/}
    tone[$((10#${n:0:3}))]="Tone_000/$n"
done
for f in "$work"/Drum_000/[0-9][0-9][0-9]_*.pat; do
    [ -e "$f" ] || continue
    n=${f##*/}
    drum[$((10#${n:0:3}))]="Drum_000/$n"
done

index=$work/default.cfg
{
    echo "# GUS patch index made by make-patches.sh from $patch_dir"
    for p in $(seq 0 127); do
        file=${tone[$p]:-}
        if [ -z "$file" ]; then
            # The nearest program of the same family of eight, the lower on a tie.
            family=$((p / 8 * 8))
            for d in 1 2 3 4 5 6 7; do
                for q in $((p - d)) $((p + d)); do
                    if [ "$q" -ge "$family" ] && [ "$q" -lt $((family + 8)) ] && [ -n "${tone[$q]:-}" ]; then
                        file=${tone[$q]}
                        break 2
                    fi
                done
            done
        fi
        if [ -n "$file" ]; then echo "$((p + 1)) $file"; fi
    done
    echo "129 begin_multipatch"
    for n in $(seq 0 127); do
        if [ -n "${drum[$n]:-}" ]; then echo "$n ${drum[$n]}"; fi
    done
    echo "end_multipatch"
} > "$index"

# The library's own reading of the tunes says which patches they need.
if [ ${#tunes[@]} -gt 0 ]; then
    report=$(cd "$work" && pat2dat -o -v needed.dat default.cfg "${tunes[@]}" 2>&1) || {
        echo "$report" >&2; exit 1; }
    rm -f "$work/needed.dat"
    missing=$(grep -F "can't find" <<<"$report" || true)
    if [ -n "$missing" ]; then
        echo "make-patches.sh: the tunes use patches that $patch_dir lacks:" >&2
        echo "$missing" >&2
        exit 1
    fi
fi

tmp=${out%.dat}.part.dat
(cd "$work" && pat2dat -o "$tmp" default.cfg >/dev/null) || { rm -f "$tmp"; exit 1; }
mv "$tmp" "$out"
