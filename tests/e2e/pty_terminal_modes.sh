# Terminal modes through a pseudo-terminal: cursor shape, the alternate character set, clearing the
# screen without an alternate screen (with tmux, when present, for what the shell finds afterwards).
# The test is tests/pty/terminal_modes.py; this wrapper registers it with CTest and skips without python3.
command -v python3 >/dev/null 2>&1 || { echo "python3 not found: skipped"; exit 77; }
exec python3 "$(dirname "$0")/../pty/terminal_modes.py" "$1"
