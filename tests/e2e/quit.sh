# The Exit menu item and a click on the status item end the program with status 0 and leave the
# terminal as it was.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

e2e_start_app
e2e_keys M-v
e2e_wait_for "Exit" || e2e_fail "menu did not open"
e2e_keys x
e2e_expect_clean_exit

e2e_start_app
if e2e_mouse_on; then
    e2e_click 3 24
    e2e_expect_clean_exit
else
    echo "the program asked for no mouse reports: status item click skipped"
    e2e_keys M-x
    e2e_expect_clean_exit
fi
