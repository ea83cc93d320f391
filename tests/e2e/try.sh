# The picture playground: typing changes the report, OK prints the text once the terminal is
# given back (to a captured output or to the terminal itself), Esc and Alt-X print nothing and
# end with status 1, a failed write of the text ends with status 2, and a bad picture is refused
# before the terminal is taken.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
out=$E2E_DIR/out

"$E2E_BIN" try '{#,#' >"$out" 2>"$E2E_DIR/err" </dev/null
[ $? = 2 ] || e2e_fail "bad picture: exit status not 2"
[ ! -s "$out" ] && grep -q "^valdemo: try: picture error at column " "$E2E_DIR/err" ||
    e2e_fail "bad picture: '$(cat "$out" "$E2E_DIR/err")'"

start_try() {
    e2e_start -- try "$@"
    e2e_wait_for "Picture Playground" || e2e_fail "no playground dialog"
    e2e_wait_for "Status: Empty" || e2e_fail "no report"
}

# Standard output captured: the screen goes to the terminal, only the text to the file.
E2E_STDOUT=$out start_try --fill '###-##-####'
e2e_wait_for "Picture: ###-##-####" || e2e_fail "the picture is not shown"
e2e_wait_for "Next: digits 0-9" || e2e_fail "no next keys"
e2e_text "12"
e2e_wait_for 'Next: digits 0-9, then "-" (filled for you)' || e2e_fail "the fill is not foretold"
e2e_text "3"
e2e_wait_for 'Status: Partial (auto-fill added "-")' || e2e_fail "no fill reported"
e2e_wait_for "123-" || e2e_fail "the line does not show the filled text"
e2e_text "456789"
e2e_wait_for "Status: Complete" || e2e_fail "the report did not change to Complete"
e2e_keys Enter
e2e_expect_clean_exit
[ "$(cat "$out")" = "123-45-6789" ] || e2e_fail "printed '$(cat "$out")'"

# On a screen of 40 columns the row of the next keys takes a form that the screen shows whole.
E2E_COLS=40 E2E_ROWS=12 e2e_start -- try --fill '(###) ###-####'
e2e_wait_for "Next: (" || e2e_fail "40 columns: no next keys"
e2e_text "(12"
e2e_wait_for 'Next: digits 0-9, then ") " filled' || e2e_fail "40 columns: not the narrow form"
e2e_keys Escape
e2e_wait_exit

# OK on a partial text: the error box says so, and the dialog stays.
E2E_STDOUT=$out start_try '&&&'
e2e_text "ab"
e2e_wait_for "Status: Partial" || e2e_fail "no Partial report"
e2e_keys M-k
e2e_wait_for "Text not complete for the picture" || e2e_fail "OK did not refuse the partial text"
e2e_keys Enter
e2e_wait_gone "Text not complete" || e2e_fail "the error box stayed"
e2e_keys Escape
e2e_wait_exit
[ "$E2E_STATUS" = 1 ] || e2e_fail "Esc: exit status $E2E_STATUS, expected 1"
e2e_terminal_restored || e2e_fail "Esc: terminal not restored"
[ ! -s "$out" ] || e2e_fail "Esc printed '$(cat "$out")'"

E2E_STDOUT=$out start_try '#'
e2e_text "7"
e2e_wait_for "Status: Complete" || e2e_fail "no Complete report"
e2e_keys M-x
e2e_wait_exit
[ "$E2E_STATUS" = 1 ] || e2e_fail "Alt-X: exit status $E2E_STATUS, expected 1"
[ ! -s "$out" ] || e2e_fail "Alt-X printed '$(cat "$out")'"

# Standard output the terminal: the text appears there after the alternate screen is left.
start_try '*&'
e2e_text "xyzzy"
e2e_wait_for "Status: Complete" || e2e_fail "no Complete report"
e2e_keys M-k
e2e_expect_clean_exit
e2e_wait_for "XYZZY" || e2e_fail "the text is not on the terminal"
! e2e_screen | grep -qF "Picture Playground" || e2e_fail "the playground is still on the screen"

# The text cannot be written: the reason and status 2, the terminal given back all the same.
E2E_STDOUT=/dev/full start_try '#'
e2e_text "1"
e2e_wait_for "Status: Complete" || e2e_fail "no Complete report"
e2e_keys Enter
e2e_wait_exit
[ "$E2E_STATUS" = 2 ] || e2e_fail "full device: exit status $E2E_STATUS, expected 2"
[ "$(e2e_stderr)" = "valdemo: try: write error: No space left on device" ] ||
    e2e_fail "full device: stderr '$(e2e_stderr)'"
e2e_terminal_restored || e2e_fail "full device: terminal not restored"

# No usable terminal: the refusal with the command's prefix, and status 2.
TERM=dumb "$E2E_BIN" try '#' >"$out" 2>"$E2E_DIR/err" </dev/null
status=$?
[ $status = 2 ] && [ ! -s "$out" ] && grep -q "^valdemo: try: " "$E2E_DIR/err" ||
    e2e_fail "no terminal: status $status, '$(cat "$out" "$E2E_DIR/err")'"

"$E2E_BIN" try --help >"$out" 2>"$E2E_DIR/err" </dev/null
status=$?
[ $status = 0 ] && [ ! -s "$E2E_DIR/err" ] && head -1 "$out" | grep -qx "Usage: valdemo try \[--fill\] \[--\] PICTURE" ||
    e2e_fail "try --help: status $status, '$(cat "$out" "$E2E_DIR/err")'"
