#!/usr/bin/env bash
# Builds the benchmarks into build-bench and runs keycheck against the key file scan on clean key
# files of 100,000 and 1,000,000 lines (about 190 MB, in build-bench/keyfile-data). Extra
# arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEYEDIT_BENCH=ON
cmake --build build-bench --target keycheck_bench
export KEYEDIT_BENCH_DIR="$PWD/build-bench/keyfile-data"
build-bench/bench/keycheck_bench "$@"
