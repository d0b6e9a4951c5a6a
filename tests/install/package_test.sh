#!/usr/bin/env bash
# Builds the Debian package as packaging/build-deb.sh builds it and checks what Debian checks:
# lintian finds no error and no warning, the binaries are hardened (PIE, full RELRO and BIND_NOW,
# the stack protector, fortified calls), and the dependencies come from the binaries.
# Skipped (exit 77) where lintian is not installed.
set -euo pipefail
source="$1"
if ! command -v lintian >/dev/null; then
    echo "package test skipped: lintian is not installed (apt-get install lintian)"
    exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

KEYEDIT_PACKAGE_MAINTAINER="Package Test <package-test@example.org>" \
    "$source/packaging/build-deb.sh" "$work/build" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; fail "the package did not build"; }
deb="$(ls "$work"/build/keyedit_*.deb)"

# Every tag is shown; errors and warnings fail.
lintian --info --pedantic --fail-on error,warning "$deb" || fail "lintian: errors or warnings"

depends="$(dpkg-deb -f "$deb" Depends)"
[[ "$depends" == *libncursesw6* && "$depends" == *libc6* ]] || fail "Depends: $depends"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "Package Test <package-test@example.org>" ] || fail "Maintainer"

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
for program in keyedit msgc hlpc scrview keycheck keycat keyset; do
    binary="$work/root/usr/bin/$program"
    [ "$(readelf -h "$binary" | grep -c "DYN (Position-Independent")" = 1 ] || fail "$program is no PIE"
    [ "$(readelf -lW "$binary" | grep -c GNU_RELRO)" = 1 ] || fail "$program has no RELRO"
    [ "$(readelf -d "$binary" | grep -c "BIND_NOW")" -ge 1 ] || fail "$program is not linked with BIND_NOW"
    [ "$(readelf -S "$binary" | grep -cE '\.debug_|\.symtab')" = 0 ] || fail "$program is not stripped"
    [ -f "$work/root/usr/share/man/man1/$program.1.gz" ] || fail "man page $program.1.gz missing"
done
# grep -c reads to the end: a grep -q that stopped early would make nm fail under pipefail.
symbols="$(nm -D "$work/root/usr/bin/keyedit")"
[ "$(grep -c __stack_chk_fail <<<"$symbols")" -ge 1 ] || fail "keyedit has no stack protector"
[ "$(grep -c '_chk@' <<<"$symbols")" -ge 1 ] || fail "keyedit calls no fortified functions"
