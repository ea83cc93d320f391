# Exit paths through a pseudo-terminal: Alt-X, Exit, a status click, every signal whose default
# action ends the process, signals ignored from the start, stop and continue.
# The test is tests/pty/exit_paths.py; this wrapper registers it with CTest and skips without python3.
command -v python3 >/dev/null 2>&1 || { echo "python3 not found: skipped"; exit 77; }
exec python3 "$(dirname "$0")/../pty/exit_paths.py" "$1"
