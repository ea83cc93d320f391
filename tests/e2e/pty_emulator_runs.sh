# Frames made of runs against real emulators (xterm.js headless, tmux): the same screens as cell by
# cell. The test is tests/pty/emulator_runs.py; it skips without tic, and without both node_modules and tmux.
command -v python3 >/dev/null 2>&1 || { echo "python3 not found: skipped"; exit 77; }
exec python3 "$(dirname "$0")/../pty/emulator_runs.py" "$1"
