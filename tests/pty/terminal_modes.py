"""Terminal modes the program sets while it runs and gives back on the way out, through a real
pseudo-terminal (and tmux as the emulator where the user's view is compared): the cursor's shape
for insert and overwrite, line drawing from the terminal's alternate character set outside UTF-8,
and, on terminals without an alternate screen, the interface cleared away at the end. That
metaSendsEscape is saved, set and restored on every way out is checked in exit_paths.py.

    python3 tests/pty/terminal_modes.py build/<dir>/shell/valdemo
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ptyharness as h  # noqa: E402

BINARY = None
ALT_V, ALT_X, CTRL_Z, ESC, INS = b"\x1bv", b"\x1bx", b"\x1a", b"\x1b", b"\x1b[2~"


# The VT100 graphics characters the tests meet, as what they show.
VT100_GRAPHICS = {"a": "▒", "j": "┘", "k": "┐", "l": "┌", "m": "└", "q": "─", "x": "│"}


def shown(data, on, off):
    """The text `data` draws, with what it draws in the alternate character set (switched by
    `on` and `off`) as the characters that set shows."""
    out = []
    alternate = False
    for piece in re.split(b"(" + re.escape(on) + b"|" + re.escape(off) + b")", data):
        if piece in (on, off):
            alternate = piece == on
            continue
        text = h.visible_text(piece)
        out.append("".join(VT100_GRAPHICS.get(c, c) for c in text) if alternate else text)
    return "".join(out)


class TerminalModes(unittest.TestCase):
    def start(self, env):
        p = h.Program(BINARY, env=env)
        self.addCleanup(p.close)
        self.assertTrue(p.wait_for("Alt-X Exit"), "no status line: %r" % p.text()[-300:])
        return p

    def open_filter_dialog(self, p):
        since = len(p.out)
        p.send(ALT_V)
        self.assertTrue(p.wait_for("Derived classes", since), "menu did not open")
        since = len(p.out)
        p.send(b"f")
        self.assertTrue(p.wait_for("Filter Validators", since), "no Filter dialog")
        self.assertTrue(p.wait_quiet(0.05))
        return since

    def press(self, p, key):
        """Sends `key` and returns what the program wrote in answer."""
        since = len(p.out)
        p.send(key)
        self.assertTrue(p.wait_output(since), "no answer to %r" % key)
        return bytes(p.out[since:])

    def test_cursor_shape_shows_insert_and_overwrite(self):
        # (TERM, the insert shape, the overwrite shape, what resets the shape, the mode the line
        # is left in so that the reset undoes something). xterm has DECSCUSR (Ss, Se); the
        # Linux console only cvvis for a block and cnorm for the normal cursor.
        cases = [
            ("xterm-256color", b"\x1b[6 q", b"\x1b[2 q", b"\x1b[2 q", "insert"),
            ("linux", b"\x1b[?25h\x1b[?0c", b"\x1b[?8c", b"\x1b[?25h\x1b[?0c", "overwrite"),
        ]
        for term, insert, overwrite, reset, final in cases:
            with self.subTest(term):
                p = self.start(h.default_env(TERM=term))
                since = self.open_filter_dialog(p)
                self.assertIn(insert, bytes(p.out[since:]), "a new line inserts")
                self.assertIn(overwrite, self.press(p, INS), "Ins: overwrite")
                self.assertIn(insert, self.press(p, INS), "Ins again: insert")
                if final == "overwrite":
                    self.assertIn(overwrite, self.press(p, INS), "Ins: overwrite")
                left = overwrite if final == "overwrite" else insert

                # Stopped: the shape is the terminal's default again.
                p.send(CTRL_Z)
                self.assertTrue(p.wait_stopped(), "did not stop")
                p.read_available()
                out = bytes(p.out)
                self.assertGreater(out.rfind(reset), out.rfind(left), "shape kept while stopped")
                self.assertEqual(h.terminal_left_problems(out, term), [], "while stopped")

                # Continued: the line's shape is set again.
                since = len(p.out)
                p.kill(signal.SIGCONT)
                self.assertTrue(p.wait_for("Filter Validators", since), "not drawn again")
                self.assertTrue(p.wait_quiet(0.05))
                self.assertIn(left, bytes(p.out[since:]), "shape not set again after continuing")

                p.kill(signal.SIGTERM)
                status = p.wait_exit()
                self.assertTrue(status is not None and os.WIFSIGNALED(status),
                                h.describe_status(status))
                out = bytes(p.out)
                self.assertGreater(out.rfind(reset), out.rfind(left), "shape kept after the end")
                self.assertEqual(h.terminal_left_problems(out, term), [])

    def test_line_drawing_from_the_alternate_character_set_outside_utf8(self):
        # (TERM, locale, how the set is switched on and off: None where it must not be used)
        cases = [
            ("xterm-256color", "C", (b"\x1b(0", b"\x1b(B")),
            ("vt100", "C", (b"\x0e", b"\x0f")),
            # screen claims a block for the close box, which shows only where the terminal it
            # runs in has one too: the ASCII look-alike is used there.
            ("screen", "C", (b"\x0e", b"\x0f")),
            ("xterm-256color", "C.UTF-8", None),
        ]
        for term, locale, switch in cases:
            with self.subTest("%s %s" % (term, locale)):
                p = self.start(h.default_env(TERM=term, LANG=locale, LC_ALL=locale))
                desktop = bytes(p.out)
                since = self.open_filter_dialog(p)
                dialog = bytes(p.out[since:])
                p.send(ESC)
                self.assertTrue(p.wait_output(len(p.out)))
                p.send(ALT_X)
                status = p.wait_exit()
                self.assertTrue(status is not None and os.WIFEXITED(status)
                                and os.WEXITSTATUS(status) == 0, h.describe_status(status))
                self.assertEqual(h.terminal_left_problems(bytes(p.out), term), [])
                if switch is None:
                    self.assertNotIn(b"\x1b(0", bytes(p.out))
                    self.assertNotIn(b"\x0e", bytes(p.out))
                    continue
                # The desktop's shade is the checker board; the active dialog's double frame
                # has single corners and lines (no terminal here has double ones), its close
                # box the ASCII look-alike of a square.
                self.assertIn("▒" * 40, shown(desktop, *switch))
                frame = shown(dialog, *switch)
                for piece in ["┌─[#]─", "─ Filter Validators ─",
                              "─┐", "│   Digits 0-9, +, -", "└──",
                              "─┘"]:
                    self.assertIn(piece, frame)
                self.assertNotIn("lqq", frame, "set not switched on for the lines")

    def test_without_an_alternate_screen_every_way_out_clears_the_screen(self):
        # The clear capability and the move to the bottom-left of a 25-row screen.
        cleared = b"\x1b[H\x1b[J\x1b[25;1H"
        ways = [
            ("Alt-X", lambda p: p.send(ALT_X)),
            ("SIGTERM", lambda p: p.kill(signal.SIGTERM)),
            ("SIGSEGV", lambda p: p.kill(signal.SIGSEGV)),
            ("Ctrl+Z", lambda p: p.send(CTRL_Z)),
        ]
        for term in ("linux", "vt100"):
            for name, way in ways:
                with self.subTest("%s %s" % (term, name)):
                    p = self.start(h.default_env(TERM=term))
                    self.open_filter_dialog(p)
                    way(p)
                    if name == "Ctrl+Z":
                        self.assertTrue(p.wait_stopped(), "did not stop")
                        self.assertIsNone(p.status, h.describe_status(p.status))
                        p.read_available()
                    else:
                        self.assertIsNotNone(p.wait_exit(), "did not end")
                    out = bytes(p.out)
                    at = out.rfind(cleared)
                    self.assertGreater(at, out.rfind(b"Filter Validators"), "not cleared")
                    self.assertEqual(h.visible_text(out[at:]).strip(), "",
                                     "drawn after the screen was cleared")
                    self.assertEqual(h.terminal_left_problems(out, term), [])
                    if name == "Ctrl+Z":
                        since = len(p.out)
                        p.kill(signal.SIGCONT)
                        self.assertTrue(p.wait_for("Filter Validators", since),
                                        "not drawn again after continuing")


class Tmux:
    def __init__(self, scratch):
        self.socket = "valdemo-modes-%d" % os.getpid()
        self.scratch = scratch

    def __call__(self, *args, check=True):
        r = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args),
                           capture_output=True, text=True, timeout=h.TIMEOUT)
        if check and r.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args[:2]), r.stderr.strip()))
        return r.stdout

    def start(self, name, term, cols=80, rows=25):
        """A shell line printed, then the program with TERM=`term`; the pane stays after it."""
        status = os.path.join(self.scratch, name + ".status")
        script = ("printf 'before the start\\n'; env TERM=%s LC_ALL=C.UTF-8 %s; echo $? > %s.tmp;"
                  " mv %s.tmp %s; exec sleep 3600"
                  % (shlex.quote(term), shlex.quote(BINARY), status, status, status))
        self("new-session", "-d", "-s", name, "-x", str(cols), "-y", str(rows), "sh -c " +
             shlex.quote(script))
        return status

    def text(self, name):
        return self("capture-pane", "-p", "-t", name)

    def cursor(self, name):
        x, y = self("display-message", "-p", "-t", name, "#{cursor_x} #{cursor_y}").split()
        return int(x), int(y)

    def kill(self):
        self("kill-server", check=False)


def poll(condition, timeout=h.TIMEOUT, interval=0.05):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(interval)
    return True


@unittest.skipIf(shutil.which("tmux") is None, "tmux not found")
class AfterTheEnd(unittest.TestCase):
    def test_what_the_shell_finds_after_the_program(self):
        scratch = tempfile.mkdtemp(prefix="valdemo-modes-")
        self.addCleanup(shutil.rmtree, scratch, True)
        t = Tmux(scratch)
        self.addCleanup(t.kill)
        # (TERM, the shell's line still shown): the alternate screen gives the shell's screen
        # back; without one the interface is cleared away. Either way the cursor is on the
        # bottom row, at its start.
        for term, kept in [("xterm-256color", True), ("linux", False), ("vt100", False)]:
            with self.subTest(term):
                name = term.replace("-", "")
                status = t.start(name, term)
                self.assertTrue(poll(lambda: "Alt-X Exit" in t.text(name)), "did not start")
                t("send-keys", "-t", name, "M-x")
                self.assertTrue(poll(lambda: os.path.exists(status)), "did not end")
                with open(status) as f:
                    self.assertEqual(f.read().strip(), "0")
                screen = t.text(name)
                self.assertNotIn("Alt-X", screen)
                self.assertNotIn("Validator Examples", screen)
                self.assertEqual("before the start" in screen, kept, screen)
                if not kept:
                    self.assertEqual(screen.strip(), "", screen)
                    self.assertEqual(t.cursor(name), (0, 24))


if __name__ == "__main__":
    BINARY, argv = h.binary_from_argv(sys.argv)
    unittest.main(argv=argv)
