#!/usr/bin/env bash
# Builds keyedit and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL, where set, say how many jobs at once.
cmake -S . -B build -G Ninja -DBUILD_TESTING=ON ${KEYEDIT_CMAKE_FLAGS:-}
cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
ctest --test-dir build --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
