# The real program's checker in pipes, without a terminal: results, status and messages.
BIN=$1
[ -n "$BIN" ] && [ -x "$BIN" ] || { echo "FAIL: no program at '$BIN'" >&2; exit 1; }
DIR=$(mktemp -d "${TMPDIR:-/tmp}/valdemo-check.XXXXXX") || exit 1
trap 'rm -rf "$DIR"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# No TERM and no terminal anywhere: standard input, output and error are files and pipes.
printf '123\r\n123 45 6789\nabc\n' |
    env -u TERM "$BIN" check --fill '###-##-####' >"$DIR/out" 2>"$DIR/err"
status=$?
[ $status = 1 ] && [ ! -s "$DIR/err" ] &&
    printf 'Partial\t123-\nComplete\t123-45-6789\nMismatch\tabc\n' | cmp -s - "$DIR/out" ||
    fail "picture lines: status $status, '$(cat "$DIR/out" "$DIR/err")'"

"$BIN" check '&*?' ada lovelace </dev/null >"$DIR/out" 2>"$DIR/err"
status=$?
[ $status = 0 ] && printf 'Complete\tAda\nComplete\tLovelace\n' | cmp -s - "$DIR/out" ||
    fail "texts: status $status, '$(cat "$DIR/out")'"

"$BIN" check '*#' </dev/null >"$DIR/out" 2>"$DIR/err"
status=$?
[ $status = 0 ] && [ ! -s "$DIR/out" ] && [ ! -s "$DIR/err" ] || fail "no input: status $status"

"$BIN" check '{##,###' 12 >"$DIR/out" 2>"$DIR/err"
status=$?
[ $status = 2 ] && [ ! -s "$DIR/out" ] &&
    grep -qx "valdemo: picture error at column 1: unbalanced '{'" "$DIR/err" ||
    fail "bad picture: status $status, '$(cat "$DIR/err")'"

"$BIN" check --quiet --range -5 5 -3 5 >"$DIR/out" 2>"$DIR/err"
status=$?
[ $status = 0 ] && [ ! -s "$DIR/out" ] || fail "quiet range: status $status"
"$BIN" check --range -5 5 -- -6 >"$DIR/out" 2>"$DIR/err"
status=$?
[ $status = 1 ] && printf 'Invalid\t-6\n' | cmp -s - "$DIR/out" || fail "range: status $status"

printf 'Vexel C\nVexel C++\n' >"$DIR/list"
printf 'vexel c++\nvex\n' | "$BIN" check --ignore-case --list "$DIR/list" >"$DIR/out" 2>"$DIR/err"
status=$?
[ $status = 1 ] && printf 'Valid\tVexel C++\nInvalid\tVex\n' | cmp -s - "$DIR/out" ||
    fail "list: status $status, '$(cat "$DIR/out")'"

# A long input streamed through: one result per line, in order.
seq 1 200000 >"$DIR/numbers"
"$BIN" check '*#' <"$DIR/numbers" >"$DIR/out" 2>"$DIR/err"
status=$?
[ $status = 0 ] || fail "numbers: status $status"
sed 's/^/Complete\t/' "$DIR/numbers" | cmp -s - "$DIR/out" || fail "numbers: output differs"

# A reader that goes away: the checker ends without output on standard error.
"$BIN" check '*#' <"$DIR/numbers" 2>"$DIR/err" | head -1 >"$DIR/out"
[ "$(cat "$DIR/out")" = "$(printf 'Complete\t1')" ] && [ ! -s "$DIR/err" ] ||
    fail "closed pipe: '$(cat "$DIR/out" "$DIR/err")'"
# The program's usage names the checker's forms.
"$BIN" --help >"$DIR/out" 2>"$DIR/err" </dev/null
grep -q "^ *valdemo check \[--fill\] \[--quiet\] \[--\] PICTURE \[TEXT...\]$" "$DIR/out" &&
    grep -q -- "--range MIN MAX" "$DIR/out" && grep -q -- "--list FILE" "$DIR/out" ||
    fail "--help: '$(cat "$DIR/out")'"
exit 0
