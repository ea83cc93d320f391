#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for every stage of .ci/run, as root or through sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

$SUDO apt-get update
# ncurses-term and kitty-terminfo: the terminal descriptions the driver's tests start under;
# libx11-dev and libxt-dev: the consumer that includes X11's headers before the engine's;
# debhelper, dpkg-dev, fakeroot and lintian: the Debian packages; man-db: man -w on them;
# clang-format-14 and clang-tidy-14: .ci/format.sh and .ci/tidy.sh.
$SUDO apt-get install -y --no-install-recommends \
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config \
    libncurses-dev ncurses-term kitty-terminfo googletest libgtest-dev libgmock-dev \
    libbenchmark-dev libpcre2-dev tmux locales valgrind dialog whiptail python3 \
    libx11-dev libxt-dev binutils debhelper dpkg-dev fakeroot lintian man-db \
    clang-format-14 clang-tidy-14
# Node.js and npm for the headless terminal emulator, unless the machine has them already
# (a Node.js from another source conflicts with Debian's npm).
command -v npm >/dev/null 2>&1 || $SUDO apt-get install -y --no-install-recommends nodejs npm

# A locale whose decimal separator is a comma, for the locale test.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen || true
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen
    $SUDO locale-gen
fi
