#!/usr/bin/env bash
# The scripted session through all six dialogs (SessionTest in tests/soak: the real TMyApp on the
# in-memory screen, typing, OK with errors, error boxes, Esc, Alt-X) under valgrind's memcheck:
# no memory error and no definite or indirect leak at exit.
#
# $1 is the program; the session binary lies in the same build tree:
# <build>/shell/valdemo -> <build>/tests/soak_tests (VALDEMO_SESSION_TESTS overrides it).
# Skips (77) without valgrind and for sanitizer builds, which cannot run under valgrind.
set -u

if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind not found: skipped"
    exit 77
fi
[ -n "${1:-}" ] || { echo "FAIL: no program path given" >&2; exit 1; }
build=$(cd "$(dirname "$1")/.." && pwd) || exit 1
tests=${VALDEMO_SESSION_TESTS:-$build/tests/soak_tests}
[ -x "$tests" ] || { echo "FAIL: no session binary at '$tests'" >&2; exit 1; }
if grep -qa __asan_init "$tests"; then
    echo "sanitizer build: skipped"
    exit 77
fi

log=$(mktemp "${TMPDIR:-/tmp}/valdemo-valgrind.XXXXXX") || exit 1
out=$(mktemp "${TMPDIR:-/tmp}/valdemo-session.XXXXXX") || exit 1
trap 'rm -f "$log" "$out"' EXIT

valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect --log-file="$log" \
    "$tests" --gtest_filter='SessionTest.EveryDialogTypedRefusedAnsweredAndClosed' >"$out" 2>&1
status=$?

fail() {
    echo "FAIL: $*" >&2
    echo "--- session ---" >&2
    cat "$out" >&2
    echo "--- valgrind ---" >&2
    cat "$log" >&2
    exit 1
}

[ "$status" = 0 ] || fail "exit status $status"
grep -qF '[  PASSED  ] 1 test.' "$out" || fail "the session did not run and pass"
grep -qE 'ERROR SUMMARY: 0 errors' "$log" || fail "memcheck reported errors"
if ! grep -qF 'All heap blocks were freed' "$log"; then
    grep -qE 'definitely lost: 0 bytes' "$log" || fail "definite leaks"
    grep -qE 'indirectly lost: 0 bytes' "$log" || fail "indirect leaks"
fi
sed -n '/HEAP SUMMARY/,$p' "$log" | sed 's/^==[0-9]*== //'
