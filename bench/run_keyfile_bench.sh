#!/usr/bin/env bash
# Builds the benchmarks into build-bench and runs the key file benchmark. The generated key
# files (up to 1,000,000 lines, about 190 MB) go to build-bench/keyfile-data on the disk, not to
# a memory file system, so that the flush to the disk is really measured. Extra arguments go to
# the benchmark (e.g. --benchmark_filter=Scan).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEYEDIT_BENCH=ON
cmake --build build-bench --target keyfile_bench
export KEYEDIT_BENCH_DIR="$PWD/build-bench/keyfile-data"
build-bench/bench/keyfile_bench "$@"
