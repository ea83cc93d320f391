"""The progressive keyboard enhancement protocol, through a real pseudo-terminal: the test plays a
terminal that answers the program's query ("Esc [ ? u" with a device attributes request "Esc [ c"
behind it) and one that answers only the device attributes. Where it is answered, the program
pushes "disambiguate escape codes" ("Esc [ > 1 u"), reads the protocol's key forms, needs no Esc
delay, and pops the mode ("Esc [ < u") on every way out, pushing it again after a stop. Elsewhere
a lone Esc byte still waits the delay for what follows it.

Every case runs with the longest Esc delay (ESCDELAY=10000), so that what the delay does is
decided by the order of the bytes sent, not by how fast anything runs.

    python3 tests/pty/keyboard_protocol.py build/<dir>/shell/valdemo
"""

import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ptyharness as h  # noqa: E402

BINARY = None

# The keyboard query, then (xterm takes DECSCUSR) the cursor style request, then the device
# attributes that every terminal answers.
QUERY = b"\x1b[?u\x1bP$q q\x1b\\\x1b[c"
PUSH, POP = b"\x1b[>1u", b"\x1b[<u"
ENTER_ALT, LEAVE_ALT = b"\x1b[?1049h", b"\x1b[?1049l"
FLAGS_REPLY, ATTRIBUTES_REPLY = b"\x1b[?0u", b"\x1b[?62;22c"
ESC_DELAY_MS = 10000

# The keys as the protocol sends them.
P_ESC, P_ALT_V, P_ALT_X, P_CTRL_Z = b"\x1b[27u", b"\x1b[118;3u", b"\x1b[120;3u", b"\x1b[122;5u"


class KeyboardProtocol(unittest.TestCase):
    def start(self, replies, **env):
        """The program, its first frame drawn, once it has asked and been given `replies`
        (bytes, perhaps empty)."""
        p = h.start(self, BINARY, env=h.default_env(ESCDELAY=str(ESC_DELAY_MS), **env))
        # The first frame is drawn before any answer came: nothing waits for one.
        self.assertEqual(bytes(p.out).count(QUERY), 1, "query not sent once")
        since = len(p.out)
        p.send(replies)
        self.assertTrue(p.wait_quiet(0.1))
        return p, since

    def open_filter_dialog(self, p, alt_v):
        since = len(p.out)
        p.send(alt_v)
        self.assertTrue(p.wait_for("Derived classes", since), "menu did not open")
        since = len(p.out)
        p.send(b"f")
        self.assertTrue(p.wait_for("Filter Validators", since), "no Filter dialog")
        self.assertTrue(p.wait_quiet(0.05))

    def assert_dialog_closed(self, p, alt_v):
        """Alt-V opens the menu only once no dialog is open."""
        since = len(p.out)
        p.send(alt_v)
        self.assertTrue(p.wait_for("Derived classes", since), "the dialog is still open")
        p.send(P_ESC)  # the menu closes again
        self.assertTrue(p.wait_output(since))

    def assert_popped(self, out, what):
        """The last push is popped after it, before the alternate screen is left."""
        pushed = out.rfind(PUSH)
        self.assertGreaterEqual(pushed, 0, "%s: never pushed" % what)
        popped = out.find(POP, pushed)
        self.assertGreater(popped, pushed, "%s: not popped" % what)
        left = out.find(LEAVE_ALT, pushed)
        self.assertGreater(left, popped, "%s: popped after leaving the alternate screen" % what)
        self.assertEqual(h.terminal_left_problems(out), [], what)

    def test_answered_push_keys_and_no_esc_delay(self):
        p, since = self.start(FLAGS_REPLY + ATTRIBUTES_REPLY)
        self.assertEqual(bytes(p.out[since:]).count(PUSH), 1, "not pushed once")
        self.assertEqual(p.text(since).strip(), "", "the replies were typed")

        # Esc as the protocol sends it closes the dialog, with no byte after it.
        self.open_filter_dialog(p, P_ALT_V)
        since = len(p.out)
        p.send(P_ESC)
        self.assertTrue(p.wait_output(since), "Esc did not close the dialog")
        self.assert_dialog_closed(p, P_ALT_V)

        # A lone Esc byte does too, long before the delay would have ended.
        self.open_filter_dialog(p, h.ALT_V)  # legacy bytes still work
        since = len(p.out)
        p.send(h.ESC)
        self.assertTrue(p.wait_output(since, timeout=ESC_DELAY_MS / 2000),
                        "a lone Esc waited for the delay")
        self.assert_dialog_closed(p, P_ALT_V)

        # Ctrl+Z in the protocol's form stops it: popped while stopped, pushed again after.
        p.send(P_CTRL_Z)
        self.assertTrue(p.wait_stopped(), "did not stop")
        p.read_available()
        self.assert_popped(bytes(p.out), "stopped")
        since = len(p.out)
        p.kill(signal.SIGCONT)
        self.assertTrue(p.wait_for("Alt-X Exit", since), "not drawn again")
        again = bytes(p.out[since:])
        self.assertGreater(again.find(PUSH), again.find(ENTER_ALT), "not pushed again")
        self.assertEqual(again.count(QUERY), 0, "asked again")

        p.send(P_ALT_X)
        status = p.wait_exit()
        self.assertTrue(status is not None and os.WIFEXITED(status)
                        and os.WEXITSTATUS(status) == 0, h.describe_status(status))
        self.assert_popped(bytes(p.out), "Alt-X")

    def test_answered_popped_on_signals(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGSEGV, signal.SIGABRT):
            with self.subTest(sig.name):
                p, _ = self.start(FLAGS_REPLY + ATTRIBUTES_REPLY)
                self.assertTrue(p.wait_for("Alt-X", 0))
                self.assertIn(PUSH, bytes(p.out))
                p.kill(sig)
                status = p.wait_exit()
                self.assertTrue(status is not None and os.WIFSIGNALED(status)
                                and os.WTERMSIG(status) == sig, h.describe_status(status))
                self.assert_popped(bytes(p.out), sig.name)

    def test_unanswered_keeps_the_esc_delay(self):
        # (what, replies): only the device attributes, split between writes; nothing at all.
        for name, replies in [("attributes only", [b"\x1b[?6", b"2;22c"]), ("no reply", [])]:
            with self.subTest(name):
                p, since = self.start(b"")
                for piece in replies:
                    p.send(piece)
                self.assertTrue(p.wait_quiet(0.1))
                self.assertNotIn(PUSH, bytes(p.out), "pushed without an answer")
                self.assertEqual(p.text(since).strip(), "", "the reply was typed")
                # A lone Esc byte and an "x" written after it are one key, Alt-X, which ends
                # the program: the Esc waited for what followed.
                p.send(h.ESC)
                self.assertTrue(p.wait_quiet(0.1))
                self.assertIsNone(p.status, "a lone Esc did something")
                p.send(b"x")
                status = p.wait_exit()
                self.assertTrue(status is not None and os.WIFEXITED(status)
                                and os.WEXITSTATUS(status) == 0, h.describe_status(status))
                self.assertNotIn(POP, bytes(p.out))
                self.assertEqual(h.terminal_left_problems(bytes(p.out)), [])

    def test_no_query_where_the_terminal_is_no_ansi_one(self):
        # vt52 addresses the cursor with "Esc Y": the CSI query would show as text there.
        p = h.start(self, BINARY, env=h.default_env(TERM="vt52"))
        self.assertTrue(p.wait_quiet(0.1))
        self.assertNotIn(b"\x1b[?u", bytes(p.out))
        self.assertNotIn(b"\x1b[c", bytes(p.out))


if __name__ == "__main__":
    BINARY, argv = h.binary_from_argv(sys.argv)
    unittest.main(argv=argv)
