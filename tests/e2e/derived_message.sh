# The custom-message line of the Derived dialog: OK with an incomplete text shows its own message
# in an Error box whose only button is Cancel; closing the box returns to the open dialog.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_app
e2e_open_dialog "Derived classes" d 4 "Derived Validators"

# Row 9 gets '12', row 8 a listed city typed in lower case.
e2e_keys BTab BTab
e2e_text "12"
e2e_wait_row 15 "User definable error message:  12 " || e2e_fail "row 9: '$(e2e_row 15)'"
e2e_keys BTab
e2e_text "boise"
e2e_wait_row 14 "Case insensitive string list:  Boise " || e2e_fail "row 8: '$(e2e_row 14)'"

e2e_keys M-k
e2e_wait_for "You can't press OK" || e2e_fail "no custom message"
e2e_screen | grep -q "Error" || e2e_fail "the box is not titled Error"
e2e_screen | grep -q "Cancel" || e2e_fail "no Cancel button"
# The box's nine rows hold no OK but the one in the message (the dialog's OK button is below).
top=$(e2e_screen | grep -n " Error " | head -n1 | cut -d: -f1)
[ -n "$top" ] || e2e_fail "no box title"
e2e_screen | sed -n "${top},$((top + 8))p" | sed 's/press OK//' | grep -q "OK" &&
    e2e_fail "the box has an OK button"
e2e_screen | grep -q "Derived Validators" || e2e_fail "the dialog is gone"
e2e_keys Escape
e2e_wait_gone "You can't press OK" || e2e_fail "the message box stayed"
e2e_screen | grep -q "Derived Validators" || e2e_fail "the dialog closed with the box"
e2e_wait_cursor_row 15 || e2e_fail "focus not back on row 9: cursor at $(e2e_cursor)"

e2e_keys Escape
e2e_wait_gone "Derived Validators" || e2e_fail "Esc did not close the dialog"
e2e_keys M-x
e2e_expect_clean_exit
