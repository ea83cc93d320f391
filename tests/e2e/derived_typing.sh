# Typing into the formatted column of the Derived dialog: signs, grouping, the undone ninth digit,
# padded decimals with the cursor on the typed fraction, the undone third decimal.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_app
e2e_open_dialog "Derived classes" d 4 "Derived Validators"

# Row 1, formatted: 0, then - 5 0 - + gives +50.
e2e_keys Tab
e2e_text "-5"
e2e_wait_row 7 "0$(printf '%21s' '')-5 " || e2e_fail "'-5': '$(e2e_row 7)'"
e2e_text "0-+"
e2e_wait_row 7 "0$(printf '%20s' '')+50 " || e2e_fail "'+50': '$(e2e_row 7)'"

# Row 5, formatted: the ninth digit would make the display text 11 characters long.
e2e_keys Tab Tab Tab Tab Tab Tab Tab Tab
e2e_text "123456789"
e2e_wait_row 11 "0$(printf '%13s' '')12,345,678 " || e2e_fail "row 5: '$(e2e_row 11)'"

# Row 6, formatted: focus turned 0.00 into 0; 1234.5 shows as 1,234.50 with the cursor on the
# last place; a third decimal is undone.
e2e_keys Tab Tab
e2e_text "1234.5"
e2e_wait_row 12 "0.00$(printf '%12s' '')1,234.50 " || e2e_fail "row 6: '$(e2e_row 12)'"
e2e_poll test "$(e2e_cursor)" = "66 12" || e2e_fail "cursor at $(e2e_cursor), expected 66 12"
e2e_text "67"
e2e_wait_row 12 "0.00$(printf '%12s' '')1,234.56 " || e2e_fail "third decimal: '$(e2e_row 12)'"
e2e_keys BSpace BSpace BSpace BSpace BSpace BSpace BSpace
e2e_wait_row 12 "0.00$(printf '%16s' '')0.00 " || e2e_fail "after Backspace: '$(e2e_row 12)'"

e2e_keys Escape
e2e_wait_gone "Derived Validators" || e2e_fail "Esc did not close the dialog"
e2e_keys M-x
e2e_expect_clean_exit
