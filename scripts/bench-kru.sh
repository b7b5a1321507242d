#!/usr/bin/env bash
# The KRU report's cost as the machine grows: runs "-kru" over the emulated "large" server and
# over one ten times its size (bench/scale_machine.py, which checks that it holds ten times the
# controllers, drives, enclosures and logical drives), both in this one invocation, and prints
# the pair side by side with their ratios: wall time, processor time and peak memory (best of
# three runs), the commands sent to the devices (from the emulator's command log), and the
# tool's own cost per command inside the run.
#
# The emulated server runs in the program's process, so a run's processor time mixes the tool,
# the server's start-up and its answers. The per-command figure is therefore the tool's share:
# two more runs of each size under callgrind count the run's instructions, whole and inside the
# tool's command path alone (from handing a command to its transport, or starting an
# operating-system scan, to having the answer back). The path's instructions less those of the
# emulated devices and files below it, divided by the commands, are the tool's instructions per
# command; their share of the whole run's, applied to its processor time, its microseconds.
# Callgrind counts only the first machine: the larger one takes it beyond twenty minutes, and
# its times already show whether the cost per device stays the same.
#
# Budgets: "large" in at most 2 s and 200 MB, at most 50 us of the tool's processor time per
# command; ten times the devices in at most 12 times the processor time and 10 times the peak
# memory. Exits non-zero when a budget is missed. Timing only: never in CI.
# An argument names another machine to start from (a bundled one or a machine file).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
machine="${1:-large}"
case "$machine" in
  */*|*.json) ;;
  *) machine="$root/tests/machines/$machine.json" ;;
esac
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
build="$root/build/bench-kru"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j 3 --target qvylmducli-emu >/dev/null
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

bigger="$scratch/$(basename "$machine" .json)-x10.json"
echo "machine devices      $(basename "$machine" .json)            x10"
python3 "$root/bench/scale_machine.py" "$machine" 10 "$bigger"

python3 - "$machine" "$bigger" "$build/cli/qvylmducli-emu" "$scratch" <<'PY'
import json, os, re, resource, shutil, subprocess, sys, time

small_path, big_path, program, scratch = sys.argv[1:5]
RUNS = 3
# The tool's command path: a command handed to its transport, an operating-system scan. They
# never call one another, so callgrind can count inside them alone (--toggle-collect).
COMMAND_PATH = ["CommandTransportRoute::send*", "CommandCache::discover*"]
# What answers below it: the emulated devices and the emulated files.
EMULATED = re.compile(r"^Emu::(FaultingDeviceIo|DevOverlay)::\w+\(")

# The command log (with every reply in hex) is the emulated server's, not the tool's: timed runs go
# without it, and one more run counts the commands.
def environment(machine_file, folder, log):
    env = dict(os.environ, TZ="UTC", LC_ALL="C", QVYLM_EMU_MACHINE=machine_file, KVLXE_LOCK_FILES_DIR=folder + "/")
    env.pop("QVYLM_EMU_LOG", None)
    if log:
        env["QVYLM_EMU_LOG"] = log
    return env

def count_commands(log):
    with open(log) as lines:
        return sum(1 for line in lines if json.loads(line).get("op") == "ioctl")

def run_once(machine_file, tag, logged=False):
    folder = os.path.join(scratch, "%s.%s.run" % (os.path.basename(machine_file), tag))
    os.makedirs(folder)
    log = os.path.join(folder, "commands.jsonl") if logged else None
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    run = subprocess.run([program, "-kru", "-f", "r.zip"], cwd=folder, env=environment(machine_file, folder, log),
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if run.returncode != 0:
        sys.exit("%s: exit %d\n%s" % (machine_file, run.returncode, run.stderr.decode(errors="replace")))
    commands = count_commands(log) if logged else 0
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    shutil.rmtree(folder)
    return {"wall": wall, "memory": after.ru_maxrss / 1024.0, "commands": commands, "cpu": cpu}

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

def callgrind(machine_file, tag, options, logged):
    folder = os.path.join(scratch, "%s.%s" % (os.path.basename(machine_file), tag))
    os.makedirs(folder)
    log = os.path.join(folder, "commands.jsonl") if logged else None
    profile = os.path.join(folder, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + profile] + options +
                   [program, "-kru", "-f", "r.zip"], cwd=folder, env=environment(machine_file, folder, log),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    commands = count_commands(log) if logged else 0
    total, costs = inclusive_costs(profile)
    shutil.rmtree(folder)
    return commands, total, costs

# The tool's instructions per command, and their share of the run's instructions: one run
# counted whole, one counted inside the command path only.
def tool_share(machine_file):
    if not shutil.which("valgrind") or not shutil.which("callgrind_annotate"):
        return None
    _, whole, _ = callgrind(machine_file, "whole", [], False)
    toggles = ["--collect-atstart=no"] + ["--toggle-collect=" + f for f in COMMAND_PATH]
    commands, path, costs = callgrind(machine_file, "path", toggles, True)
    emulated = sum(cost for name, cost in costs.items() if EMULATED.match(name))
    own = max(path - emulated, 0)
    return {"instructions": own / commands if commands else 0, "share": own / whole if whole else 0}

def measure(machine_file, tag, counted):
    runs = [run_once(machine_file, "%s%d" % (tag, n)) for n in range(RUNS)]
    best = min(runs, key=lambda m: m["wall"])
    best["memory"] = max(m["memory"] for m in runs)
    best["cpu"] = min(m["cpu"] for m in runs)
    best["commands"] = run_once(machine_file, tag + "-log", True)["commands"]
    best["tool"] = tool_share(machine_file) if counted else None
    return best

small = measure(small_path, "small", True)
big = measure(big_path, "big", False)

def ratio(a, b):
    return "%.2f" % (b / a) if a > 0 else "-"

def per_command(m):
    tool = m["tool"]
    if tool is None or not m["commands"]:
        return "-", "-"
    return ("%.0f" % tool["instructions"], "%.1f us" % (tool["share"] * m["cpu"] / m["commands"] * 1e6))

name = os.path.basename(small_path)[:-5]
names = (name, name + " x10")
small_instructions, small_micro = per_command(small)
big_instructions, big_micro = per_command(big)
rows = [
    ("wall time", "%.2f s" % small["wall"], "%.2f s" % big["wall"], ratio(small["wall"], big["wall"])),
    ("processor time", "%.2f s" % small["cpu"], "%.2f s" % big["cpu"], ratio(small["cpu"], big["cpu"])),
    ("peak memory", "%.0f MB" % small["memory"], "%.0f MB" % big["memory"], ratio(small["memory"], big["memory"])),
    ("commands sent", str(small["commands"]), str(big["commands"]), ratio(small["commands"], big["commands"])),
    ("tool per command", small_micro, big_micro, "-"),
    ("  instructions", small_instructions, big_instructions, "-"),
]
print()
print("%-18s %14s %14s %8s" % ("-kru", names[0], names[1], "ratio"))
for row in rows:
    print("%-18s %14s %14s %8s" % row)
if small["tool"] is None:
    print("valgrind is not installed: no per-command figures.")

missed = []
if small["wall"] > 2.0:
    missed.append(names[0] + " took more than 2 s")
if small["memory"] > 200:
    missed.append(names[0] + " needed more than 200 MB")
if small["tool"] is not None and small["commands"] and small["tool"]["share"] * small["cpu"] / small["commands"] > 50e-6:
    missed.append(names[0] + " spent more than 50 us of the tool's processor time per command")
if big["cpu"] > 12 * small["cpu"]:
    missed.append("ten times the devices took more than 12 times the processor time")
if big["memory"] > 10 * small["memory"]:
    missed.append("ten times the devices needed more than 10 times the peak memory")
if not small["commands"]:
    print("No command was sent: until discovery finds the controllers the figures say little.")
for miss in missed:
    print("Over budget: " + miss)
sys.exit(1 if missed else 0)
PY
