# The picture playground: typing changes the report, OK prints the text once the terminal is
# given back (to a captured output or to the terminal itself), Esc and Alt-X print nothing and
# end with status 1, and a bad picture is refused before the terminal is taken.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
out=$E2E_DIR/out

"$E2E_BIN" try '{#,#' >"$out" 2>"$E2E_DIR/err" </dev/null
[ $? = 2 ] || e2e_fail "bad picture: exit status not 2"
[ ! -s "$out" ] && grep -q "^valdemo: picture error at column " "$E2E_DIR/err" ||
    e2e_fail "bad picture: '$(cat "$out" "$E2E_DIR/err")'"

start_try() {
    e2e_start -- try "$@"
    e2e_wait_for "Picture Playground" || e2e_fail "no playground dialog"
    e2e_wait_for "Status: Empty" || e2e_fail "no report"
}

# Standard output captured: the screen goes to the terminal, only the text to the file.
E2E_STDOUT=$out start_try --fill '###-##-####'
e2e_wait_for "Picture: ###-##-####" || e2e_fail "the picture is not shown"
e2e_text "123"
e2e_wait_for 'Status: Partial (auto-fill added "-")' || e2e_fail "no fill reported"
e2e_wait_for "123-" || e2e_fail "the line does not show the filled text"
e2e_text "456789"
e2e_wait_for "Status: Complete" || e2e_fail "the report did not change to Complete"
e2e_keys Enter
e2e_expect_clean_exit
[ "$(cat "$out")" = "123-45-6789" ] || e2e_fail "printed '$(cat "$out")'"

# OK on a partial text: the error box, and the dialog stays.
E2E_STDOUT=$out start_try '&&&'
e2e_text "ab"
e2e_wait_for "Status: Partial" || e2e_fail "no Partial report"
e2e_keys M-k
e2e_wait_for "Error in picture format." || e2e_fail "OK did not refuse the partial text"
e2e_keys Enter
e2e_wait_gone "Error in picture format." || e2e_fail "the error box stayed"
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
