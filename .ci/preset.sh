#!/usr/bin/env bash
# The whole suite in one of the forms a packager or another compiler builds: configure, build
# and test with the preset named (asan, shared, clang, o3).
#
# .ci/preset.sh PRESET
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset "$1"
cmake --build --preset "$1"
ctest --preset "$1"
