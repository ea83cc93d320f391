#!/usr/bin/env python3
"""Terminal-level benchmark: valdemo side by side with `dialog --inputbox`.

Each program runs in a pseudo-terminal of 80x25 with TERM=xterm-256color and a UTF-8 locale, as
many times as --runs says, alternating between the two. Per run:

  first frame     time from the start until the output has been quiet for --frame-quiet
                  seconds (measured to the last byte), the bytes and write() calls until then
  keystrokes      ten characters and three Backspaces typed into an input line (valdemo: line 1
                  of the Filter dialog, which takes digits; dialog: its input box); per key the
                  bytes written, the latency from writing the key to the last byte before
                  --key-quiet seconds of quiet, the write() calls (/proc/<pid>/io) and the
                  CPU time the program used for it (/proc/<pid>/schedstat)
  peak memory     VmHWM from /proc/<pid>/status just before the program is told to exit
  idle CPU        utime+stime (/proc/<pid>/stat) and run time (/proc/<pid>/schedstat) used
                  during --idle seconds without input, with the context switches (wake-ups) and
                  bytes written in that time

Figures are medians over the runs; the ratio is valdemo / dialog.

With --frames it measures the bytes of whole frames instead, against `whiptail --inputbox` and
`dialog --inputbox`, under xterm-256color (rep, ech, el, ed, bce) and tmux-256color (none of rep
and bce), each in C.UTF-8 and in C: the first frame at 80x25, at 100x30 and at 200x60, a resize
from 80x25 to 100x30 (the bytes after the window changed), and for valdemo opening the menu
(Alt-V), opening each of its dialogs (its hot key) and closing it (Esc). A scene ends after
--frame-quiet seconds without output.

  python3 bench/term_bench.py build/release/shell/valdemo [--runs 10] [--idle 5]
  python3 bench/term_bench.py build/release/shell/valdemo --frames [--runs 3]
"""

import argparse
import fcntl
import os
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
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        os.kill(self.pid, signal.SIGWINCH)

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
        self.runs = []


def one_run(subject, env, args):
    p = Pty(subject.argv, env)
    try:
        if not p.quiet(args.frame_quiet, p.start) or not p.out:
            raise RuntimeError("%s: no first frame" % subject.name)
        r = {"frame_ms": (p.last_byte - p.start) * 1000, "frame_bytes": len(p.out),
             "frame_writes": proc_writes(p.pid)}
        for keys in subject.prepare:
            p.send(keys)
            p.quiet(args.key_quiet * 2, time.monotonic())
        keys = [TYPED[i:i + 1] for i in range(len(TYPED))] + [BACKSPACE] * 3
        per_key = []
        for k in keys:
            before = len(p.out)
            _, ns0, _ = proc_cpu(p.pid)
            w0 = proc_writes(p.pid)
            sent = time.monotonic()
            p.send(k)
            p.last_byte = sent
            p.quiet(args.key_quiet, sent)
            _, ns1, _ = proc_cpu(p.pid)
            w1 = proc_writes(p.pid)
            n = len(p.out) - before
            per_key.append((k, n, (p.last_byte - sent) * 1000 if n else float("nan"),
                            (ns1 - ns0) / 1000 if ns0 is not None else float("nan"),
                            w1 - w0 if w0 is not None else float("nan")))
        r["silent_keys"] = sum(1 for x in per_key if x[1] == 0)
        chars = [x for x in per_key if x[0] != BACKSPACE]
        backs = [x for x in per_key if x[0] == BACKSPACE]
        r["char_bytes"] = statistics.median(x[1] for x in chars)
        r["back_bytes"] = statistics.median(x[1] for x in backs)
        r["keys_bytes"] = sum(x[1] for x in per_key)
        r["char_ms"] = statistics.median(x[2] for x in chars)
        r["back_ms"] = statistics.median(x[2] for x in backs)
        r["key_cpu_us"] = statistics.median(x[3] for x in per_key)
        r["key_writes"] = statistics.median(x[4] for x in per_key)

        before = len(p.out)
        t0, ns0, sw0 = proc_cpu(p.pid)
        end = time.monotonic() + args.idle
        while time.monotonic() < end:
            p.pump(end - time.monotonic())
        t1, ns1, sw1 = proc_cpu(p.pid)
        r["idle_cpu_ms"] = (t1 - t0) * 1000 / CLK_TCK
        r["idle_run_us"] = (ns1 - ns0) / 1000 if ns0 is not None else float("nan")
        r["idle_wakeups"] = sw1 - sw0
        r["idle_bytes"] = len(p.out) - before
        r["hwm_kb"] = proc_hwm_kb(p.pid)

        for keys in subject.quit_keys:
            p.send(keys)
            p.quiet(args.key_quiet * 2, time.monotonic())
        if not p.wait_exit():
            raise RuntimeError("%s did not exit" % subject.name)
        r["exit_ok"] = os.WIFEXITED(p.status) and os.WEXITSTATUS(p.status) == 0
        r["output"] = bytes(p.out)
        return r
    finally:
        p.close()


FIGURES = [
    ("frame_ms", "first frame: time (ms)", "%.1f"),
    ("frame_bytes", "first frame: bytes", "%d"),
    ("frame_writes", "first frame: write calls", "%g"),
    ("char_bytes", "bytes per typed character", "%g"),
    ("back_bytes", "bytes per Backspace", "%g"),
    ("keys_bytes", "bytes for all 13 keys", "%g"),
    ("char_ms", "latency per typed character (ms)", "%.2f"),
    ("back_ms", "latency per Backspace (ms)", "%.2f"),
    ("key_writes", "write calls per keystroke", "%g"),
    ("key_cpu_us", "CPU per keystroke, schedstat (us)", "%.1f"),
    ("hwm_kb", "peak resident memory, VmHWM (kB)", "%d"),
    ("idle_cpu_ms", "idle CPU, utime+stime (ms)", "%g"),
    ("idle_run_us", "idle CPU, schedstat run time (us)", "%.1f"),
    ("idle_wakeups", "idle wake-ups (context switches)", "%g"),
    ("idle_bytes", "idle output (bytes)", "%g"),
]


def median_of(subject, key):
    return statistics.median(r[key] for r in subject.runs)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("program", help="the valdemo executable (a release build)")
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--idle", type=float, default=5.0, help="seconds of idleness measured")
    ap.add_argument("--frame-quiet", type=float, default=0.2,
                    help="quiet seconds that end the first frame")
    ap.add_argument("--key-quiet", type=float, default=0.05,
                    help="quiet seconds that end a keystroke's output")
    ap.add_argument("--frames", action="store_true",
                    help="bytes of whole frames against whiptail and dialog instead")
    args = ap.parse_args()

    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        sys.exit("term_bench: no program at '%s'" % args.program)
    if args.frames:
        frames_main(program, args)
        return
    peer = shutil.which("dialog")
    if peer is None:
        sys.exit("term_bench: the peer program 'dialog' is not installed; install it with "
                 "'sudo apt-get install dialog' (Debian package dialog)")
    if not os.path.exists("/proc/self/status"):
        sys.exit("term_bench: needs Linux /proc")

    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/"),
           "TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
    ours = Subject("valdemo", [program], [b"\x1bv", b"f"], [b"\x1b", b"\x1bx"])
    theirs = Subject("dialog", [peer, "--inputbox", "Digits 0-9 only:", "8", "40"], [], [b"\r"])

    for i in range(args.runs):
        for s in (ours, theirs):
            s.runs.append(one_run(s, env, args))
        print("run %d of %d done" % (i + 1, args.runs), file=sys.stderr)

    # The measurement only counts when the keys reached the input line.
    last = ours.runs[-1]["output"].decode("utf-8", "replace")
    if "Filter Validators" not in last:
        sys.exit("term_bench: valdemo did not show the Filter dialog")
    for s in (ours, theirs):
        silent = sum(r["silent_keys"] for r in s.runs)
        if silent:
            print("warning: %s wrote nothing for %d keystrokes" % (s.name, silent))
        if not all(r["exit_ok"] for r in s.runs):
            print("warning: %s did not always exit with status 0" % s.name)

    print("pty %dx%d, TERM=xterm-256color, LC_ALL=C.UTF-8, %d runs, medians; "
          "first frame ends after %.0f ms of quiet, a keystroke after %.0f ms; idle %.0f s"
          % (COLS, ROWS, args.runs, args.frame_quiet * 1000, args.key_quiet * 1000, args.idle))
    print("peer: %s --inputbox (%s)" % (peer, dialog_version(peer)))
    print()
    print("| figure | valdemo | dialog | ratio |")
    print("|---|---:|---:|---:|")
    med = {}
    for key, label, fmt in FIGURES:
        a, b = median_of(ours, key), median_of(theirs, key)
        med[key] = (a, b)
        ratio = "%.2f" % (a / b) if b else ("-" if a == b else "inf")
        print("| %s | %s | %s | %s |" % (label, fmt % a, fmt % b, ratio))
    print()
    targets = [
        ("fewer bytes per keystroke than the peer",
         med["keys_bytes"][0] < med["keys_bytes"][1]),
        ("keystroke latency no worse",
         med["char_ms"][0] <= med["char_ms"][1] and med["back_ms"][0] <= med["back_ms"][1]),
        ("first-frame time no worse", med["frame_ms"][0] <= med["frame_ms"][1]),
        ("idle CPU zero", all(r["idle_cpu_ms"] == 0 for r in ours.runs)),
    ]
    for text, met in targets:
        print("target %-42s %s" % (text + ":", "met" if met else "MISSED"))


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
