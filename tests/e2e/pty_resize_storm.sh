# A resize storm while typing into a dialog, compared with a fresh run (tmux as the emulator).
# The test is tests/pty/resize_storm.py; this wrapper registers it with CTest and skips without python3.
command -v python3 >/dev/null 2>&1 || { echo "python3 not found: skipped"; exit 77; }
exec python3 "$(dirname "$0")/../pty/resize_storm.py" "$1"
