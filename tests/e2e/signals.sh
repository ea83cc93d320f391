# SIGTERM and SIGHUP: the program gives the terminal back and dies of the signal.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
for sig in TERM HUP; do
    e2e_start_app
    kill -s "$sig" "$(e2e_pid)"
    e2e_wait_exit
    expected=$((128 + $(kill -l "$sig")))
    [ "$E2E_STATUS" = "$expected" ] || e2e_fail "SIG$sig: exit status $E2E_STATUS, expected $expected"
    e2e_terminal_restored || e2e_fail "SIG$sig: terminal not restored"
done
