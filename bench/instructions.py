#!/usr/bin/env python3
"""Runs a benchmark under callgrind and prints the instructions of each of its sections.

    instructions.py BENCHMARK [ARGUMENTS...]

A benchmark names its measured sections "what|size" (bench/BenchTiming.h); under callgrind
it runs each once and dumps its instructions under that name. This prints one row per "what"
with the counts of its sizes in the order they ran and the last size's ratio to the first:
beside the processor times, a figure the machine's load and caches do not move.
"""
import glob
import os
import re
import subprocess
import sys
import tempfile


def dumps(folder):
    """(name, instructions) of every section's dump, in the order they were written."""
    found = []
    for path in glob.glob(os.path.join(folder, "callgrind.out.*")):
        match = re.search(r"\.(\d+)$", path)
        if not match:
            continue
        name, total = None, None
        with open(path, errors="replace") as lines:
            for line in lines:
                if line.startswith("desc: Trigger: Client Request: "):
                    name = line[len("desc: Trigger: Client Request: "):].strip()
                elif line.startswith("totals:") or line.startswith("summary:"):
                    total = int(line.split()[1])
        if name and "|" in name and total is not None:
            found.append((int(match.group(1)), name, total))
    return [(name, total) for _, name, total in sorted(found)]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=yes",
                              "--callgrind-out-file=" + os.path.join(folder, "callgrind.out")] + sys.argv[1:],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if run.returncode not in (0, 1):
            sys.exit("%s under callgrind: exit %d\n%s" % (sys.argv[1], run.returncode,
                                                         run.stderr.decode(errors="replace")[-2000:]))
        sections = dumps(folder)
    rows = {}
    order = []
    for name, total in sections:
        what, size = name.split("|", 1)
        if what not in rows:
            rows[what] = []
            order.append(what)
        rows[what].append((size, total))
    for what in order:
        sizes = rows[what]
        counts = "  ".join("%s %s" % (size, format(total, ",")) for size, total in sizes)
        ratio = "%.2f" % (sizes[-1][1] / sizes[0][1]) if len(sizes) > 1 and sizes[0][1] else "-"
        print("%-34s instructions %s  ratio %s" % (what, counts, ratio))


if __name__ == "__main__":
    main()
