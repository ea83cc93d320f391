"""Terminal modes the program sets while it runs and gives back on the way out, through a real
pseudo-terminal (and tmux as the emulator where the user's view is compared): the cursor's shape
for insert and overwrite, line drawing from the terminal's alternate character set outside UTF-8
(where not one byte >= 0x80 is written, whichever variable sets the locale), and, on terminals
without an alternate screen, the interface cleared away at the end. That
metaSendsEscape is saved, set and restored on every way out is checked in exit_paths.py.

    python3 tests/pty/terminal_modes.py build/<dir>/shell/valdemo
"""

import os
import re
import shutil
import signal
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ptyharness as h  # noqa: E402

BINARY = None
ALT_X, CTRL_Z, INS = h.ALT_X, h.CTRL_Z, b"\x1b[2~"


# The VT100 graphics characters the tests meet, as what they show.
VT100_GRAPHICS = {"a": "▒", "j": "┘", "k": "┐", "l": "┌", "m": "└", "q": "─", "x": "│"}


def high_bytes(data):
    return sorted({b for b in data if b >= 0x80})


def shown(data, on, off, only_alternate=False):
    """The text `data` draws, with what it draws in the alternate character set (switched by
    `on` and `off`) as the characters that set shows."""
    # A repeat (xterm's rep: the character, then CSI n b) stands for that many more of it.
    data = re.sub(rb"([\x20-\x7e])\x1b\[(\d+)b", lambda m: m.group(1) * (int(m.group(2)) + 1),
                  data)
    out = []
    alternate = False
    for piece in re.split(b"(" + re.escape(on) + b"|" + re.escape(off) + b")", data):
        if piece in (on, off):
            alternate = piece == on
            continue
        text = h.visible_text(piece)
        if alternate:
            out.append("".join(VT100_GRAPHICS.get(c, c) for c in text))
        elif not only_alternate:
            out.append(text)
    return "".join(out)


class TerminalModes(unittest.TestCase):
    def start(self, env):
        return h.start(self, BINARY, env=env)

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
                since = h.open_filter_dialog(self, p)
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
        # Outside a UTF-8 locale not one byte >= 0x80 is written: the lines come from the
        # terminal's alternate character set. (what, TERM, LANG, LC_ALL (None: unset), how the set
        # is switched on and off: None where it must not be used)
        acs = (b"\x1b(0", b"\x1b(B")
        cases = [
            ("xterm-256color LC_ALL=C", "xterm-256color", "C", "C", acs),
            ("xterm-256color LANG=C", "xterm-256color", "C", None, acs),
            ("xterm-256color without locale variables", "xterm-256color", None, None, acs),
            ("vt100 C", "vt100", "C", "C", (b"\x0e", b"\x0f")),
            # screen claims a block for the close box, which shows only where the terminal it
            # runs in has one too: the ASCII look-alike is used there.
            ("screen C", "screen", "C", "C", (b"\x0e", b"\x0f")),
            ("xterm-256color C.UTF-8", "xterm-256color", "C.UTF-8", "C.UTF-8", None),
        ]
        for name, term, lang, lc_all, switch in cases:
            with self.subTest(name):
                p = self.start(h.default_env(TERM=term, LANG=lang, LC_ALL=lc_all))
                desktop = bytes(p.out)
                since = h.open_filter_dialog(self, p)
                dialog = bytes(p.out[since:])
                h.close_dialog_and_quit(self, p, name)
                self.assertEqual(p.termios_now(), p.before, "settings changed")
                self.assertEqual(h.terminal_left_problems(bytes(p.out), term), [])
                if switch is None:
                    # In UTF-8 the lines are UTF-8; only the shade comes from the graphics set
                    # (one byte, which can be repeated), as terminfo does not say xterm ignores
                    # the set in UTF-8.
                    self.assertNotIn(b"\x0e", bytes(p.out))
                    self.assertNotEqual(high_bytes(bytes(p.out)), [],
                                        "the UTF-8 session drew no line characters")
                    self.assertEqual(set(shown(bytes(p.out), *acs, only_alternate=True)), {"▒"})
                    continue
                self.assertEqual(high_bytes(bytes(p.out)), [], "bytes >= 0x80 written")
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
                    h.open_filter_dialog(self, p)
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


@unittest.skipIf(shutil.which("tmux") is None, "tmux not found")
class AfterTheEnd(unittest.TestCase):
    def test_what_the_shell_finds_after_the_program(self):
        scratch = tempfile.mkdtemp(prefix="valdemo-modes-")
        self.addCleanup(shutil.rmtree, scratch, True)
        t = h.Tmux("modes", scratch)
        self.addCleanup(t.kill)
        # (TERM, the shell's line still shown): the alternate screen gives the shell's screen
        # back; without one the interface is cleared away. Either way the cursor is on the
        # bottom row, at its start.
        for term, kept in [("xterm-256color", True), ("linux", False), ("vt100", False)]:
            with self.subTest(term):
                name = term.replace("-", "")
                status = t.start(name, BINARY, env=["TERM=" + term], preface="before the start")
                self.assertTrue(h.poll(lambda: "Alt-X Exit" in t.text(name)), "did not start")
                t("send-keys", "-t", name, "M-x")
                self.assertTrue(h.poll(lambda: os.path.exists(status)), "did not end")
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
