# The Range dialog: initial values, a refused sign, the range message on OK, OK once all is valid.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_app
e2e_open_dialog "Range" r 7 "Range Validators"
e2e_wait_row 9 "-32768 to 32767:  -32000 " || e2e_fail "line 1: '$(e2e_row 9)'"
e2e_row 13 | grep -q -- "+2147483647:  -2000000 " || e2e_fail "line 5: '$(e2e_row 13)'"

# Line 2 (10 to 90) refuses the minus sign and takes 99, which OK then refuses.
e2e_keys Tab C-y
e2e_text "-99"
e2e_wait_row 10 "10 to 90:  99 " || e2e_fail "line 2: '$(e2e_row 10)'"
e2e_keys M-k
e2e_wait_for "Value not in the range 10 to 90" || e2e_fail "no range message"
e2e_keys Enter
e2e_wait_gone "Value not in the range" || e2e_fail "the message box stayed"
e2e_screen | grep -q "Range Validators" || e2e_fail "the dialog closed"
e2e_keys C-y
e2e_text "50"
e2e_wait_row 10 "10 to 90:  50 " || e2e_fail "line 2 after mending: '$(e2e_row 10)'"
e2e_keys M-k
e2e_wait_gone "Range Validators" || e2e_fail "OK did not close the valid dialog"
e2e_keys M-x
e2e_expect_clean_exit
