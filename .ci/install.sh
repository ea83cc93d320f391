#!/usr/bin/env bash
# Install into a temporary prefix, move it (the package must not depend on where it was
# installed), and build the consumers against it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default
stage=$(mktemp -d /tmp/valdemo-prefix.XXXXXX)
cmake --install build/default --prefix "$stage/installed"
mv "$stage/installed" "$stage/moved"
"$stage/moved/bin/valdemo" --version
.ci/check_consumers.sh "$stage/moved"
rm -rf "$stage"
