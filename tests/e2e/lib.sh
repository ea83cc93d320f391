# Shared helpers for the end-to-end scripts: the program in a detached tmux session of 80x25 (or
# E2E_COLS x E2E_ROWS) on a private server, driven with send-keys and read with capture-pane.
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_init "$1"              # skips (77) without tmux; cleans up on every exit
#   e2e_start                  # the program in a fresh session (optional: env assignments)
#   e2e_wait_for "Validator Examples" || e2e_fail "no menu bar"
#   e2e_keys F10 Enter         # tmux key names
#   e2e_text "abc"             # literal characters
#   e2e_wait_exit; [ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS"
#   e2e_terminal_restored || e2e_fail "terminal not restored"
#
# The program runs under a small wrapper inside the pane that records `stty -g` before and after,
# the program's pid and its exit status (128 + n when it died of signal n), then keeps the pane
# open so that its final state (alternate screen, cursor) can be inspected.

E2E_TIMEOUT=${E2E_TIMEOUT:-10}  # seconds any single wait may take
E2E_COLS=${E2E_COLS:-80}        # size of the program's session
E2E_ROWS=${E2E_ROWS:-25}

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${E2E_DIR:-}" ]; then
        [ -s "$E2E_DIR/status" ] && echo "exit status: $(cat "$E2E_DIR/status")" >&2
        [ -s "$E2E_DIR/stderr" ] && echo "stderr: $(cat "$E2E_DIR/stderr")" >&2
    fi
    if [ -n "${E2E_SOCKET:-}" ] && e2e_tmux has-session -t e2e 2>/dev/null; then
        echo "--- screen ---" >&2
        e2e_screen >&2
        echo "--------------" >&2
    fi
    exit 1
}

e2e_tmux() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

e2e_cleanup() {
    if [ -n "${E2E_SOCKET:-}" ]; then
        tmux -L "$E2E_SOCKET" kill-server 2>/dev/null
    fi
    if [ -n "${E2E_DIR:-}" ]; then
        rm -rf "$E2E_DIR"
    fi
}

# e2e_init BINARY: checks the tools and the binary, makes a scratch directory and a unique socket.
e2e_init() {
    E2E_BIN=$1
    if ! command -v tmux >/dev/null 2>&1; then
        echo "tmux not found: skipped"
        exit 77
    fi
    [ -n "$E2E_BIN" ] && [ -x "$E2E_BIN" ] || { echo "FAIL: no program at '$E2E_BIN'" >&2; exit 1; }
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/valdemo-e2e.XXXXXX") || exit 1
    E2E_SOCKET="valdemo-e2e-$$-$(basename "$E2E_DIR")"
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM HUP
    # A session that lives as long as the script keeps the server up between the program's
    # sessions (a server whose last session ends shuts down, racing the next start).
    e2e_tmux new-session -d -s hold -x 80 -y 25 "sleep 3600" ||
        { echo "FAIL: tmux could not start a server" >&2; exit 1; }
}

# e2e_start [NAME=VALUE ...] [-- ARG ...]: kills any previous session and starts the program in a
# new one. The assignments go into the program's environment; arguments after -- go to it. With
# E2E_STDIN set, the program's standard input comes from that file instead of the terminal; with
# E2E_STDOUT set, its standard output goes to that file.
e2e_start() {
    local envs=() args=() a
    while [ $# -gt 0 ]; do
        if [ "$1" = -- ]; then
            shift
            args=("$@")
            break
        fi
        envs+=("$1")
        shift
    done
    e2e_tmux kill-session -t e2e 2>/dev/null
    rm -f "$E2E_DIR"/before "$E2E_DIR"/after "$E2E_DIR"/status "$E2E_DIR"/pid "$E2E_DIR"/stderr
    {
        echo 'stty -g > "$1/before"'
        printf 'sh -c '\''echo $$ > "$1/pid"; exec env'
        for a in "${envs[@]}"; do printf ' %q' "$a"; done
        printf ' %q' "$E2E_BIN"
        for a in "${args[@]}"; do printf ' %q' "$a"; done
        printf ' 2> "$1/stderr"'
        [ -n "${E2E_STDIN:-}" ] && printf ' < %q' "$E2E_STDIN"
        [ -n "${E2E_STDOUT:-}" ] && printf ' > %q' "$E2E_STDOUT"
        echo \'' sh "$1"'
        echo 'echo $? > "$1/status.tmp"'
        echo 'stty -g > "$1/after"'
        echo 'mv "$1/status.tmp" "$1/status"'
        echo 'exec sleep 3600'
    } > "$E2E_DIR/run.sh"
    e2e_tmux new-session -d -s e2e -x "$E2E_COLS" -y "$E2E_ROWS" "sh $E2E_DIR/run.sh $E2E_DIR" ||
        e2e_fail "tmux could not start a session"
}

# The pane as text, one line per row.
e2e_screen() { e2e_tmux capture-pane -p -t e2e; }

# e2e_keys KEY...: tmux key names (Enter, Escape, Tab, BTab, F10, M-v, C-y, ...).
e2e_keys() { e2e_tmux send-keys -t e2e "$@"; }

# e2e_text STRING: the characters of STRING, typed literally.
e2e_text() { e2e_tmux send-keys -t e2e -l -- "$1"; }

# e2e_bytes HEX...: raw bytes into the pane's input (for sequences tmux has no key name for).
e2e_bytes() { e2e_tmux send-keys -t e2e -H "$@"; }

# e2e_drag X0 Y0 X1 Y1: the left button pressed at (X0, Y0), moved to (X1, Y1) with it held and
# released there, as SGR mouse reports (0-based screen columns and rows).
e2e_drag() {
    local seq hex=() i
    seq=$(printf '\033[<0;%d;%dM\033[<32;%d;%dM\033[<0;%d;%dm' $(($1 + 1)) $(($2 + 1)) \
        $(($3 + 1)) $(($4 + 1)) $(($3 + 1)) $(($4 + 1)))
    for ((i = 0; i < ${#seq}; i++)); do hex+=("$(printf '%02x' "'${seq:i:1}")"); done
    e2e_bytes "${hex[@]}"
}

# e2e_poll COMMAND...: runs COMMAND every 50 ms until it succeeds or E2E_TIMEOUT passes.
e2e_poll() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while ! "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

_e2e_has() { e2e_screen | grep -qF -- "$1"; }
_e2e_lacks() { ! e2e_screen | grep -qF -- "$1"; }
_e2e_row_has() { e2e_screen | sed -n "$(($1 + 1))p" | grep -qF -- "$2"; }

# e2e_wait_for TEXT / e2e_wait_gone TEXT: until TEXT is (no longer) somewhere on the screen.
e2e_wait_for() { e2e_poll _e2e_has "$1"; }
e2e_wait_gone() { e2e_poll _e2e_lacks "$1"; }
# e2e_wait_row Y TEXT: until row Y (0-based) contains TEXT.
e2e_wait_row() { e2e_poll _e2e_row_has "$1" "$2"; }

# e2e_row Y: row Y (0-based) of the screen.
e2e_row() { e2e_screen | sed -n "$(($1 + 1))p"; }

# e2e_col TEXT: the 0-based column where TEXT first starts on the screen, or -1.
e2e_col() {
    e2e_screen | awk -v t="$1" 'BEGIN { c = -1 } c < 0 { i = index($0, t); if (i) c = i - 1 } END { print c }'
}

# e2e_cursor: the pane's cursor position as "X Y" (0-based).
e2e_cursor() { e2e_tmux display-message -p -t e2e '#{cursor_x} #{cursor_y}'; }

_e2e_cursor_row_is() { [ "$(e2e_cursor | cut -d' ' -f2)" = "$1" ]; }
# e2e_wait_cursor_row Y: until the cursor is on row Y (0-based).
e2e_wait_cursor_row() { e2e_poll _e2e_cursor_row_is "$1"; }

# e2e_mouse_on: true when the program has asked the terminal for mouse reports.
e2e_mouse_on() {
    [ "$(e2e_tmux display-message -p -t e2e '#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}')" != 000 ]
}

# Pane state: 1 while the pane shows the alternate screen / has a visible cursor.
e2e_alternate_on() { e2e_tmux display-message -p -t e2e '#{alternate_on}'; }
e2e_cursor_visible() { e2e_tmux display-message -p -t e2e '#{cursor_flag}'; }

# e2e_pid: the program's process id once it has started.
e2e_pid() {
    e2e_poll test -s "$E2E_DIR/pid" || e2e_fail "the program did not start"
    cat "$E2E_DIR/pid"
}

# e2e_wait_exit: waits for the program to end; sets E2E_STATUS (128 + n after signal n).
e2e_wait_exit() {
    e2e_poll test -s "$E2E_DIR/status" || e2e_fail "the program did not end"
    E2E_STATUS=$(cat "$E2E_DIR/status")
}

# e2e_stderr: what the program wrote to stderr.
e2e_stderr() { cat "$E2E_DIR/stderr" 2>/dev/null; }

# e2e_terminal_restored: after e2e_wait_exit, the tty settings equal those before the start, the
# pane has left the alternate screen and shows its cursor. Reports what differs.
e2e_terminal_restored() {
    local ok=0
    if ! cmp -s "$E2E_DIR/before" "$E2E_DIR/after"; then
        echo "stty before: $(cat "$E2E_DIR/before")" >&2
        echo "stty after:  $(cat "$E2E_DIR/after")" >&2
        ok=1
    fi
    [ "$(e2e_alternate_on)" = 0 ] || { echo "still in the alternate screen" >&2; ok=1; }
    [ "$(e2e_cursor_visible)" = 1 ] || { echo "cursor hidden" >&2; ok=1; }
    return $ok
}

# e2e_start_app [e2e_start arguments]: starts the program and waits for its menu bar and status
# line.
e2e_start_app() {
    e2e_start "$@"
    e2e_wait_row 0 "Validator Examples" || e2e_fail "no menu bar"
    e2e_wait_row $((E2E_ROWS - 1)) "Alt-X Exit" || e2e_fail "no status line"
}

# e2e_expect_clean_exit: waits for the program to end, then checks exit status 0 and the terminal.
e2e_expect_clean_exit() {
    e2e_wait_exit
    [ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS, expected 0; stderr: $(e2e_stderr)"
    e2e_terminal_restored || e2e_fail "terminal not restored"
}

# e2e_open_dialog ITEM LETTER ROW TITLE: opens the Validator Examples menu with Alt-V, waits for
# ITEM in it, picks the entry by its hot LETTER and waits for TITLE on row ROW (0-based).
e2e_open_dialog() {
    e2e_keys M-v
    e2e_wait_for "$1" || e2e_fail "menu did not open"
    e2e_keys "$2"
    e2e_wait_row "$3" "$4" || e2e_fail "no $4 dialog on row $3"
}
