# Menu bar and status line; F10 and Alt-V open the menu, Alt-F does not; Alt-X quits cleanly.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_app
e2e_row 0 | grep -q '^ *Validator Examples *$' || e2e_fail "menu bar: '$(e2e_row 0)'"
e2e_row 24 | grep -q '^ *Alt-X Exit *$' || e2e_fail "status line: '$(e2e_row 24)'"

e2e_keys F10
e2e_wait_for "String Lookup" || e2e_fail "F10 did not open the menu"
e2e_keys Escape
e2e_wait_gone "String Lookup" || e2e_fail "Esc did not close the menu"

e2e_keys M-v
e2e_wait_for "Derived classes" || e2e_fail "Alt-V did not open the menu"
e2e_keys Escape
e2e_wait_gone "Derived classes" || e2e_fail "Esc did not close the menu"

# Alt-F is the menu entry's own key code, which is no hot key: had it opened the menu, the x after
# it would choose Exit. F10 then shows that both keys were read.
e2e_keys M-f x F10
e2e_wait_for "String Lookup" || e2e_fail "Alt-F x ended the program or F10 failed"
e2e_keys Escape
e2e_wait_gone "String Lookup" || e2e_fail "Esc did not close the menu"
e2e_keys M-x
e2e_expect_clean_exit
