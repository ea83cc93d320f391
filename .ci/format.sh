#!/usr/bin/env bash
# Checks that every C++ file of the tree (src, include, shell, tests, bench, examples, fuzz;
# tracked or new, not ignored) reads as clang-format-14 formats it with .clang-format. Lists the
# files that differ, with the number of lines that would change, and fails if there is one.
#
# .ci/format.sh          check
# .ci/format.sh --fix    format the files that differ in place
set -euo pipefail
cd "$(dirname "$0")/.."

fix=false
case "${1:-}" in
    "") ;;
    --fix) fix=true ;;
    *) echo "usage: .ci/format.sh [--fix]" >&2; exit 2 ;;
esac

mapfile -t files < <(git ls-files --cached --others --exclude-standard |
    grep -E '^(src|include|shell|tests|bench|examples|fuzz)/.*\.(cpp|cc|h|hpp|h\.in)$')
formatted=$(mktemp /tmp/valdemo-format.XXXXXX)
trap 'rm -f "$formatted"' EXIT
differing=0
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    # A template (version.h.in) is formatted as the C++ header it becomes.
    clang-format-14 --style=file --assume-filename="${f%.in}" <"$f" >"$formatted"
    changed=$(diff "$f" "$formatted" | grep -c '^[<>]' || true)
    [ "$changed" -eq 0 ] && continue
    differing=$((differing + 1))
    if $fix; then
        cat "$formatted" >"$f"
        echo "formatted $f ($changed lines)"
    else
        echo "$f: $changed lines differ"
    fi
done
if $fix; then
    echo "clang-format: $differing of ${#files[@]} files formatted"
elif [ "$differing" -gt 0 ]; then
    echo "clang-format: $differing of ${#files[@]} files differ (.ci/format.sh --fix formats them)" >&2
    exit 1
else
    echo "clang-format: all ${#files[@]} files as formatted"
fi
