# The real program in tmux under valgrind's memcheck: every dialog opened from the menu, typed
# into, refused with its error box where it can be, closed; then Alt-X. Memcheck must report no
# error and no definite or indirect leak (the terminal library keeps memory that is still
# reachable or possibly lost at exit; that does not count).
# Skips (77) without tmux or valgrind and for sanitizer builds, which cannot run under valgrind.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
if ! command -v valgrind >/dev/null 2>&1; then
    echo "valgrind not found: skipped"
    exit 77
fi
if grep -qa __asan_init "$E2E_BIN"; then
    echo "sanitizer build: skipped"
    exit 77
fi
E2E_TIMEOUT=${VALDEMO_VALGRIND_TIMEOUT:-60}  # memcheck runs the program many times slower
program=$E2E_BIN
log=$E2E_DIR/memcheck.log
E2E_BIN=$(command -v valgrind)
e2e_start_app -- --tool=memcheck --error-exitcode=1 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect --log-file="$log" "$program"

# open LETTER TITLE: the dialog through F10 and the item's hot letter.
open() {
    e2e_keys F10
    e2e_wait_for "Derived classes" || e2e_fail "the menu did not open for $2"
    e2e_keys "$1"
    e2e_wait_for "$2" || e2e_fail "no $2 dialog"
}
# answer TEXT: an error box showing TEXT appears and Enter closes it.
answer() {
    e2e_wait_for "$1" || e2e_fail "no error box with '$1'"
    e2e_keys Enter
    e2e_wait_gone "$1" || e2e_fail "the error box '$1' stayed"
}
# close TITLE: Esc closes the dialog.
close() {
    e2e_keys Escape
    e2e_wait_gone "$1" || e2e_fail "Esc did not close $1"
}

open f "Filter Validators"
e2e_text "12ab3"
e2e_wait_for " 123 " || e2e_fail "filter line: letters not refused"
e2e_keys M-k
e2e_wait_gone "Filter Validators" || e2e_fail "OK did not close the Filter dialog"

open r "Range Validators"
e2e_text "-"
e2e_keys M-k
answer "Value not in the"
close "Range Validators"

open s "String Lookup Validators"
e2e_text "x"
e2e_keys Tab
answer "Input is not in list"
close "String Lookup Validators"

open p "Picture Validators"
e2e_text "hello"
e2e_wait_for "HELLO" || e2e_fail "picture line: no upper case"
e2e_keys M-k
answer "Error in picture format."
close "Picture Validators"

open m "More Picture Validators"
e2e_keys Tab Tab
e2e_text "123456789"
e2e_wait_for "123-45-6789" || e2e_fail "SSN line: dashes not filled in"
e2e_keys M-k
answer "Error in picture format."
close "More Picture Validators"

open d "Derived Validators"
e2e_keys M-k
answer "You can't press OK"
close "Derived Validators"

e2e_keys M-x
e2e_wait_exit
summary=$(sed -n '/HEAP SUMMARY/,$p' "$log" | sed 's/^==[0-9]*== //')
[ "$E2E_STATUS" = 0 ] || { cat "$log" >&2; e2e_fail "exit status $E2E_STATUS under memcheck"; }
grep -q 'ERROR SUMMARY: 0 errors' "$log" || { cat "$log" >&2; e2e_fail "memcheck reported errors"; }
echo "$summary" | grep -q 'definitely lost: 0 bytes\|All heap blocks were freed' ||
    { cat "$log" >&2; e2e_fail "definite leaks"; }
echo "$summary" | grep -q 'indirectly lost: 0 bytes\|All heap blocks were freed' ||
    { cat "$log" >&2; e2e_fail "indirect leaks"; }
e2e_terminal_restored || e2e_fail "terminal not restored"
echo "$summary" | grep -E 'in use at exit|total heap usage|lost:|reachable:|ERROR SUMMARY'
