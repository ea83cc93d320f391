# While nobody types, the program sleeps in one wait for input with no timeout, and wakes for
# nothing: no CPU time, no context switch. Checked at the desktop, with the menu open, in a dialog,
# and after a lone Esc (its short delay is the only timeout, and it ends).
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

# The blocking calls a wait for input may use, by machine: "syscall-number timeout-argument" with
# the timeout that means "for ever" (poll: -1 as a 32-bit int; ppoll: a null timespec).
case "$(uname -m)" in
    x86_64) waits="7:0xffffffff 271:0x0" ;;
    aarch64) waits="73:0x0" ;;
    *) echo "no table of wait calls for $(uname -m): skipped"; exit 77 ;;
esac

e2e_start_app
pid=$(e2e_pid)
[ -r "/proc/$pid/syscall" ] && [ -n "$(cat "/proc/$pid/syscall" 2>/dev/null)" ] ||
    { echo "/proc/$pid/syscall unreadable: skipped"; exit 77; }

# True while the program is blocked in one of the waits above without a timeout.
_blocked_for_ever() {
    local nr a1 a2 a3 rest w
    read -r nr a1 a2 a3 rest < "/proc/$pid/syscall" || return 1
    for w in $waits; do
        if [ "$nr" = "${w%%:*}" ]; then
            # poll's timeout is an int: only the low 32 bits of the register count.
            [ "$nr" = 7 ] && a3=$(printf '0x%x' $((a3 & 0xffffffff)))
            [ "$a3" = "${w#*:}" ] && return 0
        fi
    done
    return 1
}

# CPU ticks (user + system) and context switches (voluntary + involuntary) so far.
_activity() {
    local ticks switches
    ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    switches=$(awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$pid/status")
    echo "$ticks $switches"
}

_woke_since() { [ "$(_activity | cut -d' ' -f2)" != "$(echo "$1" | cut -d' ' -f2)" ]; }

# idle WHAT: the program reaches the endless wait and then stays in it for a second.
idle() {
    e2e_poll _blocked_for_ever || e2e_fail "$1: not blocked without timeout: $(cat "/proc/$pid/syscall")"
    local before after
    before=$(_activity)
    sleep 1
    after=$(_activity)
    _blocked_for_ever || e2e_fail "$1: left the wait: $(cat "/proc/$pid/syscall")"
    [ "$before" = "$after" ] || e2e_fail "$1: woke while idle (ticks switches: $before -> $after)"
}

idle "desktop"

e2e_keys F10
e2e_wait_for "String Lookup" || e2e_fail "F10 did not open the menu"
idle "menu open"
e2e_keys Escape
e2e_wait_gone "String Lookup" || e2e_fail "Esc did not close the menu"

e2e_open_dialog "Derived classes" f 7 "Filter Validators"
e2e_text "123"
e2e_wait_row 9 "123" || e2e_fail "typing showed nothing: '$(e2e_row 9)'"
idle "Filter dialog"
e2e_keys Escape
e2e_wait_gone "Filter Validators" || e2e_fail "Esc did not close the dialog"

# A lone Esc on the desktop does nothing; the wait for a second key ends after the short delay.
quiet=$(_activity)
e2e_keys Escape
e2e_poll _woke_since "$quiet" || e2e_fail "the Esc did not wake the program"
idle "after a lone Esc"

e2e_keys M-x
e2e_expect_clean_exit
