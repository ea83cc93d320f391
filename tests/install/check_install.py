#!/usr/bin/env python3
"""Installs a build tree into a temporary prefix and checks what a consumer gets from it.

check_install.py SOURCE_DIR BUILD_DIR CXX_COMPILER [CXX_FLAG...]

- Every public header (include/valdemo/ in the tree, and the generated version.h) is installed
  at its path, and no other header is: private headers stay in src/.
- Every example under examples/, copied out of the tree, configures against the prefix alone
  (its build files name no path of the source or build tree), builds with the given compiler and
  flags (the sanitizer flags of a sanitized build), and prints its expected.txt.
- A consumer that only validates (tests/install/x11_consumer.cpp), compiled after X11's headers
  with the flags of pkg-config's valdemo-validation alone (so -I<prefix>/include and nothing
  under it), prints a range validator's error text without an application, and its link map
  shows no object of a library above validation and no curses. Its size is printed. Without
  X11's headers this part is skipped, unless VALDEMO_REQUIRE_X11 is set.
- find_package(valdemo COMPONENTS validation) works with the terminfo library out of reach
  (CMAKE_DISABLE_FIND_PACKAGE_Curses and _PkgConfig); the static terminal driver then is not
  found.
- No installed library defines an external symbol outside namespace valdemo, but for the
  instantiations of the C++ runtime's templates (weak, std:: and __gnu_cxx::).
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Libraries a program that only validates must not link.
ABOVE_VALIDATION = ("libvaldemo_terminal_core", "libvaldemo_curses_driver", "libvaldemo_framework",
                    "libvaldemo_custom", "libncurses", "libtinfo")

# Judged by mangled name, which says which namespace an entity is in whatever its return type
# or template arguments: after _Z, a special name's prefix (vtable, typeinfo, guard variable,
# thunk, ...) and a local entity's Z, the nested name must begin with valdemo. A sanitizer
# build adds its ODR indicators, __odr_asan.<our mangled name>.
SPECIAL = r"(?:T[VISTHWC]|GV|GR\w*?_|Th\w*?_|Tv\w*?_|Tc\w*?_)*Z?N?[rVKRO]*"
OURS = re.compile(r"^(?:__odr_asan\.)?_Z" + SPECIAL + r"7valdemo")
# A weak instantiation of the C++ runtime's templates (std::, its abbreviations Sa, Sb, Ss, ...,
# and __gnu_cxx::), its placement new and delete, or the helpers the compiler emits beside
# exception-handling code.
RUNTIME = re.compile(r"^(?:_Z" + SPECIAL + r"(?:S[tabsiod]|9__gnu_cxx)|_Zn[wa]mPv$|_Zd[la]PvS_$|"
                     r"DW\.ref\.__gxx_personality_v0$|__clang_call_terminate$)")


def run(cmd, **kwargs):
    result = subprocess.run(cmd, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.stdout.write(result.stdout)
        sys.stderr.write(result.stderr)
        raise SystemExit(f"failed ({result.returncode}): {' '.join(cmd)}")
    return result.stdout


def tree_headers(source):
    root = os.path.join(source, "include", "valdemo")
    found = {"version.h"}
    for dirpath, _, filenames in os.walk(root):
        for name in filenames:
            if name.endswith(".h"):
                rel = os.path.relpath(os.path.join(dirpath, name), root)
                found.add(rel.replace(os.sep, "/"))
    return found


def installed_headers(prefix):
    root = os.path.join(prefix, "include", "valdemo")
    found = set()
    for dirpath, _, filenames in os.walk(root):
        for name in filenames:
            rel = os.path.relpath(os.path.join(dirpath, name), root)
            found.add(rel.replace(os.sep, "/"))
    return found


def symbol_problems(library):
    """External symbols of library that are neither ours nor the runtime's instantiations."""
    dynamic = [] if library.endswith(".a") else ["-D"]
    out = run(["nm", "--defined-only", "--extern-only", *dynamic, library])
    problems = []
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) < 3:
            continue
        kind, name = parts[1], parts[2]
        if OURS.match(name):
            continue
        if kind in "WVwvu" and RUNTIME.match(name):
            continue
        problems.append(f"{os.path.basename(library)}: {kind} {name}")
    if problems:
        shown = run(["c++filt"], input="\n".join(problems) + "\n")
        problems = shown.splitlines()
    return problems


def library_env(prefix):
    """The environment to run a consumer in: a shared engine is found in the prefix."""
    dirs = [os.path.dirname(p) for p in glob.glob(os.path.join(prefix, "lib", "**", "libvaldemo_*"),
                                                  recursive=True)]
    return dict(os.environ, LD_LIBRARY_PATH=":".join(sorted(set(dirs))))


def check_examples(source, build, prefix, work, cxx, flags):
    problems = []
    examples = sorted(glob.glob(os.path.join(source, "examples", "*", "CMakeLists.txt")))
    for listfile in examples:
        name = os.path.basename(os.path.dirname(listfile))
        example = os.path.join(work, name)
        shutil.copytree(os.path.dirname(listfile), example)
        consumer = os.path.join(work, "build-" + name)
        run(["cmake", "-S", example, "-B", consumer, "-G", "Ninja",
             f"-DCMAKE_CXX_COMPILER={cxx}", f"-DCMAKE_CXX_FLAGS={flags}",
             f"-DCMAKE_EXE_LINKER_FLAGS={flags}", f"-DCMAKE_PREFIX_PATH={prefix}"])
        run(["cmake", "--build", consumer])
        with open(os.path.join(consumer, "build.ninja"), encoding="utf-8") as f:
            ninja = f.read()
        for tree in (source, build):
            if tree + "/" in ninja:
                problems.append(f"{name}: the consumer's build refers to {tree}")
        output = run([os.path.join(consumer, name)], env=library_env(prefix))
        with open(os.path.join(example, "expected.txt"), encoding="utf-8") as f:
            expected = f.read()
        if output != expected:
            problems.append(f"{name} printed\n{output}instead of\n{expected}")
    return problems, len(examples)


def check_validation_consumer(source, prefix, work, cxx, flags):
    if not os.path.isfile("/usr/include/X11/Intrinsic.h"):
        if os.environ.get("VALDEMO_REQUIRE_X11"):
            return ["X11's headers (libx11-dev, libxt-dev) are missing"], None
        print("skipped the X11 consumer: no X11 headers (libx11-dev, libxt-dev)")
        return [], None
    env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(prefix, "lib", "pkgconfig") + ":" +
               ":".join(glob.glob(os.path.join(prefix, "lib", "*", "pkgconfig"))))
    cflags = run(["pkg-config", "--cflags", "valdemo-validation"], env=env).split()
    libs = run(["pkg-config", "--libs", "valdemo-validation"], env=env).split()
    problems = []
    includes = [f for f in cflags if f.startswith("-I")]
    if [os.path.normpath(f[2:]) for f in includes] != [os.path.join(prefix, "include")]:
        problems.append(f"valdemo-validation gives the include flags {includes}")
    program = os.path.join(work, "x11_consumer")
    linkmap = program + ".map"
    run([cxx, "-std=c++20", "-Wall", "-Wextra", "-Werror", *flags.split(), *cflags,
         os.path.join(source, "tests", "install", "x11_consumer.cpp"), "-o", program,
         f"-Wl,-Map,{linkmap}", *libs])
    output = run([program], env=library_env(prefix))
    expected = "Value not in the range 1 to 12\n12345-6789 Complete\n1 3 (nil)\n"
    if output != expected:
        problems.append(f"x11_consumer printed\n{output}instead of\n{expected}")
    with open(linkmap, encoding="utf-8", errors="replace") as f:
        linked = f.read()
    for name in ABOVE_VALIDATION:
        if name in linked:
            problems.append(f"x11_consumer's link map names {name}")
    stripped = program + ".stripped"
    run(["strip", "-o", stripped, program])
    return problems, (os.path.getsize(program), os.path.getsize(stripped))


COMPONENT_PROJECT = """cmake_minimum_required(VERSION 3.25)
project(component_check LANGUAGES CXX)
find_package(valdemo 1.0 REQUIRED COMPONENTS {component})
add_executable(component_check {source})
target_link_libraries(component_check PRIVATE valdemo::{component})
"""


def check_components(source, prefix, work, cxx, flags, shared):
    """find_package(valdemo COMPONENTS validation) configures and links with the terminfo
    library out of reach; asking for the static terminal driver then fails."""
    problems = []
    for component, want_ok in (("validation", True), ("curses_driver", shared)):
        project = os.path.join(work, "component-" + component)
        os.makedirs(project)
        main_cpp = os.path.join(project, "main.cpp")
        with open(main_cpp, "w", encoding="utf-8") as f:
            f.write("#include <valdemo/version.h>\n#include <cstdio>\n"
                    "int main() { std::puts(valdemo::version()); }\n")
        with open(os.path.join(project, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write(COMPONENT_PROJECT.format(component=component, source="main.cpp"))
        build = project + "-build"
        result = subprocess.run(
            ["cmake", "-S", project, "-B", build, "-G", "Ninja", f"-DCMAKE_CXX_COMPILER={cxx}",
             f"-DCMAKE_CXX_FLAGS={flags}", f"-DCMAKE_EXE_LINKER_FLAGS={flags}",
             f"-DCMAKE_PREFIX_PATH={prefix}", "-DCMAKE_DISABLE_FIND_PACKAGE_Curses=ON",
             "-DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON"],
            capture_output=True, text=True)
        if (result.returncode == 0) != want_ok:
            problems.append(f"COMPONENTS {component} without curses: configure "
                            f"{'failed' if want_ok else 'succeeded'}\n{result.stdout}{result.stderr}")
            continue
        if want_ok:
            run(["cmake", "--build", build])
            run([os.path.join(build, "component_check")], env=library_env(prefix))
    return problems


def main(argv):
    source, build, cxx = (os.path.abspath(a) for a in argv[1:4])
    flags = " ".join(argv[4:])
    problems = []
    with tempfile.TemporaryDirectory(prefix="valdemo-install-") as work:
        prefix = os.path.join(work, "prefix")
        run(["cmake", "--install", build, "--prefix", prefix])

        want, got = tree_headers(source), installed_headers(prefix)
        problems += [f"header not installed: {h}" for h in sorted(want - got)]
        problems += [f"header installed that is not public: {h}" for h in sorted(got - want)]

        found, examples = check_examples(source, build, prefix, work, cxx, flags)
        problems += found
        found, size = check_validation_consumer(source, prefix, work, cxx, flags)
        problems += found
        shared = bool(glob.glob(os.path.join(prefix, "lib", "**", "libvaldemo_objects.so*"),
                                recursive=True))
        problems += check_components(source, prefix, work, cxx, flags, shared)

        libraries = sorted(glob.glob(os.path.join(prefix, "lib", "**", "libvaldemo_*"),
                                     recursive=True))
        libraries = [p for p in libraries if not os.path.islink(p)]
        if not libraries:
            problems.append("no library installed")
        for library in libraries:
            problems += symbol_problems(library)

    for p in problems:
        print(p)
    if problems:
        return 1
    print(f"{len(want)} headers installed; {examples} examples build and run; "
          f"{len(libraries)} libraries define nothing outside valdemo::")
    if size is not None:
        print(f"the validation-only consumer links no framework object: {size[0]} bytes, "
              f"{size[1]} stripped")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
