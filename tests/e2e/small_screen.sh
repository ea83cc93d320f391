# At 40x12 the Range dialog (47x11) opens shifted to show its first line whole, with the right
# frame, and the typing there in sight; Ctrl+F5 and Home move it to show its top-left corner, End
# back, a drag by the title bar moves it again, and at 80x25 it stays where it was put. Back at
# 40x12, Tab takes the focus down to the last line of More pictures (80x23), which comes into
# sight with what is typed there. At 30x8 the Picture dialog's lines, wider than the screen, show
# with the ends of their labels, the move hint takes its short form, and the menu box scrolls to
# Exit above the status line.
E2E_COLS=40 E2E_ROWS=12
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_app LC_ALL=C.UTF-8

e2e_open_dialog "Range" r 1 "Range Validators"
# Origin 40 - 47 = -7: the right-hand frame is in the last column. (The frame character is
# grouped so that * repeats all its bytes, not its last one, in a locale that is not UTF-8.)
e2e_row 1 | grep -q "Range Validators \(═\)*╗$" || e2e_fail "not shifted to show line 1: '$(e2e_row 1)'"
e2e_wait_cursor_row 3 || e2e_fail "cursor at $(e2e_cursor), not on the row of line 1"
e2e_text "7"
e2e_wait_row 3 "-32768 to 32767:  7" || e2e_fail "typing not shown: '$(e2e_row 3)'"

e2e_keys C-F5
e2e_wait_row 11 "Move  Enter Done  Esc Cancel" || e2e_fail "no hint: '$(e2e_row 11)'"
e2e_keys Home
e2e_wait_row 1 "╔═[■]═" || e2e_fail "Home did not move it: '$(e2e_row 1)'"
e2e_keys End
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
e2e_row 3 | grep -q "^╔═\[■\]═════════ Range Validators \(═\)*╗░" ||
    e2e_fail "not kept at its place: '$(e2e_row 3)'"
e2e_row 5 | grep -q "32767:  7 " || e2e_fail "line 1 lost its text: '$(e2e_row 5)'"

e2e_keys Escape
e2e_wait_gone "Range Validators" || e2e_fail "Esc did not close the dialog"

e2e_tmux resize-window -t e2e -x 40 -y 12
e2e_wait_row 11 "Alt-X Exit" || e2e_fail "no status line at 40x12"
e2e_open_dialog "More pictures" m 1 "More Picture Validators"
for _ in $(seq 16); do e2e_keys Tab; done
e2e_text "ab|"
# The last line, its label's end beside it, on the desktop's last row or above.
e2e_wait_for "leading | needed:  a|b|" || e2e_fail "the last line is not in sight"
row=$(e2e_cursor | cut -d' ' -f2)
[ "$row" -ge 1 ] && [ "$row" -le 10 ] || e2e_fail "cursor at $(e2e_cursor), off the desktop"
e2e_row "$row" | grep -qF "needed:  a|b|" || e2e_fail "cursor not on the last line: row $row"
e2e_row 1 | grep -q "More Picture" && e2e_fail "the title did not go up: '$(e2e_row 1)'"

e2e_keys Escape
e2e_wait_gone "needed:" || e2e_fail "Esc did not close the dialog"

e2e_tmux resize-window -t e2e -x 30 -y 8
e2e_wait_row 7 "Alt-X Exit" || e2e_fail "no status line at 30x8"
e2e_open_dialog "Picture" p 1 "Picture Validators"
e2e_wait_row 3 " to uppercase:" || e2e_fail "line 1 without its label: '$(e2e_row 3)'"
e2e_wait_cursor_row 3 || e2e_fail "cursor at $(e2e_cursor), not on line 1"
e2e_keys Tab
e2e_wait_row 4 "(no spaces):" || e2e_fail "line 2 without its label: '$(e2e_row 4)'"
e2e_keys C-F5
e2e_wait_row 7 " ↑↓←→ Move Enter OK Esc Cancel" || e2e_fail "hint: '$(e2e_row 7)'"
e2e_keys Enter Escape
e2e_wait_gone "(no spaces):" || e2e_fail "Esc did not close the dialog"

e2e_keys F10 End
e2e_wait_row 5 "Exit      Alt+X" || e2e_fail "End did not scroll to Exit: $(e2e_screen)"
e2e_row 7 | grep -q "^ Alt-X Exit" || e2e_fail "status line covered: '$(e2e_row 7)'"
e2e_keys Enter
e2e_expect_clean_exit
