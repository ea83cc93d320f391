# The More pictures dialog: literals filled in while typing, and OK reporting the last row first.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_app
e2e_open_dialog "More pictures" m 1 "More Picture Validators"

e2e_keys Tab Tab
e2e_text "123456789"
e2e_wait_row 5 "auto dash fill:  123-45-6789 " || e2e_fail "row 3: '$(e2e_row 5)'"
e2e_keys Tab Tab Tab Tab Tab Tab
e2e_text "1030p"
e2e_wait_row 11 "AM or PM:  10:30 PM " || e2e_fail "row 9: '$(e2e_row 11)'"

e2e_keys M-k
e2e_wait_for "Error in picture format." || e2e_fail "no picture message"
e2e_keys Enter
e2e_wait_gone "Error in picture format." || e2e_fail "the message box stayed"
e2e_wait_cursor_row 19 || e2e_fail "cursor at $(e2e_cursor), not in row 17"
e2e_keys Escape
e2e_wait_gone "More Picture Validators" || e2e_fail "Esc did not close the dialog"
e2e_keys M-x
e2e_expect_clean_exit
