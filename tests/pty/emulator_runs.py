"""Frames made of runs, played on a real emulator: xterm.js's headless build, which implements
rep, ech, el and ed with bce. The program runs through the same scenes (first frame, menu, dialog,
typing, closing, two resizes) once under xterm-256color and once under the same description
without rep, ech, el, ed and bce, which the renderer then sends cell by cell; the emulator's
screens after each scene must be the same cell by cell (character, colours, attributes; a blank's
colour is its background), in a UTF-8 locale and in the C locale.

    python3 tests/pty/emulator_runs.py build/<dir>/shell/valdemo

Skips (exit 77) without node, tic or tests/emulator/node_modules (`npm ci` in tests/emulator).
"""

import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ptyharness as h  # noqa: E402

EMULATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "emulator")
CELLS_ENTRY = "xterm-cells|xterm-256color without runs,\n\trep@, ech@, el@, ed@, bce@,\n" \
              "\tuse=xterm-256color,\n"
REP = re.compile(rb"\x1b\[\d+b")
ECH = re.compile(rb"\x1b\[\d+X")
SHOWN_CURSOR = ("dialog", "typed", "resized larger", "resized smaller")


def record(binary, env):
    """The program's output through the scenes, as the emulator's steps."""
    steps = []
    p = h.Program(binary, env=env)
    try:
        since = 0

        def scene(name, keys=None, resize=None, shows=None):
            nonlocal since
            if keys:
                p.send(keys)
            if resize:
                p.resize(*resize)
                steps.append({"resize": [resize[1], resize[0]]})
            if shows and not p.wait_for(shows, since):
                raise AssertionError("%s: %r not shown" % (name, shows))
            p.wait_quiet(0.2)
            steps.append({"data": base64.b64encode(bytes(p.out[since:])).decode()})
            steps.append({"snap": name})
            since = len(p.out)

        scene("first frame", shows="Alt-X")
        scene("menu", h.ALT_V, shows="Derived classes")
        scene("dialog", b"f", shows="Filter Validators")
        scene("typed", b"12")
        scene("resized larger", resize=(30, 100))
        scene("resized smaller", resize=(20, 64))
        scene("closed", h.ESC)
        p.send(h.ALT_X)
        p.wait_exit()
    finally:
        p.close()
    return steps, bytes(p.out)


def play(steps, scratch, name):
    path = os.path.join(scratch, name + ".json")
    with open(path, "w") as f:
        json.dump({"cols": 80, "rows": 25, "steps": steps}, f)
    r = subprocess.run(["node", os.path.join(EMULATOR, "play.js"), path], capture_output=True,
                       text=True, timeout=60)
    if r.returncode != 0:
        raise RuntimeError("play.js: " + r.stderr[-500:])
    return json.loads(r.stdout)


def look(cell):
    text, fg, bg, flags = cell
    if text in ("", " ") and "i" not in flags and "u" not in flags:
        return ("blank", bg)
    return (text, fg, bg, flags)


class EmulatorRuns(unittest.TestCase):
    def test_runs_show_what_cells_show(self):
        scratch = tempfile.mkdtemp(prefix="valdemo-emulator-")
        self.addCleanup(shutil.rmtree, scratch, True)
        with open(os.path.join(scratch, "cells.src"), "w") as f:
            f.write(CELLS_ENTRY)
        terminfo = os.path.join(scratch, "terminfo")
        subprocess.run(["tic", "-x", "-o", terminfo, os.path.join(scratch, "cells.src")],
                       check=True, capture_output=True)
        for lang in ("C.UTF-8", "C"):
            with self.subTest(lang):
                runs, runs_out = record(BINARY, h.default_env(LANG=lang, LC_ALL=lang))
                cells, cells_out = record(BINARY, h.default_env(
                    LANG=lang, LC_ALL=lang, TERM="xterm-cells", TERMINFO=terminfo))
                # Both really are what they claim: the one repeats and erases, the other not.
                self.assertTrue(REP.search(runs_out), "no rep")
                self.assertTrue(ECH.search(runs_out) or b"\x1b[K" in runs_out, "no erase")
                self.assertFalse(REP.search(cells_out) or ECH.search(cells_out) or
                                 b"\x1b[K" in cells_out, "cells sent as runs")
                self.assertLess(len(runs_out), len(cells_out))
                a = play(runs, scratch, "runs-" + lang)
                b = play(cells, scratch, "cells-" + lang)
                for name in b:
                    self.assertEqual(a[name]["base"], 0, "%s: the screen scrolled" % name)
                    self.assertEqual(b[name]["base"], 0, "%s: the screen scrolled" % name)
                    for y, (ra, rb) in enumerate(zip(a[name]["rows"], b[name]["rows"])):
                        for x, (ca, cb) in enumerate(zip(ra, rb)):
                            self.assertEqual(look(ca), look(cb),
                                             "%s %s: cell (%d,%d)" % (lang, name, x, y))
                    if name in SHOWN_CURSOR:  # elsewhere it is hidden, wherever it is
                        self.assertEqual(a[name]["cursor"], b[name]["cursor"], name)


if __name__ == "__main__":
    BINARY, argv = h.binary_from_argv(sys.argv)
    if shutil.which("node") is None or shutil.which("tic") is None:
        print("node or tic not found: skipped")
        sys.exit(77)
    if not os.path.isdir(os.path.join(EMULATOR, "node_modules", "@xterm", "headless")):
        print("no tests/emulator/node_modules (run npm ci there): skipped")
        sys.exit(77)
    unittest.main(argv=argv)
