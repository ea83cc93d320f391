#!/usr/bin/env python3
"""Peak resident memory: valdemo side by side with `dialog --inputbox` and `whiptail --inputbox`.

Each program runs in a pseudo-terminal of each size of --sizes (COLSxROWS, comma-separated;
default 80x25,400x120,1000x300) with TERM=xterm-256color and LC_ALL=C.UTF-8, as many times as
--runs says, alternating at each size. A run waits for the first frame (the output quiet and the
program waiting for input with no time limit, so that at a large size the whole frame is drawn),
opens a dialog (valdemo: the Filter dialog through Alt-V, F; the peers show their input box from
the start), reads /proc/<pid>/status and /proc/<pid>/smaps while the dialog is up, changes the
window size --resizes times (alternately to one column and one row less and back, each redraw
waited for; a program allocates its screen again at the new size) and reads VmHWM again, then
sends the exit keys. The program runs under /usr/bin/time (Debian package time), whose maximum
resident set size is the peak of the whole life, the resizes and the exit included; without it
that figure is left out (a child forked from this script would count the script's own memory
before the exec).

Printed, as medians over the runs:

  peak            per size: VmHWM with the dialog up, VmHWM after the resizes, /usr/bin/time's
                  maximum at exit, for each program, and valdemo / whiptail; the target lines
  by mapping      resident kB per mapping (the program file, each library, the locale files, the
                  heap, the stack, other anonymous memory), dialog up, per size and program
  by stage        valdemo only, at 80x25, unless --no-stages: one more set of runs with a small
                  preloaded library (compiled here with cc) that copies /proc/self/smaps and
                  notes the heap in use (mallinfo2) at the points where the program takes on
                  each part: after the dynamic loader, at the first setlocale (the C++ runtime's
                  start-up done), after it (locale), around
                  setupterm (terminfo), when the terminal is taken (the first tcsetattr),
                  at the first poll (first frame on the screen) and at the last poll before the
                  exit keys (dialog open); each row is what a stage added, by mapping. The
                  preloaded library costs about 20 kB itself.

  python3 bench/memory_bench.py build/release/shell/valdemo [--runs 5] [--no-stages]
      [--sizes 80x25,400x120,1000x300] [--resizes 4] [--compare OTHER_VALDEMO]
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
import subprocess
import sys
import tempfile
import termios
import time

import term_bench  # the pty driver, from the same folder

ROWS, COLS = 25, 80
QUIET = 0.15  # seconds of silence that end a frame
DEADLINE = 10.0  # seconds any single wait may take

# Stages noted by the preloaded library, in the order the program reaches them.
SHIM_C = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

static int logFd = -1;
static const char *logPath;
static int seenLocale, seenTaken, polls;

static void note(const char *stage) {
    if (logFd < 0) return;
    /* The page tables' count, per mapping: /proc/self/status may lag behind by some pages. */
    char path[4096];
    snprintf(path, sizeof path, "%s.%s", logPath, stage);
    int in = open("/proc/self/smaps", O_RDONLY);
    int out = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    static char copy[65536];
    ssize_t n;
    while (in >= 0 && out >= 0 && (n = read(in, copy, sizeof copy)) > 0)
        write(out, copy, (size_t)n);
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    struct mallinfo2 mi = mallinfo2();
    char line[256];
    int len = snprintf(line, sizeof line, "%s %zu\n", stage, mi.uordblks);
    if (len > 0) write(logFd, line, (size_t)len);
}

__attribute__((constructor)) static void loaded(void) {
    logPath = getenv("MEMORY_BENCH_LOG");
    if (logPath) logFd = open(logPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    note("loaded");
}

char *setlocale(int category, const char *locale) {
    static char *(*real)(int, const char *);
    if (!real) real = (char *(*)(int, const char *))dlsym(RTLD_NEXT, "setlocale");
    int first = !seenLocale++;
    if (first) note("main");
    char *r = real(category, locale);
    if (first) note("locale");
    return r;
}

int setupterm(const char *term, int fd, int *err) {
    static int (*real)(const char *, int, int *);
    if (!real) real = (int (*)(const char *, int, int *))dlsym(RTLD_NEXT, "setupterm");
    note("before-setupterm");
    int r = real(term, fd, err);
    note("after-setupterm");
    return r;
}

int tcsetattr(int fd, int action, const struct termios *t) {
    static int (*real)(int, int, const struct termios *);
    if (!real) real = (int (*)(int, int, const struct termios *))dlsym(RTLD_NEXT, "tcsetattr");
    int first = !seenTaken++;
    int r = real(fd, action, t);
    if (first) note("taken");
    return r;
}

int poll(struct pollfd *fds, nfds_t n, int timeout) {
    static int (*real)(struct pollfd *, nfds_t, int);
    if (!real) real = (int (*)(struct pollfd *, nfds_t, int))dlsym(RTLD_NEXT, "poll");
    note(polls++ ? "last" : "poll1");
    return real(fds, n, timeout);
}
"""

# (what the difference is, stage before, stage after); None: the start of the process
STAGE_ROWS = [
    ("dynamic loader, libraries mapped and relocated, libc started", None, "loaded"),
    ("C++ runtime start-up, static objects, arguments", "loaded", "main"),
    ("locale (setlocale)", "main", "locale"),
    ("up to the terminfo look-up (driver code, environment)", "locale", "before-setupterm"),
    ("terminfo (setupterm; the description is kept)", "before-setupterm", "after-setupterm"),
    ("driver set-up, the terminal taken (its mode, the mode list)", "after-setupterm", "taken"),
    ("our renderer, application, views, first frame", "taken", "poll1"),
    ("opening the dialog", "poll1", "last"),
]


def settle(p, pid=None):
    """Waits for the output to be quiet and the program to wait for input; False if it never is."""
    return p.settle(QUIET, time.monotonic(), pid)


def send(p, keys, pid=None):
    p.send(keys)
    settle(p, pid)


def status_kb(pid, name):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    return None


def mapping_kb(pid, program):
    """Resident kB per kind of mapping, from /proc/<pid>/smaps."""
    return smaps_kb("/proc/%d/smaps" % pid, program)


def smaps_kb(path, program):
    out = {}
    kind = None
    with open(path) as f:
        for line in f:
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                parts = line.split(None, 5)
                kind = classify(parts[5].strip() if len(parts) > 5 else "", program)
            elif line.startswith("Rss:") and kind is not None:
                out[kind] = out.get(kind, 0) + int(line.split()[1])
    return out


def classify(path, program):
    if path == program:
        return "program file"
    if path.startswith("/usr/lib/locale/") or "/gconv/" in path:
        return "locale files"
    base = os.path.basename(path)
    for prefix in ("ld-linux", "libc.so", "libm.so", "libncursesw", "libtinfo", "libnewt",
                   "libslang", "libpopt", "libstdc++", "libgcc_s"):
        if base.startswith(prefix):
            return base.split(".so")[0]
    if path in ("[heap]", "[stack]"):
        return path
    if path in ("[vdso]", "[vvar]", "[vvar_vclock]", "[vsyscall]"):
        return "kernel pages"
    if path == "" or path.startswith("[anon"):
        return "other anonymous"
    return "other files (%s)" % base


class Subject:
    def __init__(self, name, argv, open_keys, quit_keys):
        self.name, self.argv = name, argv
        self.open_keys, self.quit_keys = open_keys, quit_keys
        self.runs = {}  # (cols, rows) -> the runs at that size


def only_child(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            children = f.read().split()
    except OSError:
        return None
    return int(children[0]) if len(children) == 1 else None


def one_run(subject, env, timer, workdir, size, resizes):
    cols, rows = size
    argv, report = subject.argv, None
    if timer is not None:
        report = os.path.join(workdir, "time.out")
        argv = [timer, "-f", "%M", "-o", report] + argv
    p = term_bench.Pty(argv, env, rows, cols)
    try:
        child = (lambda: only_child(p.pid)) if timer is not None else (lambda: p.pid)
        if not p.settle(QUIET, p.start, child) or not p.out:
            raise RuntimeError("%s: no first frame at %dx%d" % (subject.name, cols, rows))
        pid = child()
        if pid is None:
            raise RuntimeError("%s: no process under %s" % (subject.name, timer))
        for keys in subject.open_keys:
            send(p, keys, pid)
        r = {"hwm": status_kb(pid, "VmHWM"), "maps": mapping_kb(pid, subject.argv[0]),
             "screen": bytes(p.out), "maxrss": None, "hwm_resized": None}
        if resizes:
            for j in range(resizes):
                before = len(p.out)
                if j % 2 == 0:
                    p.set_size(rows - 1, cols - 1)
                else:
                    p.set_size(rows, cols)
                if not settle(p, pid):
                    raise RuntimeError("%s: output did not settle after a resize at %dx%d"
                                       % (subject.name, cols, rows))
                r["silent_resizes"] = r.get("silent_resizes", 0) + (len(p.out) == before)
            r["hwm_resized"] = status_kb(pid, "VmHWM")
        for keys in subject.quit_keys:
            send(p, keys, pid)
        if not p.wait_exit():
            raise RuntimeError("%s did not exit" % subject.name)
        if report is not None:
            with open(report) as f:
                r["maxrss"] = int(f.read().split()[-1])
        return r
    finally:
        p.close()


def build_shim(workdir):
    cc = shutil.which("cc") or shutil.which("gcc")
    if cc is None:
        return None
    src = os.path.join(workdir, "stages.c")
    lib = os.path.join(workdir, "stages.so")
    with open(src, "w") as f:
        f.write(SHIM_C)
    done = subprocess.run([cc, "-O2", "-shared", "-fPIC", "-o", lib, src, "-ldl"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        print("memory_bench: cannot build the stage library:\n" + done.stderr, file=sys.stderr)
        return None
    return lib


def stage_run(subject, env, shim, workdir):
    """{stage: (resident kB by mapping, heap bytes in use)} of one run with the stage library."""
    log = os.path.join(workdir, "stages")
    env = dict(env, LD_PRELOAD=shim, MEMORY_BENCH_LOG=log)
    p = term_bench.Pty(subject.argv, env, ROWS, COLS)
    try:
        settle(p)
        for keys in subject.open_keys:
            send(p, keys)
        stages = {}
        with open(log) as f:
            for line in f:
                name, heap = line.split()
                stages[name] = (smaps_kb(log + "." + name, subject.argv[0]), int(heap))
        for keys in subject.quit_keys:
            send(p, keys)
        p.wait_exit()
        return stages
    finally:
        p.close()


def med(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else float("nan")


def ratio_text(a, b):
    if a != a or b != b:
        return "-"
    if b == 0:
        return "-" if a == 0 else "inf"
    return "%.2f" % (a / b)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("program", help="the valdemo executable (a release build)")
    ap.add_argument("--runs", type=int, default=5, help="runs of each program at each size")
    ap.add_argument("--sizes", type=term_bench.parse_sizes,
                    default=term_bench.parse_sizes(term_bench.DEFAULT_SIZES),
                    help="window sizes, COLSxROWS,... (default %s)" % term_bench.DEFAULT_SIZES)
    ap.add_argument("--resizes", type=int, default=4,
                    help="window size changes per run after the first reading (default 4; 0: "
                         "none)")
    ap.add_argument("--no-stages", action="store_true", help="skip the runs by stage")
    ap.add_argument("--compare", metavar="PROGRAM",
                    help="another valdemo build (an earlier commit, say) measured in the same runs")
    args = ap.parse_args()

    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        sys.exit("memory_bench: no program at '%s'" % args.program)
    if not os.path.exists("/proc/self/smaps"):
        sys.exit("memory_bench: needs Linux /proc")
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/"),
           "TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
    subjects = [Subject("valdemo", [program], [b"\x1bv", b"f"], [b"\x1b", b"\x1bx"])]
    if args.compare:
        other = os.path.abspath(args.compare)
        if not os.access(other, os.X_OK):
            sys.exit("memory_bench: no program at '%s'" % args.compare)
        subjects.append(Subject("compared", [other], subjects[0].open_keys, subjects[0].quit_keys))
    for peer in ("dialog", "whiptail"):
        path = shutil.which(peer)
        if path is None:
            print("memory_bench: '%s' is not installed (Debian package %s); left out"
                  % (peer, peer), file=sys.stderr)
            continue
        subjects.append(Subject(peer, [path, "--inputbox", "Digits 0-9 only:", "8", "40"], [],
                                [b"\r"]))
    whiptail = next((s for s in subjects if s.name == "whiptail"), None)
    compared = next((s for s in subjects if s.name == "compared"), None)

    timer = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None
    if timer is None:
        print("memory_bench: no /usr/bin/time (Debian package time); the peak at exit is left "
              "out", file=sys.stderr)
    with tempfile.TemporaryDirectory(prefix="memory_bench.") as workdir:
        for i in range(args.runs):
            for size in args.sizes:
                for s in subjects:
                    s.runs.setdefault(size, []).append(
                        one_run(s, env, timer, workdir, size, args.resizes))
            print("run %d of %d done" % (i + 1, args.runs), file=sys.stderr)
    for s in subjects:
        for size in args.sizes:
            if s.open_keys and b"Filter Validators" not in s.runs[size][-1]["screen"]:
                sys.exit("memory_bench: %s did not show the Filter dialog at %s"
                         % (s.name, term_bench.size_name(size)))
        silent = sum(r.get("silent_resizes", 0) for size in args.sizes for r in s.runs[size])
        if silent:
            print("warning: %s wrote nothing for %d resizes" % (s.name, silent))

    print("TERM=xterm-256color, LC_ALL=C.UTF-8, %d runs at each size, alternating, medians; "
          "%d resizes a run, to one column and one row less and back" % (args.runs, args.resizes))
    print()
    names = [s.name for s in subjects]
    extra = (["valdemo/whiptail"] if whiptail else []) + (["valdemo/compared"] if compared else [])
    head = ["%s %s" % (n, term_bench.size_name(size)) for size in args.sizes
            for n in names + extra]
    print("| figure | " + " | ".join(head) + " |")
    print("|---|" + "---:|" * len(head))
    figures = [("hwm", "peak resident, VmHWM with the dialog up (kB)"),
               ("hwm_resized", "peak resident, VmHWM after %d resizes (kB)" % args.resizes),
               ("maxrss", "peak resident, /usr/bin/time at exit (kB)")]
    medians = {}
    for key, label in figures:
        cells = []
        for size in args.sizes:
            values = [med(r[key] for r in s.runs[size]) for s in subjects]
            for s, v in zip(subjects, values):
                medians[(s.name, size, key)] = v
            cells += ["-" if v != v else "%d" % v for v in values]
            for other in (whiptail, compared):
                if other is not None:
                    cells.append(ratio_text(values[0], values[subjects.index(other)]))
        if any(c != "-" for c in cells):
            print("| %s | %s |" % (label, " | ".join(cells)))
    print()
    if whiptail is not None:
        for key, label in figures:
            missed = [term_bench.size_name(size) for size in args.sizes
                      if not medians[("valdemo", size, key)] <= medians[("whiptail", size, key)]]
            if all(medians[("valdemo", size, key)] != medians[("valdemo", size, key)]
                   for size in args.sizes):
                continue  # not measured
            text = label.replace("peak resident, ", "").replace(" (kB)", "")
            print("target %-62s %s" % ("peak resident (%s) <= whiptail's at every size:" % text,
                                       "met" if not missed else
                                       "MISSED (at %s)" % ", ".join(missed)))
        print()

    kinds = []
    for s in subjects:
        for size in args.sizes:
            for r in s.runs[size]:
                for k in r["maps"]:
                    if k not in kinds:
                        kinds.append(k)
    rows = []
    for k in kinds:
        values = [med(r["maps"].get(k, 0) for r in s.runs[size])
                  for size in args.sizes for s in subjects]
        rows.append((k, values))
    rows.sort(key=lambda x: -max(x[1]))
    print("Resident kB by mapping, dialog up (medians per row, so the rows need not add up):")
    print()
    head = ["%s %s" % (s.name, term_bench.size_name(size)) for size in args.sizes
            for s in subjects]
    print("| mapping | " + " | ".join(head) + " |")
    print("|---|" + "---:|" * len(head))
    for k, values in rows:
        print("| %s | %s |" % (k, " | ".join("%d" % v for v in values)))
    print()

    if args.no_stages:
        return
    with tempfile.TemporaryDirectory(prefix="memory_bench.") as workdir:
        shim = build_shim(workdir)
        if shim is None:
            print("memory_bench: no C compiler; stages left out", file=sys.stderr)
            return
        runs = [stage_run(subjects[0], env, shim, workdir) for _ in range(args.runs)]
    print("valdemo by stage: what each stage added, by mapping (preloaded library, page tables")
    print("read at each stage; medians of the differences; the library itself, about 20 kB, and")
    print("its reading of smaps are in the first row and the stack):")
    print()
    print("| stage | resident kB | of it, by mapping (kB) | heap in use (kB) |")
    print("|---|---:|---|---:|")
    for label, a, b in STAGE_ROWS:
        usable = [st for st in runs if b in st and (a is None or a in st)]
        if not usable:
            print("| %s | - | - | - |" % label)
            continue
        deltas = {}
        for st in usable:
            before = st[a] if a is not None else ({}, 0)
            for k in set(st[b][0]) | set(before[0]):
                deltas.setdefault(k, []).append(st[b][0].get(k, 0) - before[0].get(k, 0))
        per_kind = {k: med(v + [0] * (len(usable) - len(v))) for k, v in deltas.items()}
        total = med([sum(st[b][0].values()) - sum((st[a][0] if a else {}).values())
                     for st in usable])
        heap = med([(st[b][1] - (st[a][1] if a else 0)) / 1024.0 for st in usable])
        parts = ", ".join("%s %+d" % (k, v) for k, v in
                          sorted(per_kind.items(), key=lambda x: -abs(x[1])) if v)
        print("| %s | %d | %s | %.0f |" % (label, total, parts or "-", heap))

if __name__ == "__main__":
    main()
