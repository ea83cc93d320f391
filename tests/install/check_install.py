#!/usr/bin/env python3
"""Installs a build tree into a temporary prefix and checks what a consumer gets from it.

check_install.py SOURCE_DIR BUILD_DIR CXX_COMPILER [CXX_FLAG...]

- Every header of the installed layers (terminal core, curses driver, framework, validation,
  custom) is installed under include/valdemo/ at its path in the tree, and no other header is.
- examples/picture_check, copied out of the tree, configures against the prefix alone (its
  build files name no path of the source or build tree), builds with the given compiler and
  flags (the sanitizer flags of a sanitized build), and prints examples/picture_check/expected.txt.
  That program fails when the stream registrations did not reach it.
"""

import os
import shutil
import subprocess
import sys
import tempfile

LAYER_FOLDERS = ["framework/terminal", "framework/terminal/curses", "framework", "validation",
                 "custom"]


def tree_headers(source):
    found = set()
    for folder in LAYER_FOLDERS:
        for name in os.listdir(os.path.join(source, folder)):
            if name.endswith(".h"):
                found.add(f"{folder}/{name}")
    return found


def installed_headers(prefix):
    root = os.path.join(prefix, "include", "valdemo")
    found = set()
    for dirpath, _, filenames in os.walk(root):
        for name in filenames:
            rel = os.path.relpath(os.path.join(dirpath, name), root)
            found.add(rel.replace(os.sep, "/"))
    return found


def run(cmd, **kwargs):
    result = subprocess.run(cmd, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.stdout.write(result.stdout)
        sys.stderr.write(result.stderr)
        raise SystemExit(f"failed ({result.returncode}): {' '.join(cmd)}")
    return result.stdout


def main(argv):
    source, build, cxx = (os.path.abspath(a) for a in argv[1:4])
    flags = " ".join(argv[4:])
    problems = []
    with tempfile.TemporaryDirectory(prefix="valdemo-install-") as work:
        prefix = os.path.join(work, "prefix")
        run(["cmake", "--install", build, "--prefix", prefix])

        want, got = tree_headers(source), installed_headers(prefix)
        problems += [f"header not installed: {h}" for h in sorted(want - got)]
        problems += [f"header installed that is no layer's: {h}" for h in sorted(got - want)]

        example = os.path.join(work, "picture_check")
        shutil.copytree(os.path.join(source, "examples", "picture_check"), example)
        consumer = os.path.join(work, "build")
        run(["cmake", "-S", example, "-B", consumer, "-G", "Ninja",
             f"-DCMAKE_CXX_COMPILER={cxx}", f"-DCMAKE_CXX_FLAGS={flags}",
             f"-DCMAKE_EXE_LINKER_FLAGS={flags}", f"-DCMAKE_PREFIX_PATH={prefix}"])
        run(["cmake", "--build", consumer])
        with open(os.path.join(consumer, "build.ninja"), encoding="utf-8") as f:
            ninja = f.read()
        for tree in (source, build):
            if tree + "/" in ninja:
                problems.append(f"the consumer's build refers to {tree}")

        output = run([os.path.join(consumer, "picture_check")])
        with open(os.path.join(example, "expected.txt"), encoding="utf-8") as f:
            expected = f.read()
        if output != expected:
            problems.append(f"picture_check printed\n{output}instead of\n{expected}")

    for p in problems:
        print(p)
    if problems:
        return 1
    print(f"{len(want)} headers installed; the example consumer builds and runs")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
