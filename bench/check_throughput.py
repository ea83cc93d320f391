#!/usr/bin/env python3
"""Throughput of `valdemo check` against grep on files of many lines.

For a few of the program's pictures (taken from shell/picture_rows.h, so that a changed picture
is noticed) it writes a file of generated lines, mostly well-formed with some that are not, and
times, in one run and interleaved:

  check --quiet   valdemo check --quiet PICTURE <file     (every line judged, nothing printed)
  check           valdemo check PICTURE <file >/dev/null  (a result line for every line)
  grep -P         grep -cxP REGEX file                    (PCRE2, JIT)
  grep -E         grep -cxE REGEX file                    (where an ERE is equivalent)

Before timing, the number of Complete lines must equal both grep counts. Everything runs with
LC_ALL=C, so grep works on bytes, as the checker does. Prints a Markdown table: lines per second
(median of the runs) and the ratio of check --quiet to each grep.

  bench/check_throughput.py [--valdemo build/release/shell/valdemo] [--lines 1000000] [--runs 5]
"""

import argparse
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def digits(r, n):
    return "".join(r.choice("0123456789") for _ in range(n))


def gen_letters(r):
    word = "".join(r.choice("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
                   for _ in range(r.randint(1, 12)))
    if r.random() < 0.15:
        i = r.randrange(len(word) + 1)
        word = word[:i] + r.choice("0-. _'") + word[i:]
    return word


def gen_number(r):
    k = r.random()
    sign = r.choice(["", "", "-", "+"])
    if k < 0.5:
        return sign + digits(r, r.randint(1, 7)) + "." + digits(r, 2)
    if k < 0.8:
        return sign + digits(r, r.randint(1, 9))
    return r.choice(["1,000", "3.5", "12.345", "-", "1e5", ".", "4.", "--2"])


def gen_zip(r):
    k = r.random()
    if k < 0.5:
        return digits(r, 5)
    if k < 0.85:
        return digits(r, 5) + "-" + digits(r, 4)
    return r.choice([digits(r, 4), digits(r, 5) + "-" + digits(r, 2), "A1B2C3", digits(r, 6)])


def gen_ssn(r):
    if r.random() < 0.85:
        return "%s-%s-%s" % (digits(r, 3), digits(r, 2), digits(r, 4))
    return r.choice([digits(r, 9), "%s-%s" % (digits(r, 3), digits(r, 2)),
                     "%s-%s-%s" % (digits(r, 2), digits(r, 3), digits(r, 4))])


def gen_date(r):
    if r.random() < 0.85:
        month = r.choice(["%d" % r.randint(1, 9), "0%d" % r.randint(1, 9),
                          "%d" % r.randint(10, 12)])
        day = "%d" % r.randint(1, 31)
        return "%s/%s/%s" % (month, day, digits(r, 2))
    return r.choice(["13/1/20", "1/123/45", "12/5", "0/0/0", "12-25-26", "7/4/1776"])


def gen_time(r):
    if r.random() < 0.85:
        hour = r.randint(1, 12)
        return "%d:%02d %s" % (hour, r.randint(0, 59), r.choice(["AM", "PM", "am", "pm"]))
    return r.choice(["13:00 PM", "9:60 AM", "12:00", "0:15 AM", "11:45PM"])


# Row, picture, PCRE equivalent, ERE equivalent (None: the notation needs atomic groups), lines.
# A picture literal also takes a space (and its other case), so `-` is `[- ]` and `A` `[Aa ]`.
# The matcher commits to the first alternative that completes and never gives back what a
# repetition or an optional part took: hence the atomic groups and possessive quantifiers.
CASES = [
    ("P.3", "*?", r"[A-Za-z]+", r"[A-Za-z]+", gen_letters),
    ("P.8", "[+,-]*#[.##]", r"(?>[+ ]|-)?+[0-9]*+(?>[. ][0-9][0-9])?+",
     r"([+ ]|-)?[0-9]*([. ][0-9][0-9])?", gen_number),
    ("M.1", "#####[-####]", r"[0-9]{5}(?>[- ][0-9]{4})?+", r"[0-9]{5}([- ][0-9]{4})?", gen_zip),
    ("M.3", "###-##-####", r"[0-9]{3}[- ][0-9]{2}[- ][0-9]{4}",
     r"[0-9]{3}[- ][0-9]{2}[- ][0-9]{4}", gen_ssn),
    ("M.9", "{1{:,{0,1,2}:},{2,3,4,5,6,7,8,9}:}{0,1,2,3,4,5}# {AM,PM}",
     r"(?>[1 ](?>[: ]|[0-2 ][: ])|[2-9 ][: ])[0-5 ][0-9] (?>[Aa ][Mm ]|[Pp ][Mm ])", None,
     gen_time),
    ("M.10", "{1[0,1,2],0#,#}/#[#]/##",
     r"(?>[1 ][0-2 ]?+|[0 ][0-9]|[0-9])[/ ][0-9][0-9]?+[/ ][0-9][0-9]", None, gen_date),
]


def program_pictures():
    """The picture strings of shell/picture_rows.h (adjacent literals joined)."""
    with open(os.path.join(ROOT, "shell", "picture_rows.h"), encoding="utf-8") as f:
        text = f.read()
    rows = re.findall(r'\{\s*\d+\s*,\s*"[^"]*"\s*,\s*\d+\s*,\s*\d+\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+),',
                      text)
    pictures = set()
    for literal in rows:
        parts = re.findall(r'"((?:[^"\\]|\\.)*)"', literal)
        pictures.add("".join(parts).encode().decode("unicode_escape"))
    return pictures


def run(cmd, stdin_path=None, stdout=subprocess.PIPE):
    env = dict(os.environ, LC_ALL="C")
    with open(stdin_path or os.devnull, "rb") as stdin:
        start = time.perf_counter()
        p = subprocess.run(cmd, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, env=env)
        elapsed = time.perf_counter() - start
    if p.returncode not in (0, 1):
        sys.exit("%s: status %d: %s" % (" ".join(cmd), p.returncode, p.stderr.decode()))
    return elapsed, p.stdout


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--valdemo", default=os.path.join(ROOT, "build", "release", "shell", "valdemo"))
    ap.add_argument("--lines", type=int, default=1000000)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--grep", default="grep")
    args = ap.parse_args()

    known = program_pictures()
    for row, picture, *_ in CASES:
        if picture not in known:
            sys.exit("%s: '%s' is not a picture of shell/picture_rows.h any more" % (row, picture))

    print("valdemo: %s; %s; %d lines a file, median of %d runs" % (
        args.valdemo, subprocess.run([args.grep, "--version"], capture_output=True,
                                     text=True).stdout.splitlines()[0], args.lines, args.runs))
    print()
    print("| Row | Picture | Complete | check --quiet | check | grep -P | grep -E "
          "| quiet / grep -P | quiet / grep -E |")
    print("|---|---|---|---|---|---|---|---|---|")
    failed = False
    with tempfile.TemporaryDirectory(prefix="valdemo-throughput.") as tmp:
        for row, picture, pcre, ere, gen in CASES:
            path = os.path.join(tmp, row + ".txt")
            r = random.Random(row)
            with open(path, "w", encoding="ascii", newline="\n") as f:
                f.write("".join(gen(r) + "\n" for _ in range(args.lines)))

            # The same lines accepted by each.
            _, out = run([args.valdemo, "check", "--", picture], path)
            complete = sum(1 for line in out.split(b"\n") if line.startswith(b"Complete\t"))
            counts = {"P": int(run([args.grep, "-cxP", pcre, path])[1])}
            if ere is not None:
                counts["E"] = int(run([args.grep, "-cxE", ere, path])[1])
            for kind, count in counts.items():
                if count != complete:
                    print("%s: grep -%s counts %d lines, the checker %d Complete" % (
                        row, kind, count, complete), file=sys.stderr)
                    failed = True

            commands = {
                "quiet": ([args.valdemo, "check", "--quiet", "--", picture], path),
                "check": ([args.valdemo, "check", "--", picture], path),
                "P": ([args.grep, "-cxP", pcre, path], None),
            }
            if ere is not None:
                commands["E"] = ([args.grep, "-cxE", ere, path], None)
            times = {k: [] for k in commands}
            for _ in range(args.runs):
                for k, (cmd, stdin) in commands.items():
                    sink = subprocess.DEVNULL if k == "check" else subprocess.PIPE
                    times[k].append(run(cmd, stdin, sink)[0])
            rate = {k: args.lines / statistics.median(v) for k, v in times.items()}

            def fmt(k):
                return "%.1f M/s" % (rate[k] / 1e6) if k in rate else "none"

            def ratio(k):
                return "%.2f" % (rate["quiet"] / rate[k]) if k in rate else "-"

            shown = picture.replace("|", "\\|")
            print("| %s | `%s` | %d | %s | %s | %s | %s | %s | %s |" % (
                row, shown, complete, fmt("quiet"), fmt("check"), fmt("P"), fmt("E"),
                ratio("P"), ratio("E")), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
