# The status item acts on the release over it: pressed on "Alt-X Exit", slid off and released
# elsewhere the program goes on; slid off and back on, the release ends it with status 0.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

# mouse B X Y FINAL: one SGR mouse report at 0-based column X, row Y; B is the button code
# (0 left, 32 added for a motion), FINAL M for a press or motion, m for a release.
mouse() {
    local seq hex=() i
    seq=$(printf '\033[<%d;%d;%d%s' "$1" $(($2 + 1)) $(($3 + 1)) "$4")
    for ((i = 0; i < ${#seq}; i++)); do hex+=("$(printf '%02x' "'${seq:i:1}")"); done
    e2e_bytes "${hex[@]}"
}

e2e_start_app
e2e_mouse_on || { echo "the program asked for no mouse reports: skipped"; exit 77; }
[ "$(e2e_col "Alt-X Exit")" = 1 ] || e2e_fail "status item not in column 1: '$(e2e_row 24)'"

mouse 0 3 24 M
mouse 32 20 24 M
mouse 32 40 12 M
mouse 0 40 12 m
# F10 after the release shows that everything before it was read, and that the program runs.
e2e_keys F10
e2e_wait_for "String Lookup" || e2e_fail "the program is gone or did not read F10"
[ -s "$E2E_DIR/status" ] && e2e_fail "the program ended on a release away from the item"
e2e_keys Escape
e2e_wait_gone "String Lookup" || e2e_fail "Esc did not close the menu"

mouse 0 3 24 M
mouse 32 40 12 M
mouse 32 8 24 M
mouse 0 8 24 m
e2e_expect_clean_exit
