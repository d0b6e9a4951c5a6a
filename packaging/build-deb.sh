#!/usr/bin/env bash
# Builds the Debian package the way Debian builds packages: the compiler and linker flags of
# dpkg-buildflags with all hardening on (PIE, full RELRO and BIND_NOW, the stack protector,
# FORTIFY_SOURCE), no tests, stripped binaries, dependencies computed from the binaries.
#   packaging/build-deb.sh [BUILD_DIR]        (default: build-deb)
# The maintainer comes from KEYEDIT_PACKAGE_MAINTAINER ("Name <address>"), or from DEBFULLNAME
# and DEBEMAIL as Debian's own tools take it. The .deb is left in BUILD_DIR.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-deb}"
maintainer="${KEYEDIT_PACKAGE_MAINTAINER:-}"
if [ -z "$maintainer" ] && [ -n "${DEBFULLNAME:-}" ] && [ -n "${DEBEMAIL:-}" ]; then
    maintainer="$DEBFULLNAME <$DEBEMAIL>"
fi
if [ -z "$maintainer" ]; then
    echo "build-deb.sh: set KEYEDIT_PACKAGE_MAINTAINER=\"Name <address>\" (or DEBFULLNAME and DEBEMAIL)" >&2
    exit 2
fi
for tool in dpkg-buildflags dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "build-deb.sh: $tool is missing (apt-get install dpkg-dev)" >&2; exit 2; }
done

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Given on the command line, so that they hold in a build directory configured before too; the
# compiler gets CPPFLAGS (FORTIFY_SOURCE) with its own flags, as CMake has no place for them.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DKEYEDIT_LINK_SHARED=ON \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
      -DKEYEDIT_PACKAGE_MAINTAINER="$maintainer"
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB)
