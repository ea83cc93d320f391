# Arguments and unusable terminals: usage, version, a bad argument, an extra one after --help,
# standard input that is no terminal, TERM=dumb and an unknown TERM. Each refusal is one line on
# stderr and leaves the terminal alone.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
out=$E2E_DIR/out
err=$E2E_DIR/err

"$E2E_BIN" --help >"$out" 2>"$err" </dev/null
[ $? = 0 ] || e2e_fail "--help: exit status not 0"
grep -q "Usage" "$out" && [ ! -s "$err" ] || e2e_fail "--help: '$(cat "$out" "$err")'"

"$E2E_BIN" --version >"$out" 2>"$err" </dev/null
[ $? = 0 ] || e2e_fail "--version: exit status not 0"
grep -qx "valdemo [0-9][0-9.]*" "$out" && [ ! -s "$err" ] || e2e_fail "--version: '$(cat "$out" "$err")'"

"$E2E_BIN" --frobnicate >"$out" 2>"$err" </dev/null
[ $? = 2 ] || e2e_fail "bad argument: exit status not 2"
[ ! -s "$out" ] && grep -q "frobnicate" "$err" || e2e_fail "bad argument: '$(cat "$out" "$err")'"

"$E2E_BIN" --help extra >"$out" 2>"$err" </dev/null
[ $? = 2 ] || e2e_fail "--help extra: exit status not 2"
[ ! -s "$out" ] && grep -q "^valdemo: unexpected argument 'extra'$" "$err" ||
    e2e_fail "--help extra: '$(cat "$out" "$err")'"

# refused NAME [e2e_start arguments]: the program, started in the terminal, refuses at once.
refused() {
    local name=$1
    shift
    e2e_start "$@"
    e2e_wait_exit
    [ "$E2E_STATUS" = 1 ] || e2e_fail "$name: exit status $E2E_STATUS, expected 1"
    [ "$(e2e_stderr | wc -l)" = 1 ] && e2e_stderr | grep -q "^valdemo: " ||
        e2e_fail "$name: stderr '$(e2e_stderr)'"
    e2e_terminal_restored || e2e_fail "$name: terminal changed"
}
E2E_STDIN=/dev/null refused "stdin not a terminal"
refused "TERM=dumb" TERM=dumb
refused "unknown TERM" TERM=no-such-terminal-e2e
refused "TERM unset" -u TERM
