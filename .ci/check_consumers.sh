#!/usr/bin/env bash
# Builds the example consumer, a small curses-driver consumer and a consumer of the validators
# alone (tests/install/consumers/) in a copy outside the tree against the valdemo found under
# PREFIX (CMake package and pkg-config), runs them and checks the output; fails when a build
# refers to the source tree, or when the validators' consumer reaches for curses
# (find_package(Curses), a curses header or library). Against shared libraries the driver's
# consumer must not look for curses either.
#
# .ci/check_consumers.sh PREFIX
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$1
work=$(mktemp -d /tmp/valdemo-consumer.XXXXXX)
cp -r examples/picture_check "$work/src"
cp -r tests/install/consumers/driver tests/install/consumers/validation "$work"
expected_validation=$(printf '%s\n' 'Value not in the range 1 to 12' '12345-6789 Complete')
for p in src driver validation; do
    cmake -S "$work/$p" -B "$work/build-$p" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
          --trace-expand --trace-redirect="$work/trace-$p.txt"
    cmake --build "$work/build-$p"
    if grep -F "$PWD" "$work/build-$p/compile_commands.json" "$work/build-$p/build.ninja"; then
        echo "consumer build refers to the source tree" >&2
        exit 1
    fi
done
if grep -i 'find_package(Curses' "$work/trace-validation.txt"; then
    echo "find_package(valdemo COMPONENTS validation) looks for curses" >&2
    exit 1
fi
shared_driver=$(find "$prefix/lib" -maxdepth 2 -name 'libvaldemo_curses_driver.so*' -print -quit)
if [ -n "$shared_driver" ] && grep -i 'find_package(Curses' "$work/trace-driver.txt"; then
    echo "the shared curses driver's consumer looks for curses" >&2
    exit 1
fi
diff examples/picture_check/expected.txt <("$work/build-src/picture_check")
[ "$("$work/build-driver/driver_check")" = xterm ]
[ "$("$work/build-validation/validation_check")" = "$expected_validation" ]
# Texts of one's own: the status says whether every one is Complete.
printf '%s\t%s\t%s\n' '###-##-####' Partial 123- |
    diff - <("$work/build-src/picture_check" --fill '###-##-####' 123)
"$work/build-src/picture_check" '###-##-####' 123-45-6789
if "$work/build-src/picture_check" '###-##-####' 12; then
    echo "picture_check: an incomplete text gave status 0" >&2
    exit 1
fi

# The same through pkg-config, with the include and library flags it gives and no others.
pcdir=$(dirname "$(find "$prefix/lib" -maxdepth 3 -name valdemo.pc | head -n1)")
# shellcheck disable=SC2046
g++ -std=c++20 -o "$work/pc_check" "$work/src/main.cpp" \
    $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs valdemo)
diff examples/picture_check/expected.txt <("$work/pc_check")
# shellcheck disable=SC2046
g++ -std=c++20 -o "$work/pc_driver" "$work/driver/main.cpp" \
    $(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs valdemo-curses)
[ "$("$work/pc_driver")" = xterm ]
# The validators alone through pkg-config: no curses header is read, no curses library linked.
flags=$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs valdemo-validation)
# shellcheck disable=SC2086
g++ -std=c++20 -H -o "$work/pc_validation" "$work/validation/main.cpp" $flags \
    -Wl,-Map,"$work/pc_validation.map" 2>"$work/pc_validation.headers"
if grep -E '(curses|term)\.h|lib(n?cursesw?|tinfo)\.' "$work/pc_validation.headers" \
        "$work/pc_validation.map"; then
    echo "the validators' pkg-config consumer reaches for curses" >&2
    exit 1
fi
[ "$("$work/pc_validation")" = "$expected_validation" ]
rm -rf "$work"
