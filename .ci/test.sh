#!/usr/bin/env bash
# The README's test command, exactly as written there, after the headless terminal emulator
# the renderer's output is played on (tests/emulator).
set -euo pipefail
cd "$(dirname "$0")/.."

(cd tests/emulator && npm ci --no-audit --no-fund)
test_cmd=$(grep -m2 '^cmake --preset' README.md | tail -n1)
echo "+ $test_cmd"
bash -c "$test_cmd"
