#!/usr/bin/env bash
# Builds the benchmarks into build-bench (or $KEYEDIT_BENCH_BUILD) and prints, from one run:
# the start to the first frame (time and bytes) against dialog(1) and, where valgrind is
# installed, callgrind's count of the instructions to the first wait, a key's latency, the bytes
# of a bar move and of a full repaint (bench/terminal_bench.cpp); then the wake-ups of the real
# program left alone for 10 s in each of its four waits (main menu, pick list, help viewer,
# value prompt): the voluntary context switches /proc counts for it, on a copy of the demo
# installation in tmux. Needs dialog and tmux (apt-get install dialog tmux).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${KEYEDIT_BENCH_BUILD:-build-bench}"
command -v dialog >/dev/null || { echo "dialog is not installed (apt-get install dialog)" >&2; exit 1; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEYEDIT_BENCH=ON >/dev/null
cmake --build "$build" --target terminal_bench keyedit demo_installation >/dev/null
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
"$build/bench/terminal_bench"
[ "${KEYEDIT_BENCH_NO_IDLE:-}" = 1 ] && exit 0

work="$(mktemp -d)"
socket="$work/tmux.sock"
cleanup() {
    tmux -S "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cp -r "$build/demo" "$work/demo"
tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "exec env -i PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 KELVOR='$work/demo/' '$PWD/$build/keyedit'"
shows() { tmux -S "$socket" capture-pane -p | grep -q "$1"; }
waitfor() {
    for _ in $(seq 100); do shows "$1" && return 0; sleep 0.05; done
    echo "keyedit did not show \"$1\"" >&2
    exit 1
}
waitfor "Leave keyedit"
pid="$(tmux -S "$socket" display-message -p '#{pane_pid}')"
[ "$(cat "/proc/$pid/comm")" = keyedit ] || { echo "pane process $pid is not keyedit" >&2; exit 1; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status"; }
seconds=10
idle() {
    sleep 0.5
    local before after
    before="$(switches)"
    sleep "$seconds"
    after="$(switches)"
    printf '%-34s  %12d\n' "$1" $((after - before))
}
echo
printf '%-34s  %12s\n' "left alone for ${seconds} s" "wake-ups"
idle "main menu"
tmux -S "$socket" send-keys C-F1
waitfor "ANWENDER"
idle "help viewer"
tmux -S "$socket" send-keys Escape
waitfor "Leave keyedit"
tmux -S "$socket" send-keys F1
waitfor "<Type a name>"
idle "pick list (key files)"
tmux -S "$socket" send-keys Enter
waitfor "Name of the key file"
idle "value prompt (new key file name)"
echo "goal: 0 (a wait sleeps in the kernel until a key, a click, a resize or a signal)"
