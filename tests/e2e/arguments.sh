# The real program's arguments: usage, its version, a bad argument and an extra one after --help.
# (The refusals of unusable terminals are checked through a pty in tests/pty/environments.py.)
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
