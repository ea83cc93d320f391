#!/usr/bin/env bash
# The Debian packages of debian/, built as a distribution builds them: dpkg-buildpackage in a
# copy of the tree under a temporary folder (nothing is written beside the clone), with the
# build's own environment rather than this script's test settings. lintian must find no
# error and no warning; the packages are installed with apt, checked against /usr and
# removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
pkgwork=$(mktemp -d /tmp/valdemo-deb.XXXXXX)
version=$(dpkg-parsechangelog -S Version)
src="$pkgwork/valdemo-${version%-*}"
mkdir "$src"
tar --exclude='./build*' --exclude=./.git --exclude=node_modules -cf - . | tar -C "$src" -xf -
$SUDO apt-get build-dep -y --no-install-recommends "$src"
(cd "$src" && env -u VALDEMO_REQUIRE_X11 dpkg-buildpackage -us -uc -b -Jauto)
changes="$pkgwork/valdemo_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes"
lintian -I -E --pedantic --fail-on error,warning "$changes"
debs=("$pkgwork"/*.deb)
packages=()
for deb in "${debs[@]}"; do packages+=("$(dpkg-deb -f "$deb" Package)"); done
echo "+ packages: ${packages[*]}"
dev_depends=$(dpkg-deb -f "$pkgwork"/libvaldemo-dev_*.deb Depends)
echo "+ libvaldemo-dev depends on: $dev_depends"
if grep -q ncurses <<<"$dev_depends"; then
    echo "libvaldemo-dev depends on curses development files" >&2
    exit 1
fi
# What an earlier run that stopped half-way left installed goes first: apt would keep the
# installed files of the same version.
$SUDO dpkg --purge "${packages[@]}"
$SUDO apt-get install -y "${debs[@]}"

[ "$(dpkg -S /usr/bin/valdemo)" = "valdemo: /usr/bin/valdemo" ]
/usr/bin/valdemo --version
[ "$(/usr/bin/valdemo --version)" = "valdemo ${version%-*}" ]
man -w valdemo
[ "$(man -w valdemo)" = /usr/share/man/man1/valdemo.1.gz ]
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    /usr/share/doc/valdemo/copyright
grep -q 'Permission is hereby granted' /usr/share/doc/valdemo/copyright
# Each library in the multiarch folder, in the package named after its SONAME
# (libvaldemo_framework.so.1: libvaldemo-framework1), which is Multi-Arch: same, as is the
# -dev package.
libdir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
arch=$(dpkg --print-architecture)
for lib in objects validation terminal_core curses_driver framework custom; do
    so=$libdir/libvaldemo_$lib.so
    [ "$(objdump -p "$so" | awk '$1 == "SONAME" {print $2}')" = "libvaldemo_$lib.so.1" ]
    [ "$(dpkg -S "$so.1")" = "libvaldemo-${lib//_/-}1:$arch: $so.1" ]
    [ "$(dpkg -S "$so")" = "libvaldemo-dev:$arch: $so" ]
done
dev_files=$(dpkg -L libvaldemo-dev)
grep -qx "$libdir/cmake/valdemo/valdemoConfig.cmake" <<<"$dev_files"
grep -qx "$libdir/pkgconfig/valdemo-validation.pc" <<<"$dev_files"
grep -qx '/usr/share/man/man3/.*\.3\.gz' <<<"$dev_files"
.ci/check_consumers.sh /usr

$SUDO apt-get purge -y "${packages[@]}"
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null)" = "ii " ]; then
        echo "$p is still installed" >&2
        exit 1
    fi
done
rm -rf "$pkgwork"
