#!/usr/bin/env python3
"""The layers check finds files that include each other, a header and its source being one.

Builds small trees in a temporary folder and runs scripts/check-layers.py on each: a circle
of two units, one around three, and a tree without one. Exits 1 with what went wrong.
"""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")
LEVELS = "| Level | Folder | Target | Holds |\n|---|---|---|---|\n| 1 | `common/` | `qv_common` | all |\n"


def run(files):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "docs", "architecture.md"), "w") as doc:
            doc.write(LEVELS)
        os.makedirs(os.path.join(root, "common"))
        with open(os.path.join(root, "common", "CMakeLists.txt"), "w") as cmake:
            cmake.write("qv_add_library(qv_common)\n")
        for name, includes in files.items():
            with open(os.path.join(root, "common", name), "w") as source:
                source.write("".join(f'#include "common/{other}"\n' for other in includes))
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


CASES = [
    ("a source includes the header that includes its own",
     {"A.h": [], "A.cpp": ["A.h", "B.h"], "B.h": ["A.h"], "B.cpp": ["B.h"]},
     1, "files that include each other: common/A, common/B"),
    ("three units around a loop",
     {"A.h": ["B.h"], "B.h": [], "B.cpp": ["C.h"], "C.h": [], "C.cpp": ["A.h"]},
     1, "files that include each other: common/A, common/B, common/C"),
    ("includes that all go one way",
     {"A.h": [], "A.cpp": ["A.h", "B.h"], "B.h": ["C.h"], "B.cpp": ["B.h"], "C.h": []},
     0, ""),
]


def main():
    failures = []
    for name, files, code, first in CASES:
        returncode, output = run(files)
        if returncode != code or output.splitlines()[:1] != ([first] if first else []):
            failures.append(f"{name}: exit {returncode}, printed:\n{output}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
