#!/usr/bin/env bash
# Builds keyedit and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
cmake -S . -B build -G Ninja -DBUILD_TESTING=ON ${KEYEDIT_CMAKE_FLAGS:-}
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
