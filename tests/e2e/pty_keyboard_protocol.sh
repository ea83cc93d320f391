# The keyboard enhancement protocol through a pseudo-terminal: a terminal that answers the query
# and one that does not. The test is tests/pty/keyboard_protocol.py; this wrapper registers it with
# CTest and skips without python3.
command -v python3 >/dev/null 2>&1 || { echo "python3 not found: skipped"; exit 77; }
exec python3 "$(dirname "$0")/../pty/keyboard_protocol.py" "$1"
