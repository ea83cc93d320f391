#!/usr/bin/env python3
"""Terminal-level benchmark: valdemo side by side with `dialog --inputbox` and `whiptail --inputbox`.

Each program runs in a pseudo-terminal of each size of --sizes (COLSxROWS, comma-separated;
default 80x25,400x120,1000x300) with TERM=xterm-256color and a UTF-8 locale, as many times as
--runs says, alternating between the three at each size. A frame counts as drawn when the output
has been quiet for the quiet window and the program sleeps waiting for input with no time limit
(poll, select or read, as /proc/<pid>/syscall shows). Per run, at every size:

  first frame     time from just before the fork to the last byte of the first frame (the quiet
                  window of --frame-quiet seconds not counted), the bytes and write() calls
                  (/proc/<pid>/io syscw) until then
  resize          with the input line up (valdemo: the Filter dialog, Alt-V F; the peers: their
                  input box), --resizes changes of the window size, alternately to one column
                  and one row less and back, each by TIOCSWINSZ on the master (which sends
                  SIGWINCH to the program); per resize the time from the ioctl to the last byte
                  of the redraw (the --resize-quiet window not counted), its bytes and write()
                  calls; the medians of the run's resizes
  peak memory     VmHWM from /proc/<pid>/status with the input line up, before the resizes

and at 80x25 only, between the input line coming up and the resizes:

  keystrokes      ten characters and three Backspaces typed into the input line; per key the
                  bytes written, the latency from writing the key to the last byte before
                  --key-quiet seconds of quiet, the write() calls and the CPU time the program
                  used for it (/proc/<pid>/schedstat)
  idle CPU        utime+stime (/proc/<pid>/stat) and run time (/proc/<pid>/schedstat) used
                  during --idle seconds without input, with the context switches (wake-ups) and
                  bytes written in that time

Figures are medians over the runs, in one table with the columns valdemo, dialog, whiptail and
valdemo / whiptail for each size; the target lines follow.

With --frames it measures the bytes of whole frames instead, against `whiptail --inputbox` and
`dialog --inputbox`, under xterm-256color (rep, ech, el, ed, bce) and tmux-256color (none of rep
and bce), each in C.UTF-8 and in C: the first frame at 80x25, at 100x30 and at 200x60, a resize
from 80x25 to 100x30 (the bytes after the window changed), and for valdemo opening the menu
(Alt-V), opening each of its dialogs (its hot key) and closing it (Esc). A scene ends after
--frame-quiet seconds without output.

  python3 bench/term_bench.py build/release/shell/valdemo [--runs 5] [--idle 5] [--resizes 6]
      [--sizes 80x25,400x120,1000x300]
  python3 bench/term_bench.py build/release/shell/valdemo --frames [--runs 3]
"""

import argparse
import fcntl
import os
import re
import select
import shutil
import signal
import statistics
import struct
import sys
import termios
import time

ROWS, COLS = 25, 80
TYPED = b"1234567890"
BACKSPACE = b"\x7f"  # what xterm sends for Backspace
CLK_TCK = os.sysconf("SC_CLK_TCK")
DEADLINE = 10.0  # seconds any single wait may take


class Pty:
    """One program in a fresh pty as the session leader and foreground job."""

    def __init__(self, argv, env, rows=ROWS, cols=COLS):
        self.master, slave = os.openpty()
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        self.start = time.monotonic()
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.close(self.master)
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                os.dup2(slave, 0)
                os.dup2(slave, 1)
                os.dup2(os.open(os.devnull, os.O_WRONLY), 2)
                os.closerange(3, 1024)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        os.close(slave)
        os.set_blocking(self.master, False)
        self.out = bytearray()
        self.last_byte = self.start
        self.status = None

    def pump(self, timeout):
        ready, _, _ = select.select([self.master], [], [], max(timeout, 0))
        if ready:
            try:
                data = os.read(self.master, 65536)
            except (BlockingIOError, OSError):
                data = b""
            if data:
                self.out += data
                self.last_byte = time.monotonic()
            return bool(data)
        return False

    def quiet(self, quiet, since):
        """Reads until nothing has arrived for `quiet` seconds after max(since, last byte)."""
        deadline = time.monotonic() + DEADLINE
        while time.monotonic() < deadline:
            left = max(self.last_byte, since) + quiet - time.monotonic()
            if left <= 0:
                return True
            self.pump(left)
        return False

    def send(self, data):
        os.write(self.master, data)

    def resize(self, rows, cols):
        self.set_size(rows, cols)
        os.kill(self.pid, signal.SIGWINCH)

    def set_size(self, rows, cols):
        """The window size, by TIOCSWINSZ on the master alone: the kernel sends SIGWINCH to the
        foreground process group when the size changes."""
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def settle(self, quiet, since, pid=None):
        """Reads until the output has been quiet for `quiet` seconds after max(since, last byte)
        and the program (`pid`, a process id or a function giving one or None) sleeps waiting for
        input with no time limit, or has ended; False if that does not happen within DEADLINE.
        Where the wait cannot be read (another architecture, no access), quiet alone ends it."""
        pid = self.pid if pid is None else pid
        deadline = time.monotonic() + DEADLINE
        while time.monotonic() < deadline:
            if not self.quiet(quiet, since):
                return False
            state = waiting(pid() if callable(pid) else pid)
            if state != "busy":
                if not self.pump(0):
                    return True
            else:
                self.pump(0.005)
        return False

    def wait_exit(self):
        deadline = time.monotonic() + DEADLINE
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = status
                return True
            self.pump(0.01)
        os.kill(self.pid, signal.SIGKILL)
        _, self.status = os.waitpid(self.pid, 0)
        return False

    def close(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass
        os.close(self.master)


def proc_cpu(pid):
    """(utime+stime in clock ticks, run time in ns, context switches)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime (fields 14 and 15 of stat)
    try:
        with open("/proc/%d/schedstat" % pid) as f:
            run_ns = int(f.read().split()[0])
    except OSError:
        run_ns = None
    switches = 0
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                switches += int(line.split()[1])
    return ticks, run_ns, switches


def proc_writes(pid):
    """write() calls the process has made (/proc/<pid>/io syscw), or None."""
    try:
        with open("/proc/%d/io" % pid) as f:
            for line in f:
                if line.startswith("syscw:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def _int32(text):
    v = int(text, 16) & 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


# Calls in which a program waits for input, by architecture: number -> whether the arguments
# (hexadecimal, as /proc/<pid>/syscall shows them) set no time limit.
WAIT_SYSCALLS = {
    "x86_64": {
        0: lambda a: True,                   # read (blocking, of the terminal)
        7: lambda a: _int32(a[2]) < 0,       # poll, timeout -1
        23: lambda a: int(a[4], 16) == 0,    # select, no timeval
        232: lambda a: _int32(a[3]) < 0,     # epoll_wait
        270: lambda a: int(a[4], 16) == 0,   # pselect6, no timespec
        271: lambda a: int(a[2], 16) == 0,   # ppoll, no timespec
        281: lambda a: _int32(a[3]) < 0,     # epoll_pwait
        441: lambda a: int(a[3], 16) == 0,   # epoll_pwait2
    },
    "aarch64": {
        63: lambda a: True,                  # read
        72: lambda a: int(a[4], 16) == 0,    # pselect6
        73: lambda a: int(a[2], 16) == 0,    # ppoll
        22: lambda a: _int32(a[3]) < 0,      # epoll_pwait
        441: lambda a: int(a[3], 16) == 0,   # epoll_pwait2
    },
}


def waiting(pid):
    """What the process does: "input" when it sleeps waiting for input with no time limit (a
    wait with a timeout, such as an Esc delay or a pause before redrawing, does not count),
    "ended" when it has exited, "busy" otherwise (running, starting, writing, a timed wait, or
    no process yet), None when this cannot be read here."""
    calls = WAIT_SYSCALLS.get(os.uname().machine)
    if calls is None:
        return None
    if pid is None:
        return "busy"
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        if state in ("Z", "X"):
            return "ended"
        with open("/proc/%d/syscall" % pid) as f:
            call = f.read().split()
    except PermissionError:
        return None
    except FileNotFoundError:
        return "ended"
    except (OSError, IndexError):
        return "busy"
    if state != "S" or not call or not call[0].isdigit() or int(call[0]) not in calls:
        return "busy"
    try:
        return "input" if calls[int(call[0])](call[1:]) else "busy"
    except (IndexError, ValueError):
        return "busy"


def proc_hwm_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


class Subject:
    def __init__(self, name, argv, prepare, quit_keys):
        self.name = name
        self.argv = argv
        self.prepare = prepare  # keys that bring the input line up, each waited for
        self.quit_keys = quit_keys  # key groups that end the program, each waited for
        self.runs = {}  # (cols, rows) -> the runs at that size


DEFAULT_SIZES = "80x25,400x120,1000x300"
KEY_SIZE = (COLS, ROWS)  # the size at which keystrokes and idleness are measured
NAN = float("nan")


def parse_sizes(text):
    """[(cols, rows), ...] from 'COLSxROWS,COLSxROWS,...'."""
    sizes = []
    for part in text.split(","):
        m = re.fullmatch(r"\s*(\d+)x(\d+)\s*", part)
        if not m:
            raise argparse.ArgumentTypeError("'%s' is not COLSxROWS" % part.strip())
        cols, rows = int(m.group(1)), int(m.group(2))
        if not (2 <= cols <= 65535 and 2 <= rows <= 65535):
            raise argparse.ArgumentTypeError("'%s': each side from 2 to 65535" % part.strip())
        if (cols, rows) not in sizes:
            sizes.append((cols, rows))
    return sizes


def finite_median(values):
    values = [v for v in values if v is not None and v == v]
    return statistics.median(values) if values else NAN


def resize_steps(p, size, count, quiet):
    """`count` window size changes, alternately to one column and one row less and back; per
    change (ms from the ioctl to the last byte of the redraw, bytes, write() calls)."""
    cols, rows = size
    steps = []
    for j in range(count):
        c, r = (cols - 1, rows - 1) if j % 2 == 0 else (cols, rows)
        before = len(p.out)
        w0 = proc_writes(p.pid)
        now = time.monotonic()
        p.set_size(r, c)
        p.last_byte = now
        if not p.settle(quiet, now):
            raise RuntimeError("pid %d: output did not settle after a resize to %dx%d"
                               % (p.pid, c, r))
        w1 = proc_writes(p.pid)
        n = len(p.out) - before
        steps.append(((p.last_byte - now) * 1000 if n else NAN, n,
                      w1 - w0 if w0 is not None else NAN))
    return steps


def one_run(subject, env, args, size):
    cols, rows = size
    p = Pty(subject.argv, env, rows, cols)
    try:
        if not p.settle(args.frame_quiet, p.start) or not p.out:
            raise RuntimeError("%s: no first frame at %dx%d" % (subject.name, cols, rows))
        r = {"frame_ms": (p.last_byte - p.start) * 1000, "frame_bytes": len(p.out),
             "frame_writes": proc_writes(p.pid)}
        for keys in subject.prepare:
            p.send(keys)
            p.settle(args.key_quiet * 2, time.monotonic())
        if size == KEY_SIZE:
            r.update(key_figures(p, args))
        r["hwm_kb"] = proc_hwm_kb(p.pid)
        if args.resizes:
            steps = resize_steps(p, size, args.resizes, args.resize_quiet)
            r["silent_resizes"] = sum(1 for x in steps if x[1] == 0)
            r["resize_ms"] = finite_median(x[0] for x in steps)
            r["resize_bytes"] = statistics.median(x[1] for x in steps)
            r["resize_writes"] = finite_median(x[2] for x in steps)
        for keys in subject.quit_keys:
            p.send(keys)
            p.settle(args.key_quiet * 2, time.monotonic())
        if not p.wait_exit():
            raise RuntimeError("%s did not exit" % subject.name)
        r["exit_ok"] = os.WIFEXITED(p.status) and os.WEXITSTATUS(p.status) == 0
        r["output"] = bytes(p.out)
        return r
    finally:
        p.close()


def key_figures(p, args):
    """Keystrokes into the input line, then idleness: the figures measured at 80x25 only."""
    r = {}
    keys = [TYPED[i:i + 1] for i in range(len(TYPED))] + [BACKSPACE] * 3
    per_key = []
    for k in keys:
        before = len(p.out)
        _, ns0, _ = proc_cpu(p.pid)
        w0 = proc_writes(p.pid)
        sent = time.monotonic()
        p.send(k)
        p.last_byte = sent
        p.settle(args.key_quiet, sent)
        _, ns1, _ = proc_cpu(p.pid)
        w1 = proc_writes(p.pid)
        n = len(p.out) - before
        per_key.append((k, n, (p.last_byte - sent) * 1000 if n else NAN,
                        (ns1 - ns0) / 1000 if ns0 is not None else NAN,
                        w1 - w0 if w0 is not None else NAN))
    r["silent_keys"] = sum(1 for x in per_key if x[1] == 0)
    chars = [x for x in per_key if x[0] != BACKSPACE]
    backs = [x for x in per_key if x[0] == BACKSPACE]
    r["char_bytes"] = statistics.median(x[1] for x in chars)
    r["back_bytes"] = statistics.median(x[1] for x in backs)
    r["keys_bytes"] = sum(x[1] for x in per_key)
    r["char_ms"] = finite_median(x[2] for x in chars)
    r["back_ms"] = finite_median(x[2] for x in backs)
    r["key_cpu_us"] = finite_median(x[3] for x in per_key)
    r["key_writes"] = finite_median(x[4] for x in per_key)

    before = len(p.out)
    t0, ns0, sw0 = proc_cpu(p.pid)
    end = time.monotonic() + args.idle
    while time.monotonic() < end:
        p.pump(end - time.monotonic())
    t1, ns1, sw1 = proc_cpu(p.pid)
    r["idle_cpu_ms"] = (t1 - t0) * 1000 / CLK_TCK
    r["idle_run_us"] = (ns1 - ns0) / 1000 if ns0 is not None else NAN
    r["idle_wakeups"] = sw1 - sw0
    r["idle_bytes"] = len(p.out) - before
    return r


FIGURES = [
    ("frame_ms", "first frame: time (ms)", "%.1f"),
    ("frame_bytes", "first frame: bytes", "%d"),
    ("frame_writes", "first frame: write calls", "%g"),
    ("resize_ms", "resize: time to the last byte of the redraw (ms)", "%.2f"),
    ("resize_bytes", "resize: bytes of the redraw", "%g"),
    ("resize_writes", "resize: write calls", "%g"),
    ("hwm_kb", "peak resident memory, VmHWM (kB)", "%d"),
    ("char_bytes", "bytes per typed character", "%g"),
    ("back_bytes", "bytes per Backspace", "%g"),
    ("keys_bytes", "bytes for all 13 keys", "%g"),
    ("char_ms", "latency per typed character (ms)", "%.2f"),
    ("back_ms", "latency per Backspace (ms)", "%.2f"),
    ("key_writes", "write calls per keystroke", "%g"),
    ("key_cpu_us", "CPU per keystroke, schedstat (us)", "%.1f"),
    ("idle_cpu_ms", "idle CPU, utime+stime (ms)", "%g"),
    ("idle_run_us", "idle CPU, schedstat run time (us)", "%.1f"),
    ("idle_wakeups", "idle wake-ups (context switches)", "%g"),
    ("idle_bytes", "idle output (bytes)", "%g"),
]


def median_of(subject, size, key):
    """Median of a figure over a subject's runs at a size; None where it was not measured."""
    values = [r[key] for r in subject.runs.get(size, []) if key in r]
    return finite_median(values) if values else None


def ratio_text(a, b):
    if a is None or b is None or a != a or b != b:
        return "-"
    if b == 0:
        return "-" if a == 0 else "inf"
    return "%.2f" % (a / b)


def size_name(size):
    return "%dx%d" % size


def at_most(ours, peer, sizes, key):
    """(met, sizes where not) for ours <= peer at every size that has both figures."""
    missed = []
    for size in sizes:
        a, b = median_of(ours, size, key), median_of(peer, size, key)
        if a is None or b is None or a != a or b != b or a > b:
            missed.append(size_name(size))
    return not missed, missed


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("program", help="the valdemo executable (a release build)")
    ap.add_argument("--runs", type=int, default=None,
                    help="runs of each program at each size (default 5; 10 with --frames)")
    ap.add_argument("--sizes", type=parse_sizes, default=parse_sizes(DEFAULT_SIZES),
                    help="window sizes, COLSxROWS,... (default %s); the keystrokes and idleness "
                         "are measured at 80x25 only" % DEFAULT_SIZES)
    ap.add_argument("--idle", type=float, default=5.0, help="seconds of idleness measured")
    ap.add_argument("--resizes", type=int, default=6,
                    help="window size changes per run (default 6; 0: none)")
    ap.add_argument("--frame-quiet", type=float, default=0.2,
                    help="quiet seconds that end the first frame")
    ap.add_argument("--key-quiet", type=float, default=0.05,
                    help="quiet seconds that end a keystroke's output")
    ap.add_argument("--resize-quiet", type=float, default=0.1,
                    help="quiet seconds that end a resize's redraw")
    ap.add_argument("--frames", action="store_true",
                    help="bytes of whole frames against whiptail and dialog instead")
    args = ap.parse_args()

    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        sys.exit("term_bench: no program at '%s'" % args.program)
    if args.frames:
        args.runs = 10 if args.runs is None else args.runs
        frames_main(program, args)
        return
    args.runs = 5 if args.runs is None else args.runs
    peers = []
    for name in ("dialog", "whiptail"):
        path = shutil.which(name)
        if path is None:
            sys.exit("term_bench: the peer program '%s' is not installed; install it with "
                     "'sudo apt-get install %s' (Debian package %s)" % (name, name, name))
        peers.append((name, path))
    if not os.path.exists("/proc/self/status"):
        sys.exit("term_bench: needs Linux /proc")

    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/"),
           "TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
    ours = Subject("valdemo", [program], [b"\x1bv", b"f"], [b"\x1b", b"\x1bx"])
    subjects = [ours] + [Subject(name, [path, "--inputbox", "Digits 0-9 only:", "8", "40"], [],
                                 [b"\r"]) for name, path in peers]
    whiptail = subjects[2]

    for i in range(args.runs):
        for size in args.sizes:
            for s in subjects:
                s.runs.setdefault(size, []).append(one_run(s, env, args, size))
        print("run %d of %d done" % (i + 1, args.runs), file=sys.stderr)

    # The measurement only counts when the keys reached the input line.
    for size in args.sizes:
        last = ours.runs[size][-1]["output"].decode("utf-8", "replace")
        if "Filter Validators" not in last:
            sys.exit("term_bench: valdemo did not show the Filter dialog at %s" % size_name(size))
    for s in subjects:
        runs = [r for size in args.sizes for r in s.runs[size]]
        silent = sum(r.get("silent_keys", 0) for r in runs)
        if silent:
            print("warning: %s wrote nothing for %d keystrokes" % (s.name, silent))
        silent = sum(r.get("silent_resizes", 0) for r in runs)
        if silent:
            print("warning: %s wrote nothing for %d resizes" % (s.name, silent))
        if not all(r["exit_ok"] for r in runs):
            print("warning: %s did not always exit with status 0" % s.name)

    print("TERM=xterm-256color, LC_ALL=C.UTF-8, %d runs at each size, alternating, medians; "
          "a frame ends after %.0f ms of quiet with the program waiting for input, a keystroke "
          "after %.0f ms, a resize after %.0f ms (the quiet not counted); %d resizes a run, to "
          "one column and one row less and back; keystrokes and %.0f s idle at 80x25"
          % (args.runs, args.frame_quiet * 1000, args.key_quiet * 1000,
             args.resize_quiet * 1000, args.resizes, args.idle))
    print("peers: %s" % "; ".join("%s --inputbox (%s)" % (path, dialog_version(path))
                                  for _, path in peers))
    print()
    names = [s.name for s in subjects]
    head = ["%s %s" % (n, size_name(size)) for size in args.sizes
            for n in names + ["valdemo/whiptail"]]
    print("| figure | " + " | ".join(head) + " |")
    print("|---|" + "---:|" * len(head))
    for key, label, fmt in FIGURES:
        cells, any_value = [], False
        for size in args.sizes:
            values = [median_of(s, size, key) for s in subjects]
            any_value = any_value or any(v is not None for v in values)
            cells += ["-" if v is None or v != v else fmt % v for v in values]
            cells.append(ratio_text(values[0], values[2]))
        if any_value:
            print("| %s | %s |" % (label, " | ".join(cells)))
    print()
    targets = [
        ("first-frame time <= whiptail's at every size",
         at_most(ours, whiptail, args.sizes, "frame_ms")),
    ]
    if args.resizes:
        targets.append(("resize time <= whiptail's at every size",
                        at_most(ours, whiptail, args.sizes, "resize_ms")))
    targets.append(("peak resident (VmHWM) <= whiptail's at every size",
                    at_most(ours, whiptail, args.sizes, "hwm_kb")))
    if KEY_SIZE in args.sizes:
        keys = [KEY_SIZE]
        fewer = all(median_of(ours, KEY_SIZE, "keys_bytes") < median_of(p, KEY_SIZE, "keys_bytes")
                    for p in subjects[1:])
        latency = [at_most(ours, p, keys, k)[0] for p in subjects[1:]
                   for k in ("char_ms", "back_ms")]
        targets += [
            ("fewer bytes per keystroke than dialog and whiptail", (fewer, [])),
            ("keystroke latency no worse than dialog's and whiptail's", (all(latency), [])),
            ("idle CPU zero", (all(r["idle_cpu_ms"] == 0 for r in ours.runs[KEY_SIZE]), [])),
        ]
    for text, (met, missed) in targets:
        print("target %-56s %s" % (text + ":", "met" if met else
                                   "MISSED" + (" (at %s)" % ", ".join(missed) if missed else "")))


FRAME_ENVIRONMENTS = [("xterm-256color", "C.UTF-8"), ("xterm-256color", "C"),
                      ("tmux-256color", "C.UTF-8"), ("tmux-256color", "C")]


def frame_scenes(argv, env, quiet, ours):
    """Bytes per scene of one program: first frames at three sizes, a resize, and (ours) the
    menu and the dialog."""
    def first(rows, cols):
        p = Pty(argv, env, rows, cols)
        try:
            if not p.quiet(quiet, p.start) or not p.out:
                raise RuntimeError("%s: no first frame" % argv[0])
            return p, len(p.out)
        except BaseException:
            p.close()
            raise

    def step(p, keys=None, rows=None, cols=None):
        before = len(p.out)
        now = time.monotonic()
        if keys:
            p.send(keys)
        if rows:
            p.resize(rows, cols)
        p.quiet(quiet, now)
        return len(p.out) - before

    r = {}
    for rows, cols in ((60, 200), (30, 100)):
        p, r["first %dx%d" % (cols, rows)] = first(rows, cols)
        p.close()
    p, r["first 80x25"] = first(25, 80)
    try:
        if ours:
            for key, name in DIALOGS:
                menu = step(p, b"\x1bv")
                r.setdefault("menu open", menu)  # the first time: from the bare desktop
                r[name + " open"] = step(p, key)
                r[name + " close"] = step(p, b"\x1b")
            if "Filter Validators" not in bytes(p.out).decode("utf-8", "replace"):
                raise RuntimeError("valdemo did not show the Filter dialog")
        r["resize to 100x30"] = step(p, rows=30, cols=100)
    finally:
        p.close()
    return r


# The dialogs of the Validators menu, by their hot keys.
DIALOGS = [(b"f", "Filter"), (b"r", "Range"), (b"s", "String Lookup"), (b"p", "Picture"),
           (b"m", "More pictures"), (b"d", "Derived classes")]
FRAME_SCENES = ["first 80x25", "first 100x30", "first 200x60", "resize to 100x30",
                "menu open"] + [name + " " + what for _, name in DIALOGS
                                for what in ("open", "close")]


def frames_main(program, args):
    peers = [(name, shutil.which(name)) for name in ("whiptail", "dialog")]
    for name, path in peers:
        if path is None:
            sys.exit("term_bench: the peer program '%s' is not installed; install it with "
                     "'sudo apt-get install %s'" % (name, name))
    subjects = [("valdemo", [program], True)] + [
        (name, [path, "--inputbox", "Digits 0-9 only:", "8", "40"], False)
        for name, path in peers]
    print("bytes per scene, medians of %d runs; a scene ends after %.0f ms of quiet"
          % (args.runs, args.frame_quiet * 1000))
    for term, lang in FRAME_ENVIRONMENTS:
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "HOME": os.environ.get("HOME", "/"), "TERM": term, "LANG": lang, "LC_ALL": lang}
        runs = {name: [] for name, _, _ in subjects}
        for _ in range(args.runs):
            for name, argv, ours in subjects:
                runs[name].append(frame_scenes(argv, env, args.frame_quiet, ours))
        print()
        print("TERM=%s LANG=%s" % (term, lang))
        print()
        print("| scene | valdemo | whiptail | dialog | valdemo / whiptail |")
        print("|---|---:|---:|---:|---:|")
        med = {}
        for scene in FRAME_SCENES:
            row = []
            for name, _, _ in subjects:
                values = [r[scene] for r in runs[name] if scene in r]
                med[(name, scene)] = statistics.median(values) if values else None
                row.append("%d" % med[(name, scene)] if values else "-")
            w = med[("whiptail", scene)]
            ratio = "%.2f" % (med[("valdemo", scene)] / w) if w else "-"
            print("| %s | %s | %s |" % (scene, " | ".join(row), ratio))
        ours = {scene: med[("valdemo", scene)] for scene in FRAME_SCENES}
        print()
        for text, met in [
                ("first frame <= whiptail's", ours["first 80x25"] <= med[("whiptail", "first 80x25")]),
                ("resize <= first frame at 100x30", ours["resize to 100x30"] <= ours["first 100x30"]),
                ("200x60 < 2x 80x25", ours["first 200x60"] < 2 * ours["first 80x25"])]:
            print("target %-34s %s" % (text + ":", "met" if met else "MISSED"))


def dialog_version(path):
    import subprocess
    try:
        out = subprocess.run([path, "--version"], capture_output=True, text=True, timeout=5)
        return (out.stdout or out.stderr).strip()
    except (OSError, subprocess.SubprocessError):
        return "version unknown"


if __name__ == "__main__":
    main()
