# At 40x12 the Range dialog (47x11) opens with its top-left corner on the screen and the typing
# in its first line in sight; Ctrl+F5 and End move it to show its right-hand side, a drag by the
# title bar moves it again, and at 80x25 it stays where it was put.
E2E_COLS=40 E2E_ROWS=12
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_app LC_ALL=C.UTF-8

e2e_open_dialog "Range" r 1 "Range Validators"
e2e_row 1 | grep -q "^╔═\[■\]═" || e2e_fail "no top-left corner and close box: '$(e2e_row 1)'"
e2e_wait_cursor_row 3 || e2e_fail "cursor at $(e2e_cursor), not on the row of line 1"
e2e_text "7"
e2e_wait_row 3 "32767:  7" || e2e_fail "typing not shown: '$(e2e_row 3)'"

e2e_keys C-F5
e2e_wait_row 11 "Move  Enter Done  Esc Cancel" || e2e_fail "no hint: '$(e2e_row 11)'"
e2e_keys End
# Origin 40 - 47 = -7: the right-hand frame is in the last column.
e2e_wait_row 1 "Validators ══════════════╗" || e2e_fail "End did not move it: '$(e2e_row 1)'"
e2e_keys Enter
e2e_wait_row 11 "Alt-X Exit" || e2e_fail "Enter did not end the move"
e2e_row 1 | grep -q "╗$" || e2e_fail "Enter moved it: '$(e2e_row 1)'"

# Held at column 20 of the title row, dragged 7 columns right and 2 rows down: origin (0, 2).
e2e_drag 20 1 27 3
e2e_wait_row 3 "╔═[■]═" || e2e_fail "the drag did not move it: '$(e2e_row 3)'"
e2e_row 1 | grep -q "═" && e2e_fail "frame left behind: '$(e2e_row 1)'"

e2e_tmux resize-window -t e2e -x 80 -y 25
e2e_wait_row 24 "Alt-X Exit" || e2e_fail "no status line at 80x25"
e2e_row 3 | grep -q "^╔═\[■\]═════════ Range Validators ═*╗░" ||
    e2e_fail "not kept at its place: '$(e2e_row 3)'"
e2e_row 5 | grep -q "32767:  7 " || e2e_fail "line 1 lost its text: '$(e2e_row 5)'"

e2e_keys Escape
e2e_wait_gone "Range Validators" || e2e_fail "Esc did not close the dialog"
e2e_keys M-x
e2e_expect_clean_exit
