#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy (tests/.clang-tidy for the tests) over every
# source of the compile database: src/, shell/, tests/, fuzz/ and bench/, and the headers of ours
# they include. Fails on any warning.
#
# .ci/tidy.sh [BUILD_DIR]   the database's build folder (default build/tidy), configured here from
#                           the default preset; nothing is built
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
root_re=$(printf '%s' "$root" | sed 's/[].[*^$()+?{}|\\]/\\&/g')
build=${1:-build/tidy}

cmake --preset default -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
out=$(mktemp /tmp/valdemo-tidy.XXXXXX)
trap 'rm -f "$out"' EXIT

status=0
run-clang-tidy-14 -p "$build" -quiet -j "$(nproc)" \
    -header-filter="^$root_re/(include|src|shell|tests|fuzz|bench)/" \
    "^$root_re/(src|shell|tests|fuzz|bench)/" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' >"$out" ||
    status=$?
# Each file's report, without the command lines that run-clang-tidy prints before it and the
# counts of what was suppressed in system headers (it always asks for colours; they are taken
# out above).
grep -vE '^clang-tidy-14 |^[0-9]+ (warning|error)s? (and [0-9]+ errors? )?generated\.$' \
    "$out" || true
files=$(python3 -c 'import json, sys; print(len({e["file"] for e in json.load(sys.stdin)}))' \
        <"$build/compile_commands.json")
if [ "$status" -ne 0 ] || grep -qE '(warning|error): ' "$out"; then
    echo "clang-tidy: findings in:" >&2
    grep -oE "^$root_re/[^:]+:[0-9]+:[0-9]+: (warning|error): " "$out" | cut -d: -f1 | sort -u |
        sed "s|^$root/|  |" >&2
    exit 1
fi
echo "clang-tidy: $files files, no findings"
