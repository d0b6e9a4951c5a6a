#!/usr/bin/env bash
# Builds the benchmarks into build-bench (or $KEYEDIT_BENCH_BUILD) and runs the terminal
# benchmark (bytes and time to present the whole page against a bar moved by one row), then
# measures the idle CPU of the real program: keyedit on a copy of the demo installation at the
# main menu in tmux, its user and system time over 10 s. Extra arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${KEYEDIT_BENCH_BUILD:-build-bench}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKEYEDIT_BENCH=ON
cmake --build "$build" --target terminal_bench keyedit demo_installation
"$build/bench/terminal_bench" "$@"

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
for _ in $(seq 100); do
    tmux -S "$socket" capture-pane -p | grep -q "Key file" && break
    sleep 0.1
done
tmux -S "$socket" capture-pane -p | grep -q "Key file" || { echo "keyedit did not reach the main menu" >&2; exit 1; }
pid="$(tmux -S "$socket" display-message -p '#{pane_pid}')"
[ "$(cat "/proc/$pid/comm")" = keyedit ] || { echo "pane process $pid is not keyedit" >&2; exit 1; }

# utime and stime are fields 14 and 15; the name in field 2 has no spaces here.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
sleep 1
seconds=10
before="$(ticks)"
sleep "$seconds"
after="$(ticks)"
hertz="$(getconf CLK_TCK)"
percent="$(awk -v t=$((after - before)) -v h="$hertz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / h / s }')"
printf '\n%-22s  %10s  %14s\n' "idle main menu" "ticks" "% of one core"
printf '%-22s  %10d  %14s\n' "${seconds} s, ${hertz} ticks/s" $((after - before)) "$percent"
echo "goal: an idle form costs under 1% of one core"
