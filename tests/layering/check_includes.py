#!/usr/bin/env python3
"""Checks that every source file of the project includes only what its layer may depend on.

Reads the #include lines of every C++ source file under the root (default: the repository this
script lives in) and reports each include that goes against the layer order, each curses header
included outside the curses driver, each quoted include that names no file, and each source file
that belongs to no layer. Exits 1 when it reports anything, 0 otherwise.

A restructure of the tree edits only the tables below.
"""

import os
import re
import sys

# ---- the layer table -------------------------------------------------------------------------

# Every layer: its folders (relative to the root, '/'-separated) and the layers it may include.
# A file belongs to the layer of the longest folder that holds it, so a folder nested inside
# another layer's folder (the curses driver inside the terminal core inside the framework) is
# its own layer. ANY means the layer may include every layer.
ANY = "*"
LAYERS = {
    "terminal core": {
        "folders": ["framework/terminal"],
        "may_include": ["terminal core"],
    },
    "curses driver": {
        "folders": ["framework/terminal/curses"],
        "may_include": ["curses driver", "terminal core"],
    },
    "framework": {
        "folders": ["framework"],
        "may_include": ["framework", "terminal core"],
    },
    "validation": {
        "folders": ["validation"],
        "may_include": ["validation", "framework", "terminal core"],
    },
    "custom": {
        "folders": ["custom"],
        "may_include": ["custom", "validation", "framework", "terminal core"],
    },
    "shell": {
        "folders": ["shell"],
        "may_include": ["shell", "custom", "validation", "framework", "terminal core",
                        "curses driver"],
    },
    "tests": {"folders": ["tests"], "may_include": ANY},
    "fuzz": {"folders": ["fuzz"], "may_include": ANY},
    "bench": {"folders": ["bench"], "may_include": ANY},
    # Programs built against an installed engine, as any other consumer would build them.
    "examples": {"folders": ["examples"],
                 "may_include": ["custom", "validation", "framework", "terminal core"]},
}

# Headers a layer may include although their layer is not in its list: known debts, kept here so
# that they stay visible and no new one slips in. None today.
ALLOWANCES = {}

# System headers of the terminal library, and the only layers that may include them.
CURSES_HEADER = re.compile(r"^(?:ncursesw?/)?(?:n?curses\w*|term|termcap|term_entry)\.h$")
CURSES_LAYERS = ["curses driver"]

# Where a quoted include is looked for after the including file's own folder (the include
# directories the build gives: the root for everything, tests/ for the tests' support headers).
INCLUDE_ROOTS = ["", "tests"]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")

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
    return errors


def layer_of(path):
    """The layer holding path (a '/'-separated relative path), or None."""
    best, best_len = None, -1
    for name, layer in LAYERS.items():
        for folder in layer["folders"]:
            if path.startswith(folder + "/") and len(folder) > best_len:
                best, best_len = name, len(folder)
    return best


def resolve(root, including, target):
    """The relative path a quoted include names, or None when no file matches."""
    candidates = [os.path.dirname(including)] + INCLUDE_ROOTS
    for base in candidates:
        rel = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
        if not rel.startswith("../") and os.path.isfile(os.path.join(root, rel)):
            return rel
    return None


def may_include(layer, target_layer, target_path):
    allowed = LAYERS[layer]["may_include"]
    if allowed == ANY or target_layer in allowed:
        return True
    return target_path in ALLOWANCES.get(layer, [])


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
            kind, target = m.groups()
            where = f"{path}:{number}"
            if kind == "<":
                if CURSES_HEADER.match(target) and layer not in CURSES_LAYERS:
                    problems.append(f"{where}: {layer} includes <{target}>; only the "
                                    f"{', '.join(CURSES_LAYERS)} may include curses headers")
                continue
            resolved = resolve(root, path, target)
            if resolved is None:
                problems.append(f'{where}: "{target}" names no file of the tree')
                continue
            target_layer = layer_of(resolved)
            if target_layer is None:
                problems.append(f'{where}: "{target}" is in no layer')
            elif not may_include(layer, target_layer, resolved):
                problems.append(f'{where}: {layer} may not include "{target}" ({target_layer})')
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
