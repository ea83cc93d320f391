"""A resize storm while typing into a dialog: the window is resized a few hundred times (down to
20x5, 10x3 and 1x1, up to 200x60) between keystrokes, then set to its final size. The program
must survive, and its screen (text, attributes and cursor) must equal that of a fresh run started
at the final size and given the same keys. tmux is the terminal emulator: resize-window on a
private server, capture-pane -e for the screen.

    python3 tests/pty/resize_storm.py build/<dir>/shell/valdemo
"""

import os
import random
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ptyharness as h  # noqa: E402

BINARY = None

# Keys while the storm blows, as tmux send-keys arguments: line 1 of the Filter dialog takes
# digits, line 2 capitals.
KEYS = [["-l", c] for c in "1234567890"] + [["BSpace"]] * 3 + [["Tab"]] + \
    [["-l", c] for c in "ABCDEF"] + [["Left"], ["Left"], ["-l", "Z"], ["BSpace"]]
FIXED_SIZES = [(20, 5), (10, 3), (1, 1), (80, 25), (200, 60), (69, 10), (68, 9), (2, 30),
               (150, 2), (20, 5), (10, 3)]


class ResizeStorm(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="valdemo-storm-")
        self.tmux = h.Tmux("storm", self.scratch)
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.addCleanup(self.tmux.kill)

    def settled(self, name):
        """The screen once it has not changed for 0.3 s."""
        screen = self.tmux.settled(name)
        self.assertIsNotNone(screen, "%s: the screen never settled" % name)
        return screen

    def quit_cleanly(self, name, status):
        t = self.tmux
        self.assertFalse(os.path.exists(status), "%s: the program ended early with status %s"
                         % (name, open(status).read().strip() if os.path.exists(status) else "?"))
        t("send-keys", "-t", name, "Escape")
        self.assertTrue(h.poll(lambda: "Filter Validators" not in t.text(name)),
                        "%s: Esc ignored" % name)
        t("send-keys", "-t", name, "M-x")
        self.assertTrue(h.poll(lambda: os.path.exists(status)), "%s: did not end" % name)
        with open(status) as f:
            self.assertEqual(f.read().strip(), "0", "%s: exit status" % name)

    def test_storm_while_typing_ends_on_the_screen_of_a_fresh_run(self):
        rng = random.Random(20240611)
        # (final size, texts the typed lines show at that size)
        # At 60x12 the dialog is larger than the screen and is shifted to show the focused line
        # whole, so all that was typed is in sight.
        for final, typed_texts in [((80, 25), ["1234567", "ABCDEF"]),
                                   ((60, 12), ["1234567", "ABCDEF"])]:
            with self.subTest("final size %dx%d" % final):
                cols, rows = final
                fresh = "fresh%dx%d" % final
                storm = "storm%dx%d" % final
                fresh_status = self.tmux.start(fresh, BINARY, cols, rows)
                self.tmux.open_filter_dialog(self, fresh)
                for k in KEYS:
                    self.tmux("send-keys", "-t", fresh, *k)
                expected = self.settled(fresh)
                for typed in typed_texts:
                    self.assertIn(typed, expected, "the fresh run did not take the keys")

                # Started at another size, so that a program that missed the resizes could not
                # end on the right screen by chance.
                storm_status = self.tmux.start(storm, BINARY, 120, 40)
                self.tmux.open_filter_dialog(self, storm)
                resizes = 0
                for i, k in enumerate(KEYS):
                    # One tmux call per key: a burst of resizes, then the key.
                    args = []
                    for j in range(15):
                        w, hgt = (FIXED_SIZES[(i + j) % len(FIXED_SIZES)] if j % 3 == 0 else
                                  (rng.randint(1, 200), rng.randint(1, 60)))
                        args += ["resize-window", "-t", storm, "-x", str(w), "-y", str(hgt), ";"]
                        resizes += 1
                    args += ["send-keys", "-t", storm] + k
                    self.tmux(*args)
                self.tmux("resize-window", "-t", storm, "-x", str(cols), "-y", str(rows))
                self.assertGreaterEqual(resizes, 300)

                got = [None]

                def same():
                    got[0] = self.tmux.screen(storm)
                    return got[0] == expected
                if not h.poll(same):
                    self.fail("after %d resizes the screen differs from a fresh run:\n"
                              "--- fresh ---\n%s\n--- after the storm ---\n%s"
                              % (resizes, expected, got[0]))
                self.quit_cleanly(storm, storm_status)
                self.quit_cleanly(fresh, fresh_status)


class PtyResizeStorm(unittest.TestCase):
    def test_thousands_of_size_changes_including_no_size_at_all(self):
        # Straight on the pty, far faster than any emulator resizes: the signals pile up while
        # the program draws. Afterwards it still answers keys and gives the terminal back.
        rng = random.Random(7)
        p = h.start(self, BINARY)
        h.open_filter_dialog(self, p)
        sizes = [(0, 0), (1, 1), (3, 10), (5, 20), (25, 80), (60, 200)]
        for i in range(2000):
            rows, cols = sizes[i % len(sizes)] if i % 2 else (rng.randint(0, 70),
                                                               rng.randint(0, 250))
            p.resize(rows, cols)
            if i % 100 == 0:
                p.send(b"%d" % (i // 100 % 10))
                p._pump(0)
        p.resize(25, 80)
        self.assertTrue(p.wait_quiet(0.2))
        self.assertIsNone(p.status, h.describe_status(p.status))
        since = len(p.out)
        p.send(b"\x1b")
        self.assertTrue(p.wait_output(since), "Esc did not close the dialog")
        since = len(p.out)
        p.send(b"\x1bv")
        self.assertTrue(p.wait_for("Derived classes", since), "menu did not open")
        p.send(b"x")
        status = p.wait_exit()
        self.assertTrue(status is not None and os.WIFEXITED(status)
                        and os.WEXITSTATUS(status) == 0, h.describe_status(status))
        self.assertEqual(p.termios_now(), p.before)
        self.assertEqual(h.terminal_left_problems(bytes(p.out)), [])


if __name__ == "__main__":
    BINARY, argv = h.binary_from_argv(sys.argv)
    if shutil.which("tmux") is None:
        print("tmux not found: skipped")
        sys.exit(77)
    unittest.main(argv=argv)
