#!/usr/bin/env python3
"""Checks that the folders follow the layers of docs/architecture.md.

- No two top-level folders include from each other, directly or around a longer loop.
- Every include that crosses from one library target's folder into another's names a target
  that the including target declares (qv_add_library DEPENDS, target_link_libraries), directly.
- Every program folder with a target has its level in the table of docs/architecture.md, and
  each target it declares lies on a lower level.
- Every source file sits in a folder whose CMakeLists.txt builds it, so a file left behind in
  a folder that was split does not silently drop out of the build.
- No files include each other, directly or around a longer loop: a header and its source (the
  same path less the ending) count as one unit, and a unit includes another when either of its
  files does.

Run from anywhere: python3 scripts/check-layers.py [project root]. Prints each fault and exits
1, or prints nothing and exits 0.
"""

import os
import re
import sys

# The library folders; tests/ and bench/ may include anything they link.
TOP_FOLDERS = ["common", "core", "identity", "sysmod", "structures", "commands", "schema",
               "operations", "report", "cli", "emulator"]
# Test-only folders: checked for includes and cycles, but not part of the table of levels.
UNLEVELLED = ["emulator"]
LEVEL_ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*`([^`]+?)/?`\s*\|", re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".cpp", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
CALL = re.compile(r"\b(qv_add_library|add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)")
KEYWORDS = {"DEPENDS", "PUBLIC", "PRIVATE", "INTERFACE", "STATIC", "SHARED"}


def strip_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def read_targets(root):
    """Folder -> its first target, and target -> declared dependencies."""
    folder_target, depends = {}, {}
    for top in TOP_FOLDERS:
        for directory, _, files in os.walk(os.path.join(root, top)):
            if "CMakeLists.txt" not in files:
                continue
            folder = os.path.relpath(directory, root)
            with open(os.path.join(directory, "CMakeLists.txt")) as cmake:
                text = strip_comments(cmake.read())
            for command, arguments in CALL.findall(text):
                words = arguments.split()
                if not words:
                    continue
                name = words[0]
                if command == "target_link_libraries":
                    depends.setdefault(name, set()).update(w for w in words[1:] if w not in KEYWORDS)
                    continue
                folder_target.setdefault(folder, name)
                declared = depends.setdefault(name, set())
                if command == "qv_add_library" and "DEPENDS" in words:
                    declared.update(w for w in words[words.index("DEPENDS") + 1:] if w not in KEYWORDS)
    return folder_target, depends


def owner(path, folder_target):
    """The folder of the target that builds (or, for a header, holds) the file."""
    folder = os.path.dirname(path)
    while folder and folder not in folder_target:
        folder = os.path.dirname(folder)
    return folder or None


def sources(root):
    for top in TOP_FOLDERS:
        for directory, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(directory, name), root)


def cycles(edges):
    """The strongly connected groups of more than one node (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for other in sorted(edges.get(node, ())):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on_stack:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return groups


def read_levels(root):
    with open(os.path.join(root, "docs", "architecture.md")) as document:
        return {folder: int(level) for level, folder in LEVEL_ROW.findall(document.read())}


def level_faults(root, folder_target, depends):
    levels = read_levels(root)
    target_folder = {target: folder for folder, target in folder_target.items()}
    faults = []
    for folder, target in sorted(folder_target.items()):
        if folder.split("/")[0] in UNLEVELLED:
            continue
        if folder not in levels:
            faults.append(f"{folder}/: no level in docs/architecture.md (add its row to the table)")
            continue
        for needed in sorted(depends.get(target, ())):
            below = target_folder.get(needed)
            if below in levels and levels[below] >= levels[folder]:
                faults.append(f"{folder}/ (level {levels[folder]}) declares {needed} of {below}/ "
                              f"(level {levels[below]}), which is not below it")
    return faults


def check(root):
    folder_target, depends = read_targets(root)
    faults = level_faults(root, folder_target, depends)
    top_edges, examples = {}, {}
    unit_edges, unit_examples = {}, {}
    for path in sources(root):
        if path.endswith((".cpp", ".c")) and not os.path.exists(
                os.path.join(root, os.path.dirname(path), "CMakeLists.txt")):
            faults.append(f"{path}: no CMakeLists.txt in its folder builds it")
        with open(os.path.join(root, path), errors="replace") as source:
            includes = INCLUDE.findall(source.read())
        here = owner(path, folder_target)
        for included in includes:
            if not os.path.isfile(os.path.join(root, included)):
                continue  # a header beside the file, or a system one
            unit_here, unit_there = unit(path), unit(included)
            if unit_here != unit_there:
                unit_edges.setdefault(unit_here, set()).add(unit_there)
                unit_examples.setdefault((unit_here, unit_there), f"{path} -> {included}")
            there = owner(included, folder_target)
            if here is None or there is None or here == there:
                continue
            top_here, top_there = here.split("/")[0], there.split("/")[0]
            if top_here != top_there:
                top_edges.setdefault(top_here, set()).add(top_there)
                examples.setdefault((top_here, top_there), f"{path} -> {included}")
            wanted = folder_target[there]
            if wanted not in depends.get(folder_target[here], set()):
                faults.append(f"{path}: includes {included} of {wanted}, which {folder_target[here]} "
                              f"({here}/CMakeLists.txt) does not declare")
    for group in cycles(top_edges):
        links = [examples[(a, b)] for a in group for b in group if (a, b) in examples]
        faults.append("folders that include each other: " + ", ".join(group) + "\n    " +
                      "\n    ".join(links))
    for group in cycles(unit_edges):
        links = [unit_examples[(a, b)] for a in group for b in group if (a, b) in unit_examples]
        faults.append("files that include each other: " + ", ".join(group) + "\n    " +
                      "\n    ".join(links))
    return faults


def unit(path):
    """A header and its source are one unit: the path less its ending."""
    return os.path.splitext(path)[0]


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
