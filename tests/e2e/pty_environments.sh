# Hostile environments through a pseudo-terminal: refusals, the colour fallback, tiny sizes,
# COLUMNS and LINES against the terminal's own size (that part in tmux, skipped without it).
# The test is tests/pty/environments.py; this wrapper registers it with CTest and skips without python3.
command -v python3 >/dev/null 2>&1 || { echo "python3 not found: skipped"; exit 77; }
exec python3 "$(dirname "$0")/../pty/environments.py" "$1"
