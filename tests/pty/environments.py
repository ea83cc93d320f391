"""Hostile environments, through a real pseudo-terminal. Either the program refuses at once with
one printable line on stderr that says why, exit status 2 and not a single byte to the terminal,
or it works in its fallback (attributes instead of colours under NO_COLOR, a clipped screen on a
tiny or sizeless terminal). Either way the terminal settings afterwards equal those from before.
Line drawing outside UTF-8 is checked in terminal_modes.py.

    python3 tests/pty/environments.py build/<dir>/shell/valdemo
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ptyharness as h  # noqa: E402

BINARY = None

COLOUR_PARAMS = set(range(30, 39)) | set(range(40, 49)) | set(range(90, 98)) | set(range(100, 108))


def colour_sequences(data):
    return [p for p in h.sgr_sequences(data) if COLOUR_PARAMS & set(p)]


class Environments(unittest.TestCase):
    def terminfo_without_cursor_addressing(self):
        """A directory for TERMINFO that holds "nocup", a terminal that cannot move the cursor."""
        d = tempfile.mkdtemp(prefix="valdemo-terminfo-")
        self.addCleanup(shutil.rmtree, d, True)
        src = os.path.join(d, "nocup.src")
        with open(src, "w") as f:
            f.write("nocup|terminal without cursor addressing,\n"
                    "\tcols#80, lines#24, bel=^G, cr=\\r,\n")
        r = subprocess.run(["tic", "-o", d, src], capture_output=True, timeout=h.TIMEOUT)
        self.assertEqual(r.returncode, 0, "tic could not build the test terminal description: %r"
                         % r.stderr)
        return d

    def test_unusable_terminals_are_refused_without_touching_them(self):
        out_file = tempfile.NamedTemporaryFile(prefix="valdemo-stdout-", delete=False)
        out_file.close()
        self.addCleanup(os.unlink, out_file.name)
        nocup = self.terminfo_without_cursor_addressing()
        # (what, Program's arguments, the line on stderr: None where only its form is checked)
        cases = [
            ("stdin not a terminal", dict(stdin_tty=False),
             b"valdemo: standard input is not a terminal"),
            ("stdout not a terminal", dict(stdout_path=out_file.name),
             b"valdemo: standard output is not a terminal"),
            ("TERM unset", dict(env=h.default_env(TERM=None)), b"valdemo: TERM is not set"),
            ("TERM empty", dict(env=h.default_env(TERM="")), b"valdemo: TERM is not set"),
            ("TERM=dumb", dict(env=h.default_env(TERM="dumb")),
             b"valdemo: the terminal type 'dumb' cannot position the cursor"),
            ("TERM without terminfo entry", dict(env=h.default_env(TERM="no-such-term-pty")),
             b"valdemo: unknown terminal type 'no-such-term-pty'"),
            ("TERM without cursor addressing",
             dict(env=h.default_env(TERM="nocup", TERMINFO=nocup)),
             b"valdemo: the terminal type 'nocup' cannot position the cursor"),
            # The name comes back in the message: it must not carry the escape into it.
            ("TERM with control characters",
             dict(env=h.default_env(TERM="x\x1b]2;owned\x07\x1b[2J")), None),
        ]
        for name, kw, message in cases:
            with self.subTest(name):
                with h.Program(BINARY, **kw) as p:
                    status = p.wait_exit()
                    p._until(lambda: p.err_fd is None)  # all of stderr
                    self.assertTrue(status is not None and os.WIFEXITED(status)
                                    and os.WEXITSTATUS(status) == 2,
                                    "%s: %s" % (name, h.describe_status(status)))
                    err = bytes(p.err)
                    lines = err.split(b"\n")
                    self.assertEqual(len(lines), 2, "%s: stderr %r" % (name, err))
                    self.assertEqual(lines[1], b"", "%s: stderr %r" % (name, err))
                    self.assertTrue(lines[0].startswith(b"valdemo: "), "%s: %r" % (name, err))
                    self.assertTrue(all(0x20 <= b < 0x7F for b in lines[0]),
                                    "%s: unprintable message %r" % (name, err))
                    if message is not None:
                        self.assertEqual(lines[0], message, name)
                    self.assertEqual(bytes(p.out), b"", "%s: wrote to the terminal" % name)
                    self.assertEqual(p.termios_now(), p.before, "%s: settings changed" % name)
                    if "stdout_path" in kw:
                        self.assertEqual(os.path.getsize(out_file.name), 0, name)

    def session(self, name, dialog_text, **kw):
        """Menu, Filter dialog, a digit, Esc, Alt-X; returns everything written."""
        p = h.start(self, BINARY, **kw)
        # "Filter": at 20x5 the menu box, kept above the status line, shows only its first item.
        h.open_filter_dialog(self, p, menu_shows="Filter", dialog_shows=dialog_text)
        p.send(b"7")
        self.assertTrue(p.wait_quiet(0.05))
        h.close_dialog_and_quit(self, p, name)
        self.assertEqual(p.termios_now(), p.before, "%s: settings changed" % name)
        self.assertEqual(h.terminal_left_problems(bytes(p.out)), [], name)
        return bytes(p.out)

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


@unittest.skipIf(shutil.which("tmux") is None, "tmux not found")
class ScreenSize(unittest.TestCase):
    """The size the terminal reports wins over COLUMNS and LINES; they count only where it
    reports none. tmux is the emulator: each screen must equal that of a run at its size without
    the variables, with the menu bar across the top row and the status line on the bottom one."""

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="valdemo-size-")
        self.tmux = h.Tmux("size", self.scratch)
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.addCleanup(self.tmux.kill)
        self.runs = 0

    def settled(self, name):
        screen = self.tmux.settled(name)
        self.assertIsNotNone(screen, "%s: the screen never settled" % name)
        return screen

    def screen_of_a_plain_run(self, cols, rows):
        self.runs += 1
        name = "plain%d" % self.runs
        self.tmux.start(name, BINARY, cols, rows, env=["TERM=xterm-256color"])
        self.assertTrue(h.poll(lambda: "Alt-X Exit" in self.tmux.text(name)), "did not start")
        return self.settled(name)

    def assert_drawn_at(self, name, cols, rows, what):
        screen = self.settled(name)
        shown = self.tmux.rows(name)
        top, bottom = h.visible_text(shown[0].encode()), h.visible_text(shown[rows - 1].encode())
        self.assertTrue(top.startswith("  Validator Examples"), "%s: top row %r" % (what, top))
        # The bar's colour reaches the last column: nothing changes it after the title.
        self.assertTrue(shown[0].endswith("Examples" + " " * (cols - len("  Validator Examples"))),
                        "%s: menu bar %r" % (what, shown[0]))
        self.assertTrue(bottom.startswith(" Alt-X Exit"), "%s: bottom row %r" % (what, bottom))
        self.assertEqual(screen, self.screen_of_a_plain_run(cols, rows), what)

    def test_the_terminal_size_wins_over_columns_and_lines(self):
        # (what, the terminal's size, the variables)
        cases = [("smaller", (100, 30), ["COLUMNS=10", "LINES=5"]),
                 ("larger", (100, 30), ["COLUMNS=200", "LINES=60"]),
                 ("only LINES", (90, 27), ["LINES=5"])]
        for what, (cols, rows), env in cases:
            with self.subTest(what):
                self.runs += 1
                name = "env%d" % self.runs
                status = self.tmux.start(name, BINARY, cols, rows,
                                         env=["TERM=xterm-256color"] + env)
                self.assertTrue(h.poll(lambda: "Alt-X Exit" in self.tmux.text(name)),
                                "%s: did not start" % what)
                self.assert_drawn_at(name, cols, rows, what)
                self.tmux("send-keys", "-t", name, "M-x")
                self.assertTrue(h.poll(lambda: os.path.exists(status)), "%s: did not end" % what)

    def test_without_a_reported_size_columns_and_lines_count_then_terminfo(self):
        # A pty that reports 0x0; what the program wrote is then shown in tmux at the size it
        # should have used. (what, the variables, that size: terminfo's is 80x24)
        cases = [("COLUMNS and LINES", dict(COLUMNS="70", LINES="20"), (70, 20)),
                 ("neither", dict(COLUMNS=None, LINES=None), (80, 24))]
        for what, env, (cols, rows) in cases:
            with self.subTest(what):
                p = h.start(self, BINARY, rows=0, cols=0, env=h.default_env(**env))
                self.assertTrue(p.wait_quiet(0.3))
                drawn = bytes(p.out)
                p.send(h.ALT_X)
                status = p.wait_exit()
                self.assertTrue(status is not None and os.WIFEXITED(status)
                                and os.WEXITSTATUS(status) == 0, h.describe_status(status))
                self.runs += 1
                name = "replay%d" % self.runs
                self.tmux.replay(name, drawn, cols, rows)
                self.assertTrue(h.poll(lambda: "Alt-X Exit" in self.tmux.text(name)),
                                "%s: nothing shown" % what)
                self.assert_drawn_at(name, cols, rows, what)


if __name__ == "__main__":
    BINARY, argv = h.binary_from_argv(sys.argv)
    unittest.main(argv=argv)
