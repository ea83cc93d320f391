# The Derived dialog under a comma-decimal locale still shows and takes the point.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "de_DE.UTF-8 is not installed: skipped"
    exit 77
fi
e2e_start_app LC_ALL=de_DE.UTF-8
e2e_open_dialog "Derived classes" d 4 "Derived Validators"
e2e_row 12 | grep -qF "Numeric double:  0.00$(printf '%16s' '')0.00 " ||
    e2e_fail "row 6: '$(e2e_row 12)'"
e2e_screen | grep -qF "0,00" && e2e_fail "a comma instead of the point"

e2e_keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab C-y
e2e_text "-12.5"
e2e_wait_row 12 "Numeric double:  -12.5 " || e2e_fail "typed: '$(e2e_row 12)'"
e2e_keys Tab
e2e_text "1.5"
e2e_wait_row 12 "1.50 " || e2e_fail "formatted: '$(e2e_row 12)'"
# Rows 8 and 9 valid, then OK from row 7: everything passes and the dialog closes.
e2e_keys Tab Tab
e2e_text "dallas"
e2e_keys Tab
e2e_text "1234567"
e2e_keys M-k
e2e_wait_gone "Derived Validators" || e2e_fail "OK did not close the valid dialog"
e2e_keys M-x
e2e_expect_clean_exit
