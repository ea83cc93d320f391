#!/usr/bin/env bash
# Each libFuzzer target of the fuzz preset for a bounded time: FUZZ_SECONDS (default 60) on
# a corpus under build/fuzz/ seeded from fuzz/corpus/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset fuzz
cmake --build --preset fuzz
for f in build/fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f"); name=${name#fuzz_}
    mkdir -p "build/fuzz/corpus-$name"
    echo "+ fuzz $name"
    "$f" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
         "build/fuzz/corpus-$name" "fuzz/corpus/$name"
done
