#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them all in parallel, each for DURATION seconds
# (default 60), from the seed corpora in fuzz/corpus/. What they learn goes to
# build-fuzz/corpus/<target>, findings to build-fuzz/findings/<target>/, a log per target to
# build-fuzz/logs/. Ends non-zero when any target found something.
#
#   fuzz/run_all.sh [DURATION] [TARGET...]     e.g. fuzz/run_all.sh 600, fuzz/run_all.sh 30 key_file
#   FUZZ_JOBS=4 fuzz/run_all.sh ...            how many run at once (default 8), and how many
#                                              build at once unless CMAKE_BUILD_PARALLEL_LEVEL says
set -euo pipefail
cd "$(dirname "$0")/.."
duration=${1:-60}
shift || true
jobs=${FUZZ_JOBS:-8}
build=build-fuzz

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DKEYEDIT_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target fuzz_targets -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do t=$(basename "$f" .cpp); targets+=("${t#fuzz_}"); done
fi
mkdir -p "$build/logs"

run_one() {
  local t=$1 duration=$2 build=$3
  local corpus="$build/corpus/$t" findings="$build/findings/$t/"
  mkdir -p "$corpus" "$findings"
  local dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  # A run that does not end within its time and a minute more is itself a finding (a hang).
  if timeout $((duration + 60)) "$build/fuzz/fuzz_$t" -max_total_time="$duration" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings" "${dict[@]}" \
      "$corpus" "fuzz/corpus/$t" >"$build/logs/$t.log" 2>&1; then
    local runs cov
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$')
    cov=$(grep -o 'DONE *cov: [0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$')
    printf '%-16s ok       %10s runs  coverage %s\n' "$t" "${runs:-?}" "${cov:-?}"
  else
    printf '%-16s FINDING  see %s and %s\n' "$t" "$build/logs/$t.log" "$findings"
    return 1
  fi
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$duration" "$build"
