#!/usr/bin/env python3
"""Speed of `valdemo check --list` against grep -F on a million texts.

For lists of 16, 1,024, 16,384 and 1,000,000 entries it writes the list and a file of texts for
it, and times, interleaved in one run:

  valdemo         valdemo check --quiet --list FILE <texts
  grep            grep -cxFf FILE texts
  valdemo -i      valdemo check --quiet --ignore-case --list FILE <texts
  grep -i         grep -icxFf FILE texts

Half the texts are entries of the list, half of those in a different letter case; the other half
are prefixes of entries, entries with a letter more, and words not in the list. The entries are
letters of both cases, and no entry folded to upper case begins another so folded: then the
checker's answer for a text (exact, or retyped into the case of the entry it begins, then exact)
is grep's, and before timing the number of Valid lines must equal grep's count. Everything runs
with LC_ALL=C, so grep works on bytes and folds only ASCII letters, as the checker does.

A list the checker refuses, or a run longer than --timeout, is shown as such and not run again;
--max-entries leaves out the larger lists. Prints a Markdown table: seconds (median of the runs)
and the ratio of valdemo to grep.

  bench/list_bench.py [--valdemo build/release/shell/valdemo] [--texts 1000000] [--runs 3]
                      [--max-entries N] [--timeout 120] [--grep grep] [--no-check]
"""

import argparse
import os
import random
import statistics
import string
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIST_SIZES = [16, 1024, 16384, 1000000]
LETTERS = string.ascii_letters


def word(r):
    return "".join(r.choices(LETTERS, k=r.randint(4, 16)))


def make_entries(r, n):
    """n distinct words, none of which, upper-cased, begins another upper-cased."""
    entries = {}
    while len(entries) < n:
        for _ in range(n - len(entries) + 64):
            w = word(r)
            entries.setdefault(w.upper(), w)
        keys = sorted(entries)
        # In sorted order a key that begins any other begins the one after it.
        for a, b in zip(keys, keys[1:]):
            if b.startswith(a):
                entries.pop(a, None)
    chosen = list(entries.values())
    r.shuffle(chosen)
    return chosen[:n]


def other_case(r, s):
    flipped = "".join(c.swapcase() if r.random() < 0.5 else c for c in s)
    return flipped if flipped != s else s.swapcase()


def make_texts(r, entries, n):
    texts = []
    for _ in range(n):
        e = entries[r.randrange(len(entries))]
        k = r.random()
        if k < 0.25:
            texts.append(e)
        elif k < 0.5:
            texts.append(other_case(r, e))
        elif k < 0.65:
            texts.append(e[:r.randint(1, len(e) - 1)])
        elif k < 0.75:
            texts.append(e + r.choice(LETTERS))
        else:
            texts.append(word(r))
    return texts


def write_lines(path, lines):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines))
        f.write("\n")


class Refused(Exception):
    pass


class TimedOut(Exception):
    pass


def run(cmd, stdin_path, timeout):
    """Seconds taken and the output. The output goes to a pipe: with /dev/null GNU grep would
    stop at the first match."""
    env = dict(os.environ, LC_ALL="C")
    with open(stdin_path or os.devnull, "rb") as stdin:
        start = time.perf_counter()
        try:
            p = subprocess.run(cmd, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=env, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TimedOut() from None
        elapsed = time.perf_counter() - start
    if p.returncode not in (0, 1):
        message = p.stderr.decode(errors="replace").strip()
        if os.path.basename(cmd[0]).startswith("valdemo") and p.returncode == 2:
            raise Refused(message)
        sys.exit("%s: status %d: %s" % (" ".join(cmd), p.returncode, message))
    return elapsed, p.stdout


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--valdemo", default=os.path.join(ROOT, "build", "release", "shell", "valdemo"))
    ap.add_argument("--grep", default="grep")
    ap.add_argument("--texts", type=int, default=1000000)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--max-entries", type=int, default=max(LIST_SIZES),
                    help="leave out the lists longer than this")
    ap.add_argument("--timeout", type=float, default=120,
                    help="seconds a valdemo or grep run may take before it is stopped")
    ap.add_argument("--no-check", action="store_true",
                    help="do not compare the Valid count with grep's before timing")
    args = ap.parse_args()
    sizes = [n for n in LIST_SIZES if n <= args.max_entries]
    if not sizes:
        sys.exit("no list within --max-entries %d" % args.max_entries)

    grep_version = subprocess.run([args.grep, "--version"], capture_output=True,
                                  text=True).stdout.splitlines()[0]
    print("valdemo: %s; %s; %d texts, median of %d runs, timeout %g s" % (
        args.valdemo, grep_version, args.texts, args.runs, args.timeout))
    print()
    print("| entries | texts | case | Valid | valdemo s | grep s | valdemo / grep |")
    print("|---:|---:|---|---:|---:|---:|---:|")
    failed = False
    r = random.Random(20240611)
    all_entries = make_entries(r, max(sizes))
    with tempfile.TemporaryDirectory(prefix="valdemo-list-bench.") as tmp:
        for size in sizes:
            entries = all_entries[:size]
            list_path = os.path.join(tmp, "list-%d" % size)
            texts_path = os.path.join(tmp, "texts-%d" % size)
            write_lines(list_path, entries)
            write_lines(texts_path, make_texts(r, entries, args.texts))

            for fold in (False, True):
                flag = ["--ignore-case"] if fold else []
                ours = [args.valdemo, "check", "--quiet"] + flag + ["--list", list_path]
                theirs = [args.grep, "-icxFf" if fold else "-cxFf", list_path, texts_path]
                valid = "-"
                note = None  # why valdemo has no time
                times = {"ours": [], "grep": []}
                try:
                    if not args.no_check:
                        count = int(run(theirs, None, args.timeout)[1])
                        _, out = run([args.valdemo, "check"] + flag + ["--list", list_path],
                                     texts_path, args.timeout)
                        valid = out.count(b"\nValid\t") + out.startswith(b"Valid\t")
                        if valid != count:
                            print("%d entries%s: %d Valid, grep counts %d" % (
                                size, " -i" if fold else "", valid, count), file=sys.stderr)
                            failed = True
                    for _ in range(args.runs):
                        times["ours"].append(run(ours, texts_path, args.timeout)[0])
                        times["grep"].append(run(theirs, None, args.timeout)[0])
                except Refused as e:
                    note = "refused (%s)" % e.args[0].split(": ")[-1]
                except TimedOut:
                    note = "over %g s" % args.timeout
                if note is not None:
                    # grep's time all the same, unless it was grep that ran too long.
                    try:
                        while len(times["grep"]) < args.runs:
                            times["grep"].append(run(theirs, None, args.timeout)[0])
                    except TimedOut:
                        pass

                def seconds(k):
                    return "%.3f" % statistics.median(times[k]) if times[k] else "-"

                if note is None:
                    ours_s = seconds("ours")
                    ratio = "%.2f" % (statistics.median(times["ours"]) /
                                      statistics.median(times["grep"]))
                else:
                    ours_s, ratio = note, "-"
                print("| %d | %d | %s | %s | %s | %s | %s |" % (
                    size, args.texts, "ignore" if fold else "exact", valid, ours_s,
                    seconds("grep"), ratio), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
