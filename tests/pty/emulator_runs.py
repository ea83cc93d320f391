"""Frames made of runs, played on real emulators: xterm.js's headless build and tmux, which
implement rep, ech, el and ed with bce. The program runs through the same scenes (first frame, menu, dialog,
typing, closing, two resizes) once under xterm-256color and once under the same description
without rep, ech, el, ed and bce, which the renderer then sends cell by cell; the emulator's
screens after each scene must be the same cell by cell (character, colours, attributes; a blank's
colour is its background), in a UTF-8 locale and in the C locale. In tmux the two run side by
side and their panes (capture-pane -e: text and renditions) must be the same after each scene.

    python3 tests/pty/emulator_runs.py build/<dir>/shell/valdemo

Skips (exit 77) without tic; each emulator's test skips without it (xterm.js: node and
tests/emulator/node_modules, from `npm ci` in tests/emulator).
"""

import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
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


def cells_terminfo(scratch):
    """A terminfo directory holding xterm-cells."""
    with open(os.path.join(scratch, "cells.src"), "w") as f:
        f.write(CELLS_ENTRY)
    terminfo = os.path.join(scratch, "terminfo")
    subprocess.run(["tic", "-x", "-o", terminfo, os.path.join(scratch, "cells.src")],
                   check=True, capture_output=True)
    return terminfo


class EmulatorRuns(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="valdemo-emulator-")
        self.addCleanup(shutil.rmtree, self.scratch, True)

    def test_tmux_shows_runs_as_cells(self):
        if shutil.which("tmux") is None:
            self.skipTest("no tmux")
        terminfo = cells_terminfo(self.scratch)
        t = h.Tmux("runs", self.scratch)
        self.addCleanup(t.kill)
        t("new-session", "-d", "-s", "hold", "sleep 3600")

        def settled(name):
            # Two captures a little apart that agree: the program has drawn what it will.
            before = None
            for _ in range(int(h.TIMEOUT / 0.2)):
                now = re.sub(r"^(\S+) \d+,\d+ 0\n", r"\1 hidden\n", t.screen(name))
                if now == before:
                    return now
                before = now
                time.sleep(0.2)
            return now

        for lang in ("C.UTF-8", "C"):
            with self.subTest(lang):
                for s in ("runs", "cells"):
                    t("kill-session", "-t", s, check=False)
                t.start("runs", BINARY, env=["LANG=" + lang, "LC_ALL=" + lang,
                                              "TERM=xterm-256color"])
                t.start("cells", BINARY, env=["LANG=" + lang, "LC_ALL=" + lang,
                                               "TERM=xterm-cells", "TERMINFO=" + terminfo])
                scenes = [("first frame", None, "Alt-X Exit"),
                          ("menu", ["send-keys", "M-v"], "Derived classes"),
                          ("dialog", ["send-keys", "f"], "Filter Validators"),
                          ("typed", ["send-keys", "12"], "12"),
                          ("resized", ["resize-window", "-x", "100", "-y", "30"], None),
                          ("closed", ["send-keys", "Escape"], None)]
                for name, command, shows in scenes:
                    for s in ("runs", "cells"):
                        if command:
                            t(command[0], "-t", s, *command[1:])
                        if shows:
                            self.assertTrue(h.poll(lambda: shows in t.text(s)),
                                            "%s %s: %r not shown" % (lang, name, shows))
                    self.assertEqual(settled("runs"), settled("cells"), "%s %s" % (lang, name))

    def test_xterm_js_shows_runs_as_cells(self):
        if shutil.which("node") is None:
            self.skipTest("no node")
        if not os.path.isdir(os.path.join(EMULATOR, "node_modules", "@xterm", "headless")):
            self.skipTest("no tests/emulator/node_modules (npm ci there)")
        scratch = self.scratch
        terminfo = cells_terminfo(scratch)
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
    if shutil.which("tic") is None:
        print("tic not found: skipped")
        sys.exit(77)
    result = unittest.main(argv=argv, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    # Skipped as a whole only when no emulator was there.
    sys.exit(77 if len(result.skipped) == result.testsRun else 0)
