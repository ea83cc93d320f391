#!/usr/bin/env python3
"""Checks that every source file of the project includes only what its layer may depend on.

Reads the #include lines of every C++ source file under the root (default: the repository this
script lives in) and reports each include that goes against the layer order, each curses header
included outside the curses driver's sources, each include that names no file, each public
header that reaches past the public headers, each public header included with quotes, and each
source file that belongs to no layer. Exits 1 when it reports anything, 0 otherwise.

A restructure of the tree edits only the tables below.
"""

import os
import re
import sys

# ---- the layer table -------------------------------------------------------------------------

# Every layer, from the bottom up: its folders and single files (relative to the root,
# '/'-separated) and the layers it may include. A library layer has its public headers in
# include/valdemo/<layer>/ and its sources and private headers in src/<layer>/. A file belongs
# to the layer of the longest folder that holds it (or the layer naming it among its files).
# ANY means the layer may include every layer.
ANY = "*"
LAYERS = {
    "objects": {
        "folders": ["include/valdemo/objects", "src/objects"],
        # The export macro and the version header (version.h, generated from version.h.in).
        "files": ["include/valdemo/export.h", "include/valdemo/version.h.in"],
        "may_include": ["objects"],
    },
    "validation": {
        "folders": ["include/valdemo/validation", "src/validation"],
        "may_include": ["validation", "objects"],
    },
    "terminal core": {
        "folders": ["include/valdemo/terminal", "src/terminal"],
        "may_include": ["terminal core", "objects"],
    },
    "curses driver": {
        "folders": ["include/valdemo/curses", "src/curses"],
        "may_include": ["curses driver", "terminal core", "objects"],
    },
    "framework": {
        "folders": ["include/valdemo/framework", "src/framework"],
        "may_include": ["framework", "terminal core", "validation", "objects"],
    },
    "custom": {
        "folders": ["include/valdemo/custom", "src/custom"],
        "may_include": ["custom", "framework", "validation", "terminal core", "objects"],
    },
    "shell": {
        "folders": ["shell"],
        "may_include": ["shell", "custom", "framework", "curses driver", "terminal core",
                        "validation", "objects"],
    },
    "tests": {"folders": ["tests"], "may_include": ANY},
    "fuzz": {"folders": ["fuzz"], "may_include": ANY},
    "bench": {"folders": ["bench"], "may_include": ANY},
    # Programs built against an installed copy, as any other consumer would build them: the
    # public headers of the library layers and nothing else (see PUBLIC_ONLY_LAYERS). The
    # consumers of CI's install check are such programs too.
    "examples": {"folders": ["examples", "tests/install/consumers"],
                 "may_include": ["custom", "framework", "curses driver", "terminal core",
                                 "validation", "objects"]},
}

# Headers a layer may include although their layer is not in its list: known debts, kept here so
# that they stay visible and no new one slips in. None today.
ALLOWANCES = {}

# System headers of the terminal library, and the only layers that may include them (in their
# sources: a public header never includes them).
CURSES_HEADER = re.compile(r"^(?:ncursesw?/)?(?:n?curses\w*|term|termcap|term_entry)\.h$")
CURSES_LAYERS = ["curses driver"]

# The public headers: the folder they live in and the prefix they are included by, as
# <valdemo/layer/name.h>. A header generated at configure time is found as its template, name.in.
PUBLIC_ROOT = "include"
PUBLIC_PREFIX = "valdemo/"
TEMPLATE_SUFFIX = ".in"

# Layers that may include public headers only, never a quoted file of the tree.
PUBLIC_ONLY_LAYERS = ["examples"]

# Where a quoted include is looked for after the including file's own folder (the include
# directories the build gives: src/ for the private headers of the layers, tests/ for the tests'
# support headers, the root for the program's headers). The public headers' folder comes after
# them: the compiler finds a public header included with quotes there too, and the check
# reports it.
INCLUDE_ROOTS = ["src", "tests", ""]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".h.in")

# ---- the check -------------------------------------------------------------------------------

INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def source_files(root):
    """Every source file under root, as a '/'-separated path relative to it, sorted. Hidden
    folders, the root's build* folders and any other build tree (a CMakeCache.txt) are skipped."""
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        if dirpath != root and "CMakeCache.txt" in filenames:
            dirnames[:] = []
            continue
        dirnames[:] = sorted(d for d in dirnames if not d.startswith(".") and
                             not (dirpath == root and d.startswith("build")))
        for name in filenames:
            if name.endswith(SOURCE_SUFFIXES):
                rel = os.path.relpath(os.path.join(dirpath, name), root)
                found.append(rel.replace(os.sep, "/"))
    return sorted(found)


def table_errors():
    """Names in the tables that are not layers."""
    errors = []
    for name, layer in LAYERS.items():
        if layer["may_include"] != ANY:
            errors += [f"{name} may include unknown layer {n!r}"
                       for n in layer["may_include"] if n not in LAYERS]
    errors += [f"allowance for unknown layer {n!r}" for n in ALLOWANCES if n not in LAYERS]
    errors += [f"curses headers allowed to unknown layer {n!r}"
               for n in CURSES_LAYERS if n not in LAYERS]
    errors += [f"public headers only for unknown layer {n!r}"
               for n in PUBLIC_ONLY_LAYERS if n not in LAYERS]
    return errors


def layer_of(path):
    """The layer holding path (a '/'-separated relative path), or None."""
    best, best_len = None, -1
    for name, layer in LAYERS.items():
        if path in layer.get("files", []):
            return name
        for folder in layer["folders"]:
            if path.startswith(folder + "/") and len(folder) > best_len:
                best, best_len = name, len(folder)
    return best


def is_public(path):
    return path.startswith(PUBLIC_ROOT + "/")


def public_name(path):
    """How the public header at path is included: valdemo/layer/name.h."""
    name = path[len(PUBLIC_ROOT) + 1:]
    return name[:-len(TEMPLATE_SUFFIX)] if name.endswith(TEMPLATE_SUFFIX) else name


def resolve_public(root, target):
    """The relative path target names in the public headers' folder, or None."""
    rel = os.path.normpath(os.path.join(PUBLIC_ROOT, target)).replace(os.sep, "/")
    if not is_public(rel):
        return None
    for path in (rel, rel + TEMPLATE_SUFFIX):
        if os.path.isfile(os.path.join(root, path)):
            return path
    return None


def resolve(root, including, target):
    """The relative path a quoted include names, or None when no file matches."""
    candidates = [os.path.dirname(including)] + INCLUDE_ROOTS
    for base in candidates:
        rel = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
        if not rel.startswith("../") and os.path.isfile(os.path.join(root, rel)):
            return rel
    return resolve_public(root, target)


def may_include(layer, target_layer, target_path):
    allowed = LAYERS[layer]["may_include"]
    if allowed == ANY or target_layer in allowed:
        return True
    return target_path in ALLOWANCES.get(layer, [])


def include_problem(root, path, layer, kind, target):
    """What is wrong with one include of path (in layer), or None."""
    public = is_public(path)
    shown = f"<{target}>" if kind == "<" else f'"{target}"'
    if kind == "<":
        if CURSES_HEADER.match(target):
            if public:
                return (f"public header includes {shown}; curses headers are included only "
                        f"by the sources of the {', '.join(CURSES_LAYERS)}")
            if layer not in CURSES_LAYERS:
                return (f"{layer} includes {shown}; only the "
                        f"{', '.join(CURSES_LAYERS)} may include curses headers")
            return None
        if not target.startswith(PUBLIC_PREFIX):
            return None
        resolved = resolve_public(root, target)
        if resolved is None:
            return f"{shown} names no public header (no {PUBLIC_ROOT}/{target})"
    else:
        resolved = resolve(root, path, target)
        if resolved is None:
            return f"{shown} names no file of the tree"
        if is_public(resolved):
            return (f"{shown} is the public header {resolved}; include it as "
                    f"<{public_name(resolved)}>")
        if public:
            return (f"public header includes the private header {shown} ({resolved}); "
                    f"a public header includes only <{PUBLIC_PREFIX}...> headers")
        if layer in PUBLIC_ONLY_LAYERS:
            return (f"{layer} include {shown} ({resolved}); they may include only public "
                    f"headers, as <{PUBLIC_PREFIX}...>")
    target_layer = layer_of(resolved)
    if target_layer is None:
        return f"{shown} is in no layer"
    if not may_include(layer, target_layer, resolved):
        return f"{layer} may not include {shown} ({target_layer})"
    return None


def check_file(root, path):
    """Problems of one file, as 'path:line: message' strings."""
    layer = layer_of(path)
    if layer is None:
        return [f"{path}: in no layer; add its folder to LAYERS in {os.path.basename(__file__)}"]
    problems = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE_LINE.match(line)
            if m is None:
                continue
            problem = include_problem(root, path, layer, *m.groups())
            if problem is not None:
                problems.append(f"{path}:{number}: {problem}")
    return problems


def check_tree(root):
    problems = []
    for path in source_files(root):
        problems.extend(check_file(root, path))
    return problems


def main(argv):
    default_root = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    root = os.path.abspath(argv[1] if len(argv) > 1 else default_root)
    errors = table_errors()
    if errors:
        for e in errors:
            print(f"layer table: {e}", file=sys.stderr)
        return 1
    files = source_files(root)
    if not files:
        print(f"no source files under {root}", file=sys.stderr)
        return 1
    problems = check_tree(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include problem(s) in {len(files)} files", file=sys.stderr)
        return 1
    print(f"{len(files)} files: every include follows the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
