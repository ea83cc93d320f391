#!/usr/bin/env bash
# Debian's default flags, build type None, warnings not errors (as a distribution builds).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/debflags -G Ninja -DCMAKE_BUILD_TYPE=None -DVALDEMO_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build build/debflags
(cd build/debflags && ctest --output-on-failure -j 4 --no-tests=error)
