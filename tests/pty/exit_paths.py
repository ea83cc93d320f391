"""Every way out of the program, through a real pseudo-terminal: Alt-X, the Exit menu item, a
click on the status item, every signal whose default action ends the process, and a stop (SIGTSTP
or Ctrl+Z) followed by SIGCONT; signals ignored at the start stay ignored. After each the terminal
settings equal those from before the start, the bytes written leave the alternate screen (drawing
nothing after it) with the cursor shown in its default shape, mouse reporting off, attributes
reset and xterm's metaSendsEscape restored, and the process ended the way it should.

    python3 tests/pty/exit_paths.py build/<dir>/shell/valdemo
"""

import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ptyharness as h  # noqa: E402

BINARY = None
ALT_V, ALT_X, CTRL_Z = h.ALT_V, h.ALT_X, h.CTRL_Z


class ExitPaths(unittest.TestCase):
    def start(self, **kw):
        p = h.start(self, BINARY, **kw)
        self.assertTrue(p.wait_for("Validator Examples"), "no menu bar")
        return p

    def open_filter_dialog(self, p):
        """The Filter dialog with 42 typed into its first line."""
        h.open_filter_dialog(self, p)
        since = len(p.out)
        p.send(b"42")
        self.assertTrue(p.wait_for("42", since), "typing into line 1 showed nothing")

    def exit_from_the_menu(self, p):
        since = len(p.out)
        p.send(ALT_V)
        self.assertTrue(p.wait_for("Exit", since), "menu did not open")
        p.send(b"x")

    def assert_terminal_given_back(self, p, what):
        self.assertEqual(p.termios_now(), p.before, "%s: terminal settings changed" % what)
        out = bytes(p.out)
        self.assertEqual(h.terminal_left_problems(out), [], what)
        modes = h.private_modes(out)
        # Guard against a vacuous pass: the program did take the screen and the mouse.
        self.assertIn(1049, modes, "%s: the alternate screen was never used" % what)
        left = out.rfind(b"\x1b[?1049l")
        self.assertEqual(h.visible_text(out[left:]).strip(), "",
                         "%s: drawn after the alternate screen was left" % what)
        self.assertIn(1000, modes, "%s: mouse reporting was never asked for" % what)
        self.assertIn("h", h.meta_escape_events(out),
                      "%s: Esc-prefixed Alt keys were never asked for" % what)

    def test_quitting_and_signals_give_the_terminal_back(self):
        # (name, whether it happens inside a dialog, action, expected: 0 for exit status 0, else
        # the signal it must die of). A signal must restore from inside a dialog too, with text
        # typed and the cursor's shape set for the line.
        def signal_(sig):
            return lambda p: p.kill(sig)
        cases = [
            ("Alt-X", False, lambda p: p.send(ALT_X), 0),
            ("Exit menu item", False, self.exit_from_the_menu, 0),
            # A left click on "Alt-X Exit", as an SGR mouse report: pressed and released.
            ("status item click", False, lambda p: p.send(b"\x1b[<0;4;25M\x1b[<0;4;25m"), 0),
            ("SIGTERM at the desktop", False, signal_(signal.SIGTERM), signal.SIGTERM),
            ("SIGHUP at the desktop", False, signal_(signal.SIGHUP), signal.SIGHUP),
            ("SIGTERM", True, signal_(signal.SIGTERM), signal.SIGTERM),
            ("SIGHUP", True, signal_(signal.SIGHUP), signal.SIGHUP),
            ("SIGINT", True, signal_(signal.SIGINT), signal.SIGINT),
            ("SIGQUIT", True, signal_(signal.SIGQUIT), signal.SIGQUIT),
            ("SIGSEGV from outside", True, signal_(signal.SIGSEGV), signal.SIGSEGV),
            ("SIGABRT from outside", True, signal_(signal.SIGABRT), signal.SIGABRT),
            ("SIGFPE from outside", True, signal_(signal.SIGFPE), signal.SIGFPE),
        ]
        for name, in_dialog, action, expected in cases:
            with self.subTest(name):
                p = self.start()
                if in_dialog:
                    self.open_filter_dialog(p)
                    self.assertNotEqual(h.cursor_shapes(bytes(p.out)), [],
                                        "%s: no cursor shape for the input line" % name)
                action(p)
                status = p.wait_exit()
                self.assertIsNotNone(status, "%s: the program did not end" % name)
                if expected == 0:
                    self.assertTrue(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0,
                                    "%s: %s" % (name, h.describe_status(status)))
                else:
                    self.assertTrue(os.WIFSIGNALED(status) and os.WTERMSIG(status) == expected,
                                    "%s: %s" % (name, h.describe_status(status)))
                self.assert_terminal_given_back(p, name)

    def test_every_ending_signal_gives_the_terminal_back(self):
        # With the table above: every catchable signal whose default action ends the process.
        # Each, sent once the first frame is out, must leave the terminal as it was and end the
        # program by that very signal.
        names = ["SIGBUS", "SIGILL", "SIGTRAP", "SIGSYS", "SIGXCPU", "SIGXFSZ", "SIGUSR1",
                 "SIGUSR2", "SIGALRM", "SIGVTALRM", "SIGPROF", "SIGIO", "SIGPWR", "SIGSTKFLT"]
        sigs = [getattr(signal, n) for n in names if hasattr(signal, n)]
        sigs += range(signal.SIGRTMIN, signal.SIGRTMAX + 1)
        for sig in sigs:
            name = h.signal_name(sig)
            with self.subTest(name):
                p = self.start()
                self.assertTrue(p.wait_for("Alt-X Exit"), "%s: no first frame" % name)
                p.kill(sig)
                status = p.wait_exit()
                self.assertIsNotNone(status, "%s: the program did not end" % name)
                self.assertTrue(os.WIFSIGNALED(status) and os.WTERMSIG(status) == sig,
                                "%s: %s" % (name, h.describe_status(status)))
                self.assert_terminal_given_back(p, name)

    def test_signals_ignored_at_the_start_stay_ignored(self):
        # Ignored by the parent (nohup, a background job): the program runs on, then ends as
        # usual. A fault is caught all the same (the kernel delivers a real one regardless), but
        # one sent by another process is still ignored. (Faults that AddressSanitizer leaves
        # alone: it takes SIGSEGV, SIGBUS and SIGFPE over as it starts, ignored or not.)
        ignored = [signal.SIGHUP, signal.SIGINT, signal.SIGUSR1, signal.SIGALRM,
                   signal.SIGXFSZ, signal.SIGRTMIN, signal.SIGTRAP, signal.SIGABRT]
        p = self.start(ignored=ignored)
        for sig in ignored:
            p.kill(sig)
        since = len(p.out)
        p.send(ALT_V)
        self.assertTrue(p.wait_for("Exit", since), "menu did not open after the signals: %s"
                        % h.describe_status(p.status))
        p.send(b"x")
        status = p.wait_exit()
        self.assertTrue(status is not None and os.WIFEXITED(status)
                        and os.WEXITSTATUS(status) == 0, h.describe_status(status))
        self.assert_terminal_given_back(p, "after ignored signals")

    def test_stop_gives_the_terminal_back_and_continue_takes_it_again(self):
        cases = [
            ("SIGTSTP", lambda p: p.kill(signal.SIGTSTP)),
            ("Ctrl+Z", lambda p: p.send(CTRL_Z)),
        ]
        for name, stop in cases:
            with self.subTest(name):
                p = self.start()
                stop(p)
                self.assertTrue(p.wait_stopped(), "%s: the program did not stop" % name)
                self.assertIsNone(p.status, "%s: ended instead: %s"
                                  % (name, h.describe_status(p.status)))
                self.assertIn("stopped %d" % signal.SIGTSTP, p.events, name)
                p.read_available()
                # While stopped the terminal is the shell's again.
                self.assertEqual(p.termios_now(), p.before, "%s: settings while stopped" % name)
                self.assertEqual(h.terminal_left_problems(bytes(p.out)), [],
                                 "%s: state while stopped" % name)

                since = len(p.out)
                p.kill(signal.SIGCONT)
                self.assertTrue(p.wait_for("Validator Examples", since),
                                "%s: menu bar not drawn again after SIGCONT" % name)
                self.assertTrue(p.wait_for("Alt-X Exit", since),
                                "%s: status line not drawn again" % name)
                self.assertEqual(h.private_modes(bytes(p.out[since:])).get(1049), "h",
                                 "%s: alternate screen not taken again" % name)
                self.assertEqual(h.meta_escape_events(bytes(p.out[since:]))[:2], ["s", "h"],
                                 "%s: metaSendsEscape not saved and set again" % name)
                self.assertNotEqual(p.termios_now(), p.before,
                                    "%s: terminal not back in the program's mode" % name)
                self.open_filter_dialog(p)
                h.close_dialog_and_quit(self, p, name + " after continuing")
                self.assert_terminal_given_back(p, name + " then Alt-X")


if __name__ == "__main__":
    BINARY, argv = h.binary_from_argv(sys.argv)
    unittest.main(argv=argv)
