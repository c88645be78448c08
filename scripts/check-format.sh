#!/usr/bin/env bash
# Checks that every C and C++ file of the checkout is laid out as
# .clang-format says. clang-format's releases lay out some code differently,
# so the check runs only with the release the code was last formatted with
# (the one of Debian 12); with another it says so and passes.
#   bash scripts/check-format.sh        checks, naming each file that differs
#   bash scripts/check-format.sh --fix  formats those files in place
set -euo pipefail
TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
FORMATTED_WITH=14

if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is not installed; not checked"
    exit 0
fi
major=$(clang-format --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ "$major" != "$FORMATTED_WITH" ]; then
    echo "check-format: clang-format $major is not $FORMATTED_WITH, which the code was formatted with; not checked"
    exit 0
fi

cd "$TOP"
mapfile -t files < <(find libvemo src tests tools bench fuzz -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) | sort)
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
bad=()
for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
    echo "check-format: these files are not laid out as .clang-format says (bash scripts/check-format.sh --fix):"
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
echo "check-format: ${#files[@]} files laid out as .clang-format says"
