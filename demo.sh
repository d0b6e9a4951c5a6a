#!/usr/bin/env bash
# Builds keyedit and the demo installation (nothing else), then starts keyedit on a fresh copy
# of the demo in build/demo-run, so that every start begins from the same key files.
#   ./demo.sh --keep   starts on the copy as the last run left it
# KELVOR, when set, wins: keyedit then runs on that installation and nothing is copied. Every
# other parameter goes to keyedit (-m: no mouse; --version only builds and says the version).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/build"
keep=false
args=()
for arg in "$@"; do
    if [ "$arg" = --keep ]; then keep=true; else args+=("$arg"); fi
done

echo "== configuring $build"
# The demo needs no test framework; ./test.sh turns the tests on again in the same directory.
cmake -S "$here" -B "$build" -G Ninja -DBUILD_TESTING=OFF
echo "== building keyedit and the demo installation"
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target keyedit demo_installation

if [ -z "${KELVOR:-}" ]; then
    run="$build/demo-run"
    if ! $keep || [ ! -d "$run" ]; then
        rm -rf "$run"
        cp -r "$build/demo" "$run"
    fi
    export KELVOR="$run"
fi
echo "== starting keyedit on $KELVOR"
exec "$build/keyedit" ${args[@]+"${args[@]}"}
