#!/usr/bin/env python3
"""Input bursts: what a paste or a flood of mouse reports costs the program.

Each case runs the program in a pseudo-terminal of 80x25 with TERM=xterm-256color and
LC_ALL=C.UTF-8, brings it to the starting screen (keys written one group at a time, each
followed by quiet), then writes the burst to the pty in chunks of --chunk bytes, as fast as the
pty takes them, reading the program's output all the while. The burst ends when the program
has read every byte of it (rchar of /proc/<pid>/io) and its output has been quiet for --quiet
seconds. Per burst, from /proc/<pid>/io and /proc/<pid>/stat read just before the first chunk
and after the end:

  writes    write() calls of the program (syscw)
  bytes     bytes those calls wrote (wchar)
  reads     read() calls (syscr): how many reads the burst took
  CPU       utime+stime (clock ticks, shown in ms) and the run time of /proc/<pid>/schedstat

With --strace FILE, strace is attached to the program (-p) for each burst as well, and the
write() calls it logs are printed beside syscw in the per-run lines on standard error: a check
of the count. The CPU figures of such a run include the tracing and are not comparable.

Cases:

  paste-try       255 digits in one write into `valdemo try '*#'`
  paste-picture   the same into the first line of the Picture dialog (Alt-V, P)
  paste-whiptail  the same into `whiptail --inputbox` (when whiptail is installed)
  motion          100,000 SGR motion reports without a button (ESC [ < 35 ; x ; y M) over the
                  try dialog
  select-drag     a press on the try dialog's input line (holding 40 digits), 99,998 motion
                  reports with the left button held (ESC [ < 32 ; x ; y M) to and fro along
                  it, the release: 100,000 reports
  window-drag     the same over the try dialog's title bar: the dialog follows the pointer

Each program given is run --runs times per case, the programs alternating; the table gives
medians.

  python3 bench/burst_bench.py NAME=PATH [NAME=PATH ...] [--runs 3] [--cases a,b] [--reports N]
      [--chunk BYTES] [--quiet S] [--strace FILE]
  python3 bench/burst_bench.py before=/tmp/valdemo-before/build/shell/valdemo \\
      after=build/release/shell/valdemo
"""

import argparse
import os
import re
import select
import signal
import subprocess
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from term_bench import Pty, CLK_TCK  # noqa: E402

PASTE = (b"0123456789" * 26)[:255]
TRY_ARGV = ["try", "*#"]
# Where the try dialog of `valdemo try '*#'` sits at 80x25 (1-based, as SGR reports count):
# the dialog is centred on the desktop (rows 2 to 24), its title bar on row 8 from column 8 to
# 73, its input line on row 12 from column 18 to 70 (arrow columns at both ends).
TITLE_ROW, TITLE_PRESS_X = 8, 41
LINE_ROW, LINE_FIRST_X, LINE_LAST_X = 12, 19, 68


def sgr(code, x, y, final=b"M"):
    return b"\x1b[<%d;%d;%d" % (code, x, y) + final


def triangle(i, span):
    """0, 1, ..., span, span-1, ..., 1, 0, 1, ...: a pointer going to and fro."""
    k = i % (2 * span)
    return k if k <= span else 2 * span - k


def motion_burst(n):
    return b"".join(sgr(35, 1 + i % 80, 1 + (i // 80) % 25) for i in range(n))


def select_burst(n):
    span = LINE_LAST_X - LINE_FIRST_X
    moves = b"".join(sgr(32, LINE_FIRST_X + triangle(i + 1, span), LINE_ROW)
                     for i in range(n - 2))
    return sgr(0, LINE_FIRST_X, LINE_ROW) + moves + sgr(0, LINE_FIRST_X, LINE_ROW, b"m")


def window_burst(n):
    # The grab point goes over a rectangle of 21x7 cells: the dialog moves by one cell or more
    # with every report, within the desktop.
    moves = b"".join(sgr(32, TITLE_PRESS_X - 10 + triangle(i + 1, 20),
                         TITLE_ROW - 3 + triangle(i // 20, 6)) for i in range(n - 2))
    return (sgr(0, TITLE_PRESS_X, TITLE_ROW) + moves +
            sgr(0, TITLE_PRESS_X, TITLE_ROW, b"m"))


def proc_io(pid):
    out = {}
    with open("/proc/%d/io" % pid) as f:
        for line in f:
            key, value = line.split(":")
            out[key] = int(value)
    return out


def proc_cpu(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    with open("/proc/%d/schedstat" % pid) as f:
        run_ns = int(f.read().split()[0])
    return ticks, run_ns


def settle(p, quiet):
    p.quiet(quiet, time.monotonic())


def attach_strace(pid, path):
    """strace attached to pid, logging its write() calls to path; returns once it is attached."""
    tracer = subprocess.Popen(["strace", "-f", "-e", "trace=write", "-o", path, "-p", str(pid)],
                              stderr=subprocess.PIPE)
    tracer.stderr.readline()  # "strace: Process N attached"
    return tracer


def detach_strace(tracer, path):
    """Stops the tracer; returns the count of write() calls it logged."""
    tracer.send_signal(signal.SIGINT)
    tracer.wait()
    with open(path) as f:
        return sum(1 for line in f if re.match(r"(\d+ +)?write\(", line))


def burst(p, data, chunk, quiet, deadline, trace=None):
    """Writes data in chunks while reading the output; returns the figures of the burst."""
    tracer = attach_strace(p.pid, trace) if trace else None
    io0 = proc_io(p.pid)
    t0, ns0 = proc_cpu(p.pid)
    out0 = len(p.out)
    sent = 0
    end = time.monotonic() + deadline
    while sent < len(data):
        if time.monotonic() > end:
            raise RuntimeError("the burst was not taken in %g s" % deadline)
        readable, writable, _ = select.select([p.master], [p.master], [], 0.05)
        if writable:
            try:
                sent += os.write(p.master, data[sent:sent + chunk])
            except BlockingIOError:
                pass
        if readable:
            while p.pump(0):
                pass
    # Every byte read by the program, then quiet.
    while proc_io(p.pid)["rchar"] - io0["rchar"] < len(data):
        if time.monotonic() > end:
            raise RuntimeError("the program did not read the whole burst in %g s" % deadline)
        p.pump(0.01)
    p.quiet(quiet, time.monotonic())
    io1 = proc_io(p.pid)
    t1, ns1 = proc_cpu(p.pid)
    traced = detach_strace(tracer, trace) if tracer else None
    return {"traced": traced, "writes": io1["syscw"] - io0["syscw"], "bytes": io1["wchar"] - io0["wchar"],
            "reads": io1["syscr"] - io0["syscr"], "cpu_ms": (t1 - t0) * 1000.0 / CLK_TCK,
            "run_ms": (ns1 - ns0) / 1e6, "seen": len(p.out) - out0,
            "output": bytes(p.out[out0:])}


def run_case(argv, env, setup, data, args):
    p = Pty(argv, env)
    try:
        if not p.quiet(args.quiet, p.start) or not p.out:
            raise RuntimeError("%s: no first frame" % argv[0])
        for keys in setup:
            p.send(keys)
            settle(p, args.quiet)
        return burst(p, data, args.chunk, args.quiet, args.deadline, args.strace)
    finally:
        p.close()


def cases(reports):
    prefill = [PASTE[:40]]
    return [
        ("paste-try", "255-character paste, try '*#'", "valdemo", TRY_ARGV, [], PASTE),
        ("paste-picture", "255-character paste, Picture dialog line 1", "valdemo", [],
         [b"\x1bv", b"p"], PASTE),
        ("paste-whiptail", "255-character paste, whiptail --inputbox", "whiptail",
         ["--inputbox", "Digits 0-9 only:", "8", "40"], [], PASTE),
        ("motion", "%d motion reports, no button" % reports, "valdemo", TRY_ARGV, [],
         motion_burst(reports)),
        ("select-drag", "%d-report selection drag on the input line" % reports, "valdemo",
         TRY_ARGV, prefill, select_burst(reports)),
        ("window-drag", "%d-report drag of the dialog by its title" % reports, "valdemo",
         TRY_ARGV, [], window_burst(reports)),
    ]


def check(name, key, r):
    """Whether the burst did what it should: a sanity check on the last run's output."""
    text = r["output"].decode("utf-8", "replace")
    if key.startswith("paste") and "0123456" not in text:
        return "%s: the pasted digits never showed" % name
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("programs", nargs="+", help="NAME=PATH of a valdemo executable")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--cases", default="", help="comma-separated case keys (default: all)")
    ap.add_argument("--reports", type=int, default=100000, help="mouse reports per flood")
    ap.add_argument("--chunk", type=int, default=4096, help="bytes per write to the pty")
    ap.add_argument("--quiet", type=float, default=0.3,
                    help="quiet seconds that end a step or a burst")
    ap.add_argument("--strace", metavar="FILE",
                    help="also count the burst's write() calls with strace attached to the "
                         "program, logging to FILE (CPU figures are then not comparable)")
    ap.add_argument("--deadline", type=float, default=300.0, help="seconds a burst may take")
    args = ap.parse_args()

    programs = []
    for given in args.programs:
        name, _, path = given.partition("=")
        if not path or not os.access(path, os.X_OK):
            sys.exit("burst_bench: give NAME=PATH of an executable, not '%s'" % given)
        programs.append((name, os.path.abspath(path)))
    whiptail = shutil.which("whiptail")
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/"),
           "TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
    wanted = set(filter(None, args.cases.split(",")))

    print("pty 80x25, TERM=xterm-256color, LC_ALL=C.UTF-8, chunks of %d bytes, %d runs, medians;"
          " writes/bytes/reads from /proc/<pid>/io (syscw, wchar, syscr), CPU from"
          " /proc/<pid>/stat (utime+stime) and /proc/<pid>/schedstat" % (args.chunk, args.runs))
    print()
    print("| case | program | input bytes | writes | bytes written | reads | "
          "CPU utime+stime (ms) | CPU schedstat (ms) |")
    print("|---|---|---:|---:|---:|---:|---:|---:|")
    for key, label, kind, argv, setup, data in cases(args.reports):
        if wanted and key not in wanted:
            continue
        if kind == "whiptail":
            if whiptail is None:
                print("| %s | whiptail | not installed | | | | | |" % label)
                continue
            subjects = [("whiptail", [whiptail] + argv)]
        else:
            subjects = [(name, [path] + argv) for name, path in programs]
        runs = {name: [] for name, _ in subjects}
        for _ in range(args.runs):
            for name, full in subjects:
                runs[name].append(run_case(full, env, setup, data, args))
        for name, _ in subjects:
            rs = runs[name]
            problem = check(name, key, rs[-1])
            if problem:
                print("warning: " + problem, file=sys.stderr)

            def med(k):
                return statistics.median(r[k] for r in rs)
            print("| %s | %s | %d | %d | %d | %d | %g | %.1f |"
                  % (label, name, len(data), med("writes"), med("bytes"), med("reads"),
                     med("cpu_ms"), med("run_ms")))
            sys.stdout.flush()
            print("  %s %s runs: %s" % (key, name, "; ".join(
                "%d writes%s, %d bytes, %d reads, %g ms, %.1f ms" % (
                    r["writes"], "" if r["traced"] is None else
                    " (strace: %d)" % r["traced"], r["bytes"], r["reads"], r["cpu_ms"],
                    r["run_ms"])
                for r in rs)), file=sys.stderr)


if __name__ == "__main__":
    main()
