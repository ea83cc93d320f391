# The String Lookup dialog keeps the focus in a line whose text is not listed.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_app
e2e_open_dialog "String Lookup" s 8 "String Lookup Validators"
e2e_wait_row 10 "CPUs:  Intel386 " || e2e_fail "line 1: '$(e2e_row 10)'"
e2e_row 11 | grep -q "Compilers:  Quendal C++ " || e2e_fail "line 2: '$(e2e_row 11)'"

e2e_keys C-y
e2e_text "intel386"
e2e_keys Tab
e2e_wait_for "Input is not in list of valid" || e2e_fail "no lookup message"
e2e_keys Enter
e2e_wait_gone "Input is not in list" || e2e_fail "the message box stayed"
e2e_wait_cursor_row 10 || e2e_fail "focus left line 1: cursor at $(e2e_cursor)"

e2e_keys C-y
e2e_text "Pentium"
e2e_keys Tab
e2e_wait_cursor_row 11 || e2e_fail "Tab did not reach line 2: cursor at $(e2e_cursor)"
e2e_screen | grep -q "Input is not in list" && e2e_fail "a listed text was refused"
e2e_keys Escape
e2e_wait_gone "String Lookup Validators" || e2e_fail "Esc did not close the dialog"
e2e_keys M-x
e2e_expect_clean_exit
