# The Picture dialog: case conversion and escaped literals as typed, and OK refused while lines are
# incomplete.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_app
e2e_open_dialog "Picture" p 3 "Picture Validators"

e2e_text "abc 1"
e2e_wait_row 5 "letters to uppercase:  ABC 1 " || e2e_fail "row 1: '$(e2e_row 5)'"
e2e_keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
e2e_text 'c:\dos\x.bat'
e2e_wait_row 15 'form checking:  C:\DOS\X.BAT ' || e2e_fail "row 11: '$(e2e_row 15)'"

# Rows 2 to 10 are empty: the lowest of them, row 10, reports and takes the focus.
e2e_keys M-k
e2e_wait_for "Error in picture format." || e2e_fail "no picture message"
e2e_keys Enter
e2e_wait_gone "Error in picture format." || e2e_fail "the message box stayed"
e2e_wait_cursor_row 14 || e2e_fail "cursor at $(e2e_cursor), not in row 10"
e2e_keys Escape
e2e_wait_gone "Picture Validators" || e2e_fail "Esc did not close the dialog"
e2e_keys M-x
e2e_expect_clean_exit
