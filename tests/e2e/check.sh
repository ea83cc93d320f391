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
    printf 'Partial\t123-\nMismatch\t123-45-6789\t4: refused\nMismatch\t\t1: refused\n' |
    cmp -s - "$DIR/out" ||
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
    grep -qx "valdemo: check: picture error at column 1: unbalanced '{'" "$DIR/err" ||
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

# --explain: the column where a text stops fitting and what fits there, for each form; good texts
# print as without it.
printf '12a45\n123\n12345\n' | "$BIN" check --explain '#####' >"$DIR/out" 2>"$DIR/err"
status=$?
[ $status = 1 ] && [ ! -s "$DIR/err" ] &&
    printf 'Mismatch\t12a45\t3: expected digits 0-9\nPartial\t123\t4: expected digits 0-9\nComplete\t12345\n' |
    cmp -s - "$DIR/out" || fail "explain picture: status $status, '$(cat "$DIR/out" "$DIR/err")'"
"$BIN" check --explain '###-##-####' 123 >"$DIR/out" 2>"$DIR/err"
printf 'Partial\t123\t4: expected -\n' | cmp -s - "$DIR/out" || fail "explain partial: '$(cat "$DIR/out")'"
"$BIN" check --explain --fill '###-##-####' 'abc' >"$DIR/out" 2>"$DIR/err"
printf 'Mismatch\t\t1: refused, expected digits 0-9\n' | cmp -s - "$DIR/out" ||
    fail "explain refused: '$(cat "$DIR/out")'"
"$BIN" check --explain --range 10 90 999 50 >"$DIR/out" 2>"$DIR/err"
printf 'Invalid\t999\t2: expected a number from 10 to 90\nValid\t50\n' | cmp -s - "$DIR/out" ||
    fail "explain range: '$(cat "$DIR/out")'"
printf '8086\nIntel386\nIntel486\nPentium\n' >"$DIR/cpus"
"$BIN" check --explain --list "$DIR/cpus" Intex >"$DIR/out" 2>"$DIR/err"
printf 'Invalid\tIntex\t5: expected one of: Intel386, Intel486\n' | cmp -s - "$DIR/out" ||
    fail "explain list: '$(cat "$DIR/out")'"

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
# A failed write ends the checker at once, endless input or not: status 2 and the reason. (Each
# run under timeout: a checker that went on reading would never end.)
write_error() {  # NAME EXPECTED-REASON, after a run that left its status in $status
    [ $status = 2 ] && grep -qx "valdemo: check: write error: $2" "$DIR/err" ||
        fail "$1: status $status, '$(cat "$DIR/err")'"
    [ "$(wc -l <"$DIR/err")" = 1 ] || fail "$1: more than one message: '$(cat "$DIR/err")'"
}
timeout 20 sh -c 'yes 123 | "$1" check "###" >/dev/full 2>"$2/err"' - "$BIN" "$DIR"
status=$?
write_error "a full device" "No space left on device"
timeout 20 sh -c 'yes 123 | "$1" check "###" >&- 2>"$2/err"' - "$BIN" "$DIR"
status=$?
write_error "closed standard output" "Bad file descriptor"
timeout 20 bash -c 'trap "" PIPE; yes 123 2>/dev/null | "$1" check "###" 2>"$2/err" | head -1 >"$2/out"
    exit "${PIPESTATUS[1]}"' - "$BIN" "$DIR"
status=$?
write_error "a reader gone, SIGPIPE ignored" "Broken pipe"
[ "$(cat "$DIR/out")" = "$(printf 'Complete\t123')" ] || fail "head -1 read '$(cat "$DIR/out")'"
# Finite input and texts as arguments: reported at the first failure as well.
"$BIN" check '*#' <"$DIR/numbers" >/dev/full 2>"$DIR/err"
status=$?
write_error "numbers to a full device" "No space left on device"
"$BIN" check '*#' 1 2 3 >/dev/full 2>"$DIR/err"
status=$?
write_error "texts to a full device" "No space left on device"
for form in "" check try; do
    # shellcheck disable=SC2086
    "$BIN" $form --help >/dev/full 2>"$DIR/err"
    status=$?
    prefix="valdemo: ${form:+$form: }"
    [ $status = 2 ] && grep -qx "${prefix}write error: No space left on device" "$DIR/err" ||
        fail "$form --help to a full device: status $status, '$(cat "$DIR/err")'"
done
"$BIN" --version >&- 2>"$DIR/err"
status=$?
[ $status = 2 ] && grep -qx "valdemo: write error: Bad file descriptor" "$DIR/err" ||
    fail "--version, standard output closed: status $status, '$(cat "$DIR/err")'"

# The program's usage names the checker's forms; "check --help" is the checker's own.
"$BIN" --help >"$DIR/out" 2>"$DIR/err" </dev/null
grep -q "^ *valdemo check \[OPTION...\] \[--fill\] \[--\] PICTURE \[TEXT...\]$" "$DIR/out" &&
    grep -q -- "--range MIN MAX" "$DIR/out" && grep -q -- "--list FILE" "$DIR/out" ||
    fail "--help: '$(cat "$DIR/out")'"
"$BIN" check --help >"$DIR/out" 2>"$DIR/err" </dev/null
status=$?
[ $status = 0 ] && [ ! -s "$DIR/err" ] && head -1 "$DIR/out" | grep -q "^Usage: valdemo check " &&
    grep -q "^Exit status:" "$DIR/out" || fail "check --help: status $status, '$(cat "$DIR/out")'"
exit 0
