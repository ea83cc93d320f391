"""Hostile environments, through a real pseudo-terminal. Either the program refuses at once with
one printable line on stderr, exit status 1 and not a single byte to the terminal, or it works in
its fallback (ASCII line drawing outside UTF-8, attributes instead of colours under NO_COLOR, a
clipped screen on a tiny or sizeless terminal). Either way the terminal settings afterwards equal
those from before.

    python3 tests/pty/environments.py build/<dir>/shell/valdemo
"""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ptyharness as h  # noqa: E402

BINARY = None
ALT_V, ALT_X, ESC = b"\x1bv", b"\x1bx", b"\x1b"

COLOUR_PARAMS = set(range(30, 39)) | set(range(40, 49)) | set(range(90, 98)) | set(range(100, 108))


def colour_sequences(data):
    return [p for p in h.sgr_sequences(data) if COLOUR_PARAMS & set(p)]


def high_bytes(data):
    return sorted({b for b in data if b >= 0x80})


class Environments(unittest.TestCase):
    def test_unusable_terminals_are_refused_without_touching_them(self):
        out_file = tempfile.NamedTemporaryFile(prefix="valdemo-stdout-", delete=False)
        out_file.close()
        self.addCleanup(os.unlink, out_file.name)
        cases = [
            ("stdin not a terminal", dict(stdin_tty=False)),
            ("stdout not a terminal", dict(stdout_path=out_file.name)),
            ("TERM unset", dict(env=h.default_env(TERM=None))),
            ("TERM empty", dict(env=h.default_env(TERM=""))),
            ("TERM=dumb", dict(env=h.default_env(TERM="dumb"))),
            ("TERM without terminfo entry", dict(env=h.default_env(TERM="no-such-term-pty"))),
            # The name comes back in the message: it must not carry the escape into it.
            ("TERM with control characters",
             dict(env=h.default_env(TERM="x\x1b]2;owned\x07\x1b[2J"))),
        ]
        for name, kw in cases:
            with self.subTest(name):
                with h.Program(BINARY, **kw) as p:
                    status = p.wait_exit()
                    p._until(lambda: p.err_fd is None)  # all of stderr
                    self.assertTrue(status is not None and os.WIFEXITED(status)
                                    and os.WEXITSTATUS(status) == 1,
                                    "%s: %s" % (name, h.describe_status(status)))
                    err = bytes(p.err)
                    lines = err.split(b"\n")
                    self.assertEqual(len(lines), 2, "%s: stderr %r" % (name, err))
                    self.assertEqual(lines[1], b"", "%s: stderr %r" % (name, err))
                    self.assertTrue(lines[0].startswith(b"valdemo: "), "%s: %r" % (name, err))
                    self.assertTrue(all(0x20 <= b < 0x7F for b in lines[0]),
                                    "%s: unprintable message %r" % (name, err))
                    self.assertEqual(bytes(p.out), b"", "%s: wrote to the terminal" % name)
                    self.assertEqual(p.termios_now(), p.before, "%s: settings changed" % name)
                    if "stdout_path" in kw:
                        self.assertEqual(os.path.getsize(out_file.name), 0, name)

    def session(self, name, dialog_text, **kw):
        """Menu, Filter dialog, a digit, Esc, Alt-X; returns everything written."""
        with h.Program(BINARY, **kw) as p:
            self.assertTrue(p.wait_for("Alt-X Exit"), "%s: no status line: %r"
                            % (name, p.text()[-300:]))
            since = len(p.out)
            p.send(ALT_V)
            self.assertTrue(p.wait_for("Range", since), "%s: menu did not open" % name)
            since = len(p.out)
            p.send(b"f")
            self.assertTrue(p.wait_for(dialog_text, since), "%s: no Filter dialog" % name)
            p.send(b"7")
            self.assertTrue(p.wait_quiet(0.05))
            since = len(p.out)
            p.send(ESC)
            self.assertTrue(p.wait_output(since), "%s: Esc did not close the dialog" % name)
            p.send(ALT_X)
            status = p.wait_exit()
            self.assertTrue(status is not None and os.WIFEXITED(status)
                            and os.WEXITSTATUS(status) == 0,
                            "%s: %s, stderr %r" % (name, h.describe_status(status), bytes(p.err)))
            self.assertEqual(p.termios_now(), p.before, "%s: settings changed" % name)
            self.assertEqual(h.terminal_left_problems(bytes(p.out)), [], name)
            return bytes(p.out)

    def test_ascii_line_drawing_outside_a_utf8_locale(self):
        utf8 = self.session("C.UTF-8", "Filter Validators")
        self.assertNotEqual(high_bytes(utf8), [], "the UTF-8 session drew no line characters")
        for name, env in [("LC_ALL=C", h.default_env(LC_ALL="C", LANG="C")),
                          ("LANG=C", h.default_env(LC_ALL=None, LANG="C")),
                          ("no locale variables", h.default_env(LC_ALL=None, LANG=None))]:
            with self.subTest(name):
                out = self.session(name, "Filter Validators", env=env)
                self.assertEqual(high_bytes(out), [], "%s: bytes >= 0x80 written" % name)

    def test_no_color_uses_attributes_only(self):
        coloured = self.session("colours", "Filter Validators")
        self.assertNotEqual(colour_sequences(coloured), [], "no colours without NO_COLOR")
        for value in ("1", ""):
            with self.subTest("NO_COLOR=%r" % value):
                out = self.session("NO_COLOR", "Filter Validators",
                                   env=h.default_env(NO_COLOR=value))
                self.assertEqual(colour_sequences(out)[:3], [], "colour sequences written")
                self.assertTrue(any(7 in p for p in h.sgr_sequences(out)),
                                "nothing in reverse video: menu and dialog indistinguishable")

    def test_tiny_and_sizeless_terminals_clip(self):
        # At 20x5 the dialog, larger than the desktop both ways, is shifted to show its first
        # line: the end of its label ("Digits 0-9 only:") shows beside it.
        # A pty that reports no size falls back to the terminal description's 80x24.
        for name, rows, cols, text in [("20x5", 5, 20, "9 only:"),
                                       ("no size", 0, 0, "Filter Validators")]:
            with self.subTest(name):
                self.session(name, text, rows=rows, cols=cols)


if __name__ == "__main__":
    BINARY, argv = h.binary_from_argv(sys.argv)
    unittest.main(argv=argv)
