"""The program in a pseudo-terminal, for the pty tests, and in tmux where they compare screens.

The program runs under a small job-control parent: that parent leads a new session whose
controlling terminal is the pty, and the program is the foreground process group of it, as under a
shell. So a stop (SIGTSTP) really stops the program, and the parent reports every stop, continue
and the final wait status. The test holds both ends of the pty, reads everything the program
writes with deadlines, and reads the terminal settings (tcgetattr) before the start and after the
end.

    p = start(self, BINARY)           # running, its status line drawn, closed when the test ends
    open_filter_dialog(self, p)       # Alt-V, F: the Filter dialog
    p.send(ALT_X); status = p.wait_exit()
"""

import fcntl
import os
import re
import resource
import select
import shlex
import signal
import struct
import subprocess
import termios
import time

TIMEOUT = float(os.environ.get("PTY_TIMEOUT", "10"))  # seconds any single wait may take

ALT_V, ALT_X, CTRL_Z, ESC = b"\x1bv", b"\x1bx", b"\x1a", b"\x1b"

ALT_SCREEN = (1049, 1047, 47)
MOUSE_MODES = (1000, 1002, 1003, 1005, 1006, 1015)
CURSOR = 25

_CSI = re.compile(rb"\x1b\[[0-?]*[ -/]*[@-~]")
_ESC_OTHER = re.compile(rb"\x1b[()*+][0-9A-Za-z]|\x1b[=>78DEHMc]")
_PRIVATE_MODE = re.compile(rb"\x1b\[\?([0-9;]+)([hl])")
_SGR = re.compile(rb"\x1b\[([0-9;:]*)m")
_CHARSET_G0 = re.compile(rb"\x1b\(([0-9A-Za-z])")
_SHIFT = re.compile(rb"[\x0e\x0f]")  # SO, SI: the G1 or the G0 character set
_META_ESCAPE = re.compile(rb"\x1b\[\?1036([shlr])")  # xterm's metaSendsEscape: save, set, reset, restore
_CURSOR_SHAPE = re.compile(rb"\x1b\[[0-9]* q")  # DECSCUSR


def visible_text(data):
    """What the program wrote with control sequences removed: runs of text written in one go
    (a title, a label, typed characters) come out whole."""
    data = _CSI.sub(b"", data)
    data = _ESC_OTHER.sub(b"", data).replace(b"\x0e", b"").replace(b"\x0f", b"")  # SO, SI
    return data.decode("utf-8", errors="replace")


def private_modes(data):
    """The last state ('h' or 'l') each DEC private mode was set to in `data`."""
    state = {}
    for m in _PRIVATE_MODE.finditer(data):
        for p in m.group(1).split(b";"):
            if p:
                state[int(p)] = m.group(2).decode()
    return state


def sgr_sequences(data):
    """The parameter lists of every SGR sequence in `data`, as lists of ints."""
    out = []
    for m in _SGR.finditer(data):
        params = [int(p) if p else 0 for p in re.split(rb"[;:]", m.group(1))]
        out.append(params)
    return out


def sgr_state(data):
    """The rendition the SGR sequences in `data` leave set, as a set of names such as "fg",
    "bg", "bold", "reverse" (empty: everything at the terminal's default)."""
    names = {1: "bold", 2: "dim", 3: "italic", 4: "underline", 5: "blink", 7: "reverse",
             8: "invisible", 9: "strike"}
    offs = {22: ("bold", "dim"), 23: ("italic",), 24: ("underline",), 25: ("blink",),
            27: ("reverse",), 28: ("invisible",), 29: ("strike",)}
    state = set()
    for params in sgr_sequences(data):
        i = 0
        while i < len(params):
            p = params[i]
            if p == 0:
                state.clear()
            elif p in names:
                state.add(names[p])
            elif p in offs:
                state.difference_update(offs[p])
            elif 30 <= p <= 37 or 90 <= p <= 97:
                state.add("fg")
            elif 40 <= p <= 47 or 100 <= p <= 107:
                state.add("bg")
            elif p in (38, 48):
                state.add("fg" if p == 38 else "bg")
                if i + 1 < len(params):
                    i += 2 if params[i + 1] == 5 else 4 if params[i + 1] == 2 else 0
            elif p == 39:
                state.discard("fg")
            elif p == 49:
                state.discard("bg")
            i += 1
    return state


def capability(term, name):
    """A terminfo string capability of `term` as bytes (b"" when it has none), from tput."""
    r = subprocess.run(["tput", "-T", term, name], capture_output=True, timeout=TIMEOUT)
    return r.stdout if r.returncode == 0 else b""


def meta_escape_events(data):
    """The metaSendsEscape sequences in `data` in order: "s" save, "h" set, "r" restore..."""
    return [m.group(1).decode() for m in _META_ESCAPE.finditer(data)]


def cursor_shapes(data):
    """Every cursor shape sequence (DECSCUSR) in `data`, in order."""
    return _CURSOR_SHAPE.findall(data)


def terminal_left_problems(data, term="xterm-256color"):
    """What is wrong with the terminal state that `data` leaves behind, as a list of texts (empty
    when all is well): the alternate screen must be left, the cursor shown, mouse reporting off,
    attributes reset, the standard character set selected, metaSendsEscape saved before it was
    set and restored, and a changed cursor shape reset to the terminal's default (its Se)."""
    problems = []
    modes = private_modes(data)
    for mode in ALT_SCREEN:
        if modes.get(mode) == "h":
            problems.append("alternate screen %d still on" % mode)
    if modes.get(CURSOR) == "l":
        problems.append("cursor left hidden")
    for mode in MOUSE_MODES:
        if modes.get(mode) == "h":
            problems.append("mouse mode %d still on" % mode)
    left = sgr_state(data)
    if left:
        problems.append("attributes left set: %s" % ", ".join(sorted(left)))
    charsets = _CHARSET_G0.findall(data)
    if charsets and charsets[-1] != b"B":
        problems.append("character set %r left selected" % charsets[-1])
    shifts = _SHIFT.findall(data)
    if shifts and shifts[-1] == b"\x0e":
        problems.append("the G1 character set left shifted in")
    meta = meta_escape_events(data)
    if "h" in meta and "s" not in meta[:meta.index("h")]:
        problems.append("metaSendsEscape set without saving the user's value")
    if meta and meta[-1] != "r":
        problems.append("metaSendsEscape not restored")
    shapes = cursor_shapes(data)
    if shapes and shapes[-1] != capability(term, "Se"):
        problems.append("cursor shape %r left set" % shapes[-1])
    return problems


def _set_size(fd, rows, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def _session_parent(binary, args, env, slave, stdin_tty, stdout_path, ignored, err_w, status_w):
    """Runs in the forked child: leads the session, starts the program as its foreground job with
    every signal at its default action but those in `ignored`, and reports its wait statuses on
    `status_w`. Never returns."""
    try:
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        pid = os.fork()
        if pid == 0:
            try:
                os.setpgid(0, 0)
                signal.signal(signal.SIGTTOU, signal.SIG_IGN)
                os.tcsetpgrp(slave, os.getpid())
                # Python ignores SIGPIPE and SIGXFSZ, a background job SIGINT and SIGQUIT: none
                # of that reaches the program unless asked for.
                for sig in range(1, signal.NSIG):
                    try:
                        signal.signal(sig, signal.SIG_IGN if sig in ignored else signal.SIG_DFL)
                    except (OSError, ValueError):
                        pass  # SIGKILL, SIGSTOP and those the C library keeps
                resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # no core files from the tests
                if stdin_tty:
                    os.dup2(slave, 0)
                else:
                    os.dup2(os.open(os.devnull, os.O_RDONLY), 0)
                if stdout_path is None:
                    os.dup2(slave, 1)
                else:
                    os.dup2(os.open(stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), 1)
                os.dup2(err_w, 2)
                os.closerange(3, 1024)
                os.execve(binary, [binary] + list(args), env)
            finally:
                os._exit(127)
        try:
            os.setpgid(pid, pid)
        except OSError:
            pass  # the program has already done it, or has exec'd
        os.write(status_w, b"pid %d\n" % pid)
        while True:
            _, status = os.waitpid(pid, os.WUNTRACED | os.WCONTINUED)
            if os.WIFSTOPPED(status):
                os.write(status_w, b"stopped %d\n" % os.WSTOPSIG(status))
            elif os.WIFCONTINUED(status):
                os.write(status_w, b"continued\n")
            else:
                os.write(status_w, b"status %d\n" % status)
                break
    finally:
        os._exit(0)


class Program:
    """One run of the program in a pty of `rows` x `cols`.

    env: the complete environment (a dict); stdin_tty=False gives it /dev/null as standard input;
    stdout_path names a file to take standard output instead of the terminal; `ignored` lists the
    signals it starts with ignored (all others at their default action)."""

    def __init__(self, binary, rows=25, cols=80, env=None, args=(), stdin_tty=True,
                 stdout_path=None, ignored=()):
        self.master, self.slave = os.openpty()
        _set_size(self.master, rows, cols)
        self.before = termios.tcgetattr(self.slave)
        err_r, err_w = os.pipe()
        status_r, status_w = os.pipe()
        if env is None:
            env = default_env()
        self.parent = os.fork()
        if self.parent == 0:
            os.close(self.master)
            os.close(err_r)
            os.close(status_r)
            _session_parent(binary, args, env, self.slave, stdin_tty, stdout_path,
                            frozenset(ignored), err_w, status_w)
        os.close(err_w)
        os.close(status_w)
        self.err_fd = err_r
        self.status_fd = status_r
        for fd in (self.master, self.err_fd, self.status_fd):
            os.set_blocking(fd, False)
        self.out = bytearray()
        self.err = bytearray()
        self.last_output = time.monotonic()
        self.last_send = 0.0
        self.events = []  # "stopped N", "continued", "status N", in order
        self.pid = None
        self.status = None
        self._status_buf = b""
        if not self._until(lambda: self.pid is not None or self.status is not None):
            raise RuntimeError("the program did not start")

    # --- reading -----------------------------------------------------------------------------

    def _pump(self, timeout):
        fds = [fd for fd in (self.master, self.err_fd, self.status_fd) if fd is not None]
        ready, _, _ = select.select(fds, [], [], max(timeout, 0))
        for fd in ready:
            try:
                data = os.read(fd, 65536)
            except BlockingIOError:
                continue
            except OSError:
                data = b""
            if fd == self.master:
                if data:
                    self.out += data
                    self.last_output = time.monotonic()
            elif fd == self.err_fd:
                if data:
                    self.err += data
                else:
                    os.close(self.err_fd)
                    self.err_fd = None
            else:
                if not data:
                    os.close(self.status_fd)
                    self.status_fd = None
                    continue
                self._status_buf += data
                while b"\n" in self._status_buf:
                    line, self._status_buf = self._status_buf.split(b"\n", 1)
                    word, value = line.decode().split(" ", 1) if b" " in line else (line.decode(),
                                                                                    "")
                    if word == "pid":
                        self.pid = int(value)
                    elif word == "status":
                        self.status = int(value)
                    self.events.append(line.decode())

    def _until(self, condition, timeout=None):
        deadline = time.monotonic() + (TIMEOUT if timeout is None else timeout)
        while not condition():
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            self._pump(min(left, 0.05))
        return True

    def read_available(self):
        """Reads what the pty holds now (all a stopped program has written)."""
        while self._readable(self.master):
            self._pump(0)

    def text(self, since=0):
        return visible_text(bytes(self.out[since:]))

    def wait_for(self, text, since=0, timeout=None):
        """Until `text` shows in what the program wrote after offset `since`."""
        return self._until(lambda: text in self.text(since), timeout)

    def wait_output(self, since, timeout=None):
        """Until the program has written anything after offset `since`, then until it is quiet."""
        return self._until(lambda: len(self.out) > since, timeout) and self.wait_quiet(0.05)

    def wait_quiet(self, quiet=0.15, timeout=None):
        """Until nothing has been written for `quiet` seconds since the last output or send."""
        return self._until(
            lambda: time.monotonic() - max(self.last_output, self.last_send) >= quiet, timeout)

    def wait_event(self, prefix, timeout=None):
        """Until the job-control parent has reported an event starting with `prefix`."""
        count = len([e for e in self.events if e.startswith(prefix)])
        return self._until(lambda: len([e for e in self.events if e.startswith(prefix)]) > count
                           or self.status is not None, timeout)

    def wait_stopped(self, timeout=None):
        return self._until(lambda: any(e.startswith("stopped") for e in self.events)
                           or self.status is not None, timeout)

    def wait_exit(self, timeout=None):
        """The program's wait status (as from waitpid), or None if it did not end in time."""
        self._until(lambda: self.status is not None, timeout)
        if self.status is not None:
            self.read_available()
        return self.status

    @staticmethod
    def _readable(fd):
        return bool(select.select([fd], [], [], 0)[0])

    # --- acting ------------------------------------------------------------------------------

    def send(self, data):
        os.write(self.master, data)
        self.last_send = time.monotonic()

    def kill(self, sig):
        os.kill(self.pid, sig)

    def resize(self, rows, cols):
        _set_size(self.master, rows, cols)

    def termios_now(self):
        return termios.tcgetattr(self.slave)

    def close(self):
        if self.status is None and self.pid is not None:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.wait_exit(2)
        try:
            os.waitpid(self.parent, 0)
        except ChildProcessError:
            pass
        for fd in (self.master, self.slave, self.err_fd, self.status_fd):
            if fd is not None:
                os.close(fd)
        self.master = self.slave = self.err_fd = self.status_fd = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def default_env(**changes):
    """A small fixed environment: UTF-8 locale, TERM=xterm-256color, no NO_COLOR; a change to
    None removes the variable."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/"),
           "TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
    for k in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if k in os.environ:
            env[k] = os.environ[k]
    for k, v in changes.items():
        if v is None:
            env.pop(k, None)
        else:
            env[k] = v
    return env


def signal_name(sig):
    """SIGTERM, SIGRTMIN+3, ...: the real-time signals between the ends have no name of their
    own."""
    if signal.SIGRTMIN < sig < signal.SIGRTMAX:
        return "SIGRTMIN+%d" % (sig - signal.SIGRTMIN)
    try:
        return signal.Signals(sig).name
    except ValueError:
        return "signal %d" % sig


def describe_status(status):
    if status is None:
        return "still running"
    if os.WIFEXITED(status):
        return "exit status %d" % os.WEXITSTATUS(status)
    if os.WIFSIGNALED(status):
        return "killed by %s" % signal_name(os.WTERMSIG(status))
    return "wait status %d" % status


def binary_from_argv(argv):
    """The program path from the command line (the first argument); the rest is left to
    unittest."""
    if len(argv) < 2 or not os.access(argv[1], os.X_OK):
        raise SystemExit("usage: %s PROGRAM [unittest options]" % argv[0])
    return os.path.abspath(argv[1]), [argv[0]] + argv[2:]


def poll(condition, timeout=TIMEOUT, interval=0.05):
    """Calls `condition` every `interval` seconds until it is true (True) or `timeout` passes."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(interval)
    return True


# --- the preamble of a session -------------------------------------------------------------------

def start(test, binary, **kw):
    """The program in a pty (Program's arguments in kw), closed when `test` ends, once its status
    line shows."""
    p = Program(binary, **kw)
    test.addCleanup(p.close)
    test.assertTrue(p.wait_for("Alt-X Exit"), "no status line: %r" % p.text()[-300:])
    return p


def open_filter_dialog(test, p, menu_shows="Derived classes", dialog_shows="Filter Validators"):
    """Alt-V opens the menu (until `menu_shows` is drawn), F the Filter dialog (until
    `dialog_shows` is drawn), then the program falls quiet. Returns the offset in p.out from
    before the dialog was drawn."""
    since = len(p.out)
    p.send(ALT_V)
    test.assertTrue(p.wait_for(menu_shows, since), "menu did not open")
    since = len(p.out)
    p.send(b"f")
    test.assertTrue(p.wait_for(dialog_shows, since), "no Filter dialog")
    test.assertTrue(p.wait_quiet(0.05))
    return since


def close_dialog_and_quit(test, p, what):
    """Esc closes the open dialog, then Alt-X ends the program, which must exit with status 0.
    `what` names the case in the messages."""
    since = len(p.out)
    p.send(ESC)
    test.assertTrue(p.wait_output(since), "%s: Esc did not close the dialog" % what)
    p.send(ALT_X)
    status = p.wait_exit()
    test.assertTrue(status is not None and os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0,
                    "%s: %s, stderr %r" % (what, describe_status(status), bytes(p.err)))


# --- tmux as the terminal emulator ---------------------------------------------------------------

class Tmux:
    """A private tmux server (socket named after `tag` and this process) whose sessions each run
    the program; `scratch` is a directory for the files the sessions leave."""

    def __init__(self, tag, scratch):
        self.socket = "valdemo-%s-%d-%s" % (tag, os.getpid(), os.path.basename(scratch))
        self.scratch = scratch

    def __call__(self, *args, check=True):
        r = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args),
                           capture_output=True, text=True, timeout=TIMEOUT)
        if check and r.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args[:2]), r.stderr.strip()))
        return r.stdout

    def start(self, name, binary, cols=80, rows=25, env=(), preface=None):
        """`binary` in a new session `name` of cols x rows under LC_ALL=C.UTF-8 and the NAME=VALUE
        assignments in `env`, after printing the line `preface` (if any). Returns the path of the
        file that receives its exit status, written whole once it has ended; the pane stays open
        after it."""
        status = os.path.join(self.scratch, name + ".status")
        words = ["env", "LC_ALL=C.UTF-8"] + list(env) + [binary]
        script = "%s; echo $? > %s.tmp; mv %s.tmp %s; exec sleep 3600" % (
            " ".join(shlex.quote(w) for w in words), status, status, status)
        if preface is not None:
            script = "printf '%%s\\n' %s; %s" % (shlex.quote(preface), script)
        self("new-session", "-d", "-s", name, "-x", str(cols), "-y", str(rows),
             "sh -c " + shlex.quote(script))
        return status

    def replay(self, name, data, cols, rows):
        """A new session `name` of cols x rows that shows the bytes `data` (what a program wrote
        elsewhere) and stays open. Echo is off: answers to queries in `data` show nothing."""
        path = os.path.join(self.scratch, name + ".bytes")
        with open(path, "wb") as f:
            f.write(data)
        self("new-session", "-d", "-s", name, "-x", str(cols), "-y", str(rows),
             "sh -c " + shlex.quote("stty -echo; cat %s; exec sleep 3600" % shlex.quote(path)))

    def text(self, name):
        return self("capture-pane", "-p", "-t", name)

    def rows(self, name):
        """The pane's rows with their renditions, each padded with spaces to the pane's width."""
        return self("capture-pane", "-p", "-e", "-N", "-t", name).split("\n")

    def screen(self, name):
        """Size, cursor and the pane with its renditions (capture-pane -e), as one text."""
        text = self("capture-pane", "-p", "-e", "-t", name)
        cursor = self("display-message", "-p", "-t", name,
                      "#{window_width}x#{window_height} #{cursor_x},#{cursor_y} #{cursor_flag}")
        return cursor.strip() + "\n" + text

    def settled(self, name, quiet=0.3):
        """The screen once it has not changed for `quiet` seconds, or None if it never settles."""
        last = [None, time.monotonic()]

        def still():
            s = self.screen(name)
            if s != last[0]:
                last[0], last[1] = s, time.monotonic()
            return time.monotonic() - last[1] >= quiet
        return last[0] if poll(still) else None

    def cursor(self, name):
        x, y = self("display-message", "-p", "-t", name, "#{cursor_x} #{cursor_y}").split()
        return int(x), int(y)

    def open_filter_dialog(self, test, name):
        """Once the program in session `name` has started: Alt-V, F, until the Filter dialog
        shows."""
        test.assertTrue(poll(lambda: "Alt-X Exit" in self.text(name)),
                        "%s: the program did not start" % name)
        self("send-keys", "-t", name, "M-v")
        test.assertTrue(poll(lambda: "Derived classes" in self.text(name)),
                        "%s: menu did not open" % name)
        self("send-keys", "-t", name, "f")
        test.assertTrue(poll(lambda: "Filter Validators" in self.text(name)),
                        "%s: no Filter dialog" % name)

    def kill(self):
        self("kill-server", check=False)
