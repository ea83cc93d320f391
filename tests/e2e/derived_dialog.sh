# The Derived dialog as it opens: headings, zeros in both numeric columns (two decimals for the
# double row), empty text rows, the focus in the first line; Esc closes it.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_app
e2e_open_dialog "Derived classes" d 4 "Derived Validators"
e2e_row 6 | grep -q "Unformatted    Formatted" || e2e_fail "headings: '$(e2e_row 6)'"

# Unformatted line at columns 42-53 (text from 43), formatted at 56-67 (right end at 66).
gap22=$(printf '%22s' '')
gap16=$(printf '%16s' '')
row=7
for label in "Numeric short:" "Numeric unsigned short:" "Numeric int:" "Numeric unsigned int:" \
    "Numeric long:"; do
    e2e_row $row | grep -qF -- "$label  0${gap22}0 " || e2e_fail "row $row: '$(e2e_row $row)'"
    row=$((row + 1))
done
e2e_row 12 | grep -qF -- "Numeric double:  0.00${gap16}0.00 " || e2e_fail "row 12: '$(e2e_row 12)'"
for pair in "13 Picture allowing empty field:" "14 Case insensitive string list:" \
    "15 User definable error message:"; do
    r=${pair%% *}
    label=${pair#* }
    e2e_row "$r" | grep -qE -- "${label} {14}" || e2e_fail "row $r: '$(e2e_row "$r")'"
done
e2e_wait_cursor_row 7 || e2e_fail "focus not in the first line: cursor at $(e2e_cursor)"

e2e_keys Escape
e2e_wait_gone "Derived Validators" || e2e_fail "Esc did not close the dialog"
e2e_keys M-x
e2e_expect_clean_exit
