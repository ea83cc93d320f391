# The Filter dialog opens centred with the cursor in line 1, refuses keys outside each line's set,
# and Esc closes it.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_app
e2e_keys M-v
e2e_wait_for "Filter" || e2e_fail "menu did not open"
e2e_keys f
# 69 x 10 on the desktop of rows 1 to 23: columns 5 to 73, rows 7 to 16.
e2e_wait_row 7 "Filter Validators" || e2e_fail "dialog not on rows 7 to 16"
e2e_row 16 | grep -q "Filter Validators" && e2e_fail "title on the wrong row"
e2e_wait_cursor_row 9 || e2e_fail "cursor at $(e2e_cursor), not on the row of line 1"
read -r x y <<<"$(e2e_cursor)"
[ "$x" -ge 58 ] && [ "$x" -lt 70 ] || e2e_fail "cursor at $x,$y, not in line 1"

e2e_text "a1b2 c3.-"
e2e_wait_row 9 "Digits 0-9 only:  123 " || e2e_fail "line 1: '$(e2e_row 9)'"
e2e_keys Tab
e2e_text "aBc D1"
e2e_wait_row 10 "Uppercase A-Z only:  BD " || e2e_fail "line 2: '$(e2e_row 10)'"
e2e_keys Tab Tab
e2e_text "1.2.-+x"
e2e_wait_row 12 "in no specific order:  1.2.-+ " || e2e_fail "line 4: '$(e2e_row 12)'"

e2e_keys Escape
e2e_wait_gone "Filter Validators" || e2e_fail "Esc did not close the dialog"
e2e_keys M-x
e2e_expect_clean_exit
