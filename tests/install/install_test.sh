#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a user gets there: the program and the
# five tools answer --version, the six man pages (compressed), the README, the copyright and the
# demo installation are in place, and the installed keyedit started on a copy of the installed
# demo (KELVOR), made as the README says, reaches its main menu in a terminal.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
socket="$prefix/tmux.sock"
cleanup() {
    tmux -S "$socket" kill-server 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[ "$("$prefix/bin/keyedit" --version)" = "keyedit $version" ] || fail "keyedit --version"
for tool in msgc hlpc scrview keycheck keycat keyset; do
    [ "$("$prefix/bin/$tool" --version)" = "$tool (keyedit) $version" ] || fail "$tool --version"
done
for page in keyedit msgc hlpc scrview keycheck keycat keyset; do
    [ -f "$prefix/share/man/man1/$page.1.gz" ] || fail "man page $page.1.gz missing"
    [ "$(man -l "$prefix/share/man/man1/$page.1.gz" 2>/dev/null | grep -c "EXIT STATUS")" -ge 1 ] ||
        fail "man page $page.1.gz does not format"
done
demo="$prefix/share/keyedit/demo"
for file in MORV.CFG LANGUAGE/UTILS.MSG LANGUAGE/STANDARD.MSG LANGUAGE/ANWENDER.hlp; do
    [ -f "$demo/$file" ] || fail "demo file $file missing"
done
for file in README.md copyright changelog.gz; do
    [ -f "$prefix/share/doc/keyedit/$file" ] || fail "$file missing"
done
cp -r "$demo" "$prefix/demo-copy"
demo="$prefix/demo-copy"

tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "exec env -i PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 KELVOR='$demo' '$prefix/bin/keyedit'"
for _ in $(seq 100); do
    tmux -S "$socket" capture-pane -p | grep -q "Key file" && exit 0
    sleep 0.1
done
tmux -S "$socket" capture-pane -p >&2
fail "the installed keyedit did not reach the main menu"
