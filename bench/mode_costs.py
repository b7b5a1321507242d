#!/usr/bin/env python3
"""The cost of the modes other than the KRU report as the machine grows.

    mode_costs.py PROGRAM MACHINE.json MACHINE-x10.json [RUNS]

PROGRAM is the emulated server's build of the tool (qvylmducli-emu); MACHINE-x10.json is the
machine ten times over (bench/scale_machine.py). Each mode runs RUNS times on both machines in
turn, one machine's run beside the other's, so that a change of the machine's load falls on
both sizes alike. Printed per mode, side by side: the medians of processor time (user and
system of the process) and wall time, the peak memory, the commands sent to the devices (from
the emulated server's command log, one more run), the processor time per device, and on the
first machine the tool's own cost per command: callgrind counts the run's instructions whole
and inside the tool's command path alone, less the emulated devices and files below it (each
call into them counted once, at the outermost).

The goal: ten times the devices in at most 11 times the processor time; OVER marks a miss and
the exit status is 1. Timing only: never a test.
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scale_machine import devices  # noqa: E402

GOAL = 11.0
RUNS = 5
# Any run past this is taken as hung.
TIMEOUT = 900
MODES = [
    ("-ssd -f", ["-ssd", "-f", "r.zip"]),
    ("-ssd -txt", ["-ssd", "-txt"]),
    ("-ctrlinfo", ["-ctrlinfo"]),
    ("-eventlog", ["-eventlog"]),
    ("listing", []),
    ("-logs -f", ["-logs", "-f", "l.zip"]),
]
# The tool's command path: a command handed to its transport, an operating-system scan. They
# never call one another, so callgrind can count inside them alone (--toggle-collect).
COMMAND_PATH = ["CommandTransportRoute::send*", "CommandCache::discover*"]
# What answers below it: the emulated devices and the emulated files.
EMULATED = re.compile(r"^Emu::(FaultingDeviceIo|DevOverlay)::\w+\(")


def environment(machine, folder, log=None):
    env = dict(os.environ, TZ="UTC", LC_ALL="C", QVYLM_EMU_MACHINE=machine, KVLXE_LOCK_FILES_DIR=folder + "/")
    env.pop("QVYLM_EMU_LOG", None)
    if log:
        env["QVYLM_EMU_LOG"] = log
    return env


def wait(child, arguments):
    """The child's exit status and its own resource use (not that of every child so far, as
    RUSAGE_CHILDREN would give the peak memory); a run past TIMEOUT is killed."""
    start = time.monotonic()
    while True:
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid:
            child.returncode = os.waitstatus_to_exitcode(status)
            return child.returncode, usage
        if time.monotonic() - start > TIMEOUT:
            child.kill()
            sys.exit("%s: no end after %d s" % (" ".join(arguments), TIMEOUT))
        time.sleep(0.01)


def run(program, machine, arguments, scratch, log=False, wrapper=()):
    """One run in a folder of its own: processor and wall seconds, peak memory, and the
    commands of the log when one is kept."""
    folder = tempfile.mkdtemp(dir=scratch)
    log_file = os.path.join(folder, "commands.jsonl") if log else None
    with open(os.path.join(folder, "stderr"), "w+") as errors:
        start = time.monotonic()
        child = subprocess.Popen(list(wrapper) + [program] + arguments, cwd=folder,
                                 env=environment(machine, folder, log_file), stdout=subprocess.DEVNULL, stderr=errors)
        status, usage = wait(child, arguments)
        wall = time.monotonic() - start
        errors.seek(0)
        if status != 0:
            sys.exit("%s %s on %s: exit %d\n%s" % (program, " ".join(arguments), machine, status, errors.read()[-2000:]))
    commands = 0
    if log_file and os.path.exists(log_file):
        with open(log_file) as lines:
            commands = sum(1 for line in lines if json.loads(line).get("op") == "ioctl")
    shutil.rmtree(folder)
    return {"cpu": usage.ru_utime + usage.ru_stime, "wall": wall, "memory": usage.ru_maxrss / 1024.0,
            "commands": commands}


def inclusive_costs(profile):
    out = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", profile],
                         capture_output=True, text=True).stdout
    costs = {}
    total = 0
    for line in out.splitlines():
        found = re.match(r"\s*([\d,]+)\s+\([^)]*\)\s+(.*)", line)
        if not found:
            continue
        value = int(found.group(1).replace(",", ""))
        name = re.sub(r"\s*\[[^\]]*\]$", "", found.group(2))
        if name == "PROGRAM TOTALS":
            total = value
            continue
        name = name.split(":", 1)[1] if name.startswith("???:") else name
        costs[name] = max(costs.get(name, 0), value)
    return total, costs


def outermost_costs(profile, pattern):
    """The instructions inside the functions that the pattern names, each call counted once at
    its outermost such function: the calls into them from any other function, as the profile
    records them. A sum of their inclusive costs would count a call twice whenever one of them
    calls another (an emulated device's read offered to its fault rules, say)."""
    names = {}
    positions = 1
    caller = None
    callee = None
    total = 0
    pending = False
    with open(profile) as lines:
        for line in lines:
            if pending:
                pending = False
                fields = line.split()
                if caller is not None and callee is not None and len(fields) > positions and \
                        pattern.match(callee) and not pattern.match(caller):
                    total += int(fields[positions])
                continue
            if line.startswith("positions:"):
                positions = len(line.split()) - 1
            elif line.startswith("fn=") or line.startswith("cfn="):
                key, _, rest = line.rstrip("\n").partition("=")
                found = re.match(r"(\(\d+\))\s*(.*)", rest)
                name = rest
                if found:
                    name = found.group(2) or names.get(found.group(1), "")
                    names.setdefault(found.group(1), name)
                if key == "fn":
                    caller = name
                else:
                    callee = name
            elif line.startswith("calls="):
                pending = True
    return total


def counted(program, machine, arguments, scratch, options):
    """Instructions of one run under callgrind: the total, and those of the emulated devices and
    files (outermost_costs)."""
    profile = os.path.join(tempfile.mkdtemp(dir=scratch), "callgrind.out")
    wrapper = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile] + options
    run(program, machine, arguments, scratch, wrapper=wrapper)
    total, _ = inclusive_costs(profile)
    emulated = outermost_costs(profile, EMULATED)
    shutil.rmtree(os.path.dirname(profile))
    return total, emulated


def tool_per_command(program, machine, arguments, scratch, commands):
    """The tool's instructions per command, and their share of the whole run's."""
    if not commands or not shutil.which("valgrind") or not shutil.which("callgrind_annotate"):
        return None
    whole, _ = counted(program, machine, arguments, scratch, [])
    path, emulated = counted(program, machine, arguments, scratch,
                             ["--collect-atstart=no"] + ["--toggle-collect=" + f for f in COMMAND_PATH])
    own = max(path - emulated, 0)
    return {"instructions": own / commands, "share": own / whole if whole else 0}


def measure(program, machines, arguments, runs, scratch):
    """Both machines' figures for one mode, their runs taken in turn."""
    samples = [[], []]
    for _ in range(runs):
        for size, machine in enumerate(machines):
            samples[size].append(run(program, machine, arguments, scratch))
    figures = []
    for size, machine in enumerate(machines):
        figures.append({
            "cpu": statistics.median(s["cpu"] for s in samples[size]),
            "wall": statistics.median(s["wall"] for s in samples[size]),
            "memory": max(s["memory"] for s in samples[size]),
            "commands": run(program, machine, arguments, scratch, log=True)["commands"],
        })
    figures[0]["tool"] = tool_per_command(program, machines[0], arguments, scratch, figures[0]["commands"])
    return figures


def ratio(small, big):
    return big / small if small > 0 else float("inf")


def print_mode(name, arguments, figures, sizes, names):
    small, big = figures
    cpu_ratio = ratio(small["cpu"], big["cpu"])
    missed = cpu_ratio > GOAL
    print()
    print("%-22s %14s %14s %8s   %s" % (name, names[0], names[1], "ratio", "goal"))
    print("%-22s %14s" % ("  sent", " ".join(["qvylmducli"] + arguments)))
    rows = [
        ("processor time", "%.3f s" % small["cpu"], "%.3f s" % big["cpu"], "%.2f" % cpu_ratio,
         "<= %.0f  %s" % (GOAL, "OVER" if missed else "ok")),
        ("wall time", "%.3f s" % small["wall"], "%.3f s" % big["wall"], "%.2f" % ratio(small["wall"], big["wall"]), ""),
        ("peak memory", "%.0f MB" % small["memory"], "%.0f MB" % big["memory"],
         "%.2f" % ratio(small["memory"], big["memory"]), ""),
        ("commands sent", str(small["commands"]), str(big["commands"]),
         "%.2f" % ratio(small["commands"], big["commands"]) if small["commands"] else "-", ""),
        ("processor per device", "%.0f us" % (small["cpu"] / sizes[0] * 1e6), "%.0f us" % (big["cpu"] / sizes[1] * 1e6),
         "%.2f" % ratio(small["cpu"] / sizes[0], big["cpu"] / sizes[1]), ""),
    ]
    tool = small.get("tool")
    if tool:
        rows.append(("tool per command", "%.1f us" % (tool["share"] * small["cpu"] / small["commands"] * 1e6), "-", "-", ""))
        rows.append(("  instructions", "%.0f" % tool["instructions"], "-", "-", ""))
    for row in rows:
        print("%-22s %14s %14s %8s   %s" % row)
    return not missed


def main():
    if len(sys.argv) not in (4, 5) or (len(sys.argv) == 5 and not sys.argv[4].isdigit()):
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    machines = [os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])]
    runs = int(sys.argv[4]) if len(sys.argv) == 5 else RUNS
    sizes = [sum(devices(json.load(open(machine))).values()) for machine in machines]
    names = [os.path.basename(machine)[:-5] for machine in machines]
    print("devices (controllers, drives, enclosures, logical drives): %s %d, %s %d; %d runs each, in turn"
          % (names[0], sizes[0], names[1], sizes[1], runs))
    met = True
    with tempfile.TemporaryDirectory() as scratch:
        for name, arguments in MODES:
            figures = measure(program, machines, arguments, runs, scratch)
            met = print_mode(name, arguments, figures, sizes, names) and met
    if not shutil.which("valgrind"):
        print("valgrind is not installed: no per-command figures.")
    sys.exit(0 if met else 1)


if __name__ == "__main__":
    main()
