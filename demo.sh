#!/usr/bin/env bash
# Builds keyedit and starts it on the bundled demo installation (unless KELVOR is set).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cmake -S "$here" -B "$here/build" -G Ninja >/dev/null
cmake --build "$here/build" -j "$(nproc)" >/dev/null
export KELVOR="${KELVOR:-$here/build/demo}"
exec "$here/build/keyedit" "$@"
