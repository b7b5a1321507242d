#!/usr/bin/env bash
# The KRU report's cost as the machine grows: runs "-kru" over the emulated "large" server
# and over one ten times its size (bench/scale_machine.py, which checks that it holds ten times
# the controllers, drives, enclosures and logical drives), and prints side by side the wall
# time, the peak memory, the commands sent to the devices (from the emulator's command log),
# the processor time per command and the ratios; each figure is the best of three runs.
# The emulated server runs in the program's process: a run that only starts the server and
# prints the usage ("-h") gives the server's own start-up and tear-down; the rest is the report.
# Budgets: "large" in at most 2 s and 200 MB; ten times the devices in at most 12 times the
# time. Exits non-zero when a budget is missed. Timing only: never in CI.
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
import json, os, resource, subprocess, sys, time

small_path, big_path, program, scratch = sys.argv[1:5]
RUNS = 3

def run_once(machine_file, arguments, tag):
    folder = os.path.join(scratch, "%s.%s.run" % (os.path.basename(machine_file), tag))
    os.makedirs(folder)
    log = os.path.join(folder, "commands.jsonl")
    env = dict(os.environ, TZ="UTC", LC_ALL="C", QVYLM_EMU_MACHINE=machine_file, QVYLM_EMU_LOG=log,
               KVLXE_LOCK_FILES_DIR=folder + "/")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    run = subprocess.run([program] + arguments, cwd=folder, env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    # The usage ends with 1; a machine that does not load with 97.
    if run.returncode not in ((1,) if arguments == ["-h"] else (0,)):
        sys.exit("%s: exit %d\n%s" % (machine_file, run.returncode, run.stderr.decode(errors="replace")))
    commands = 0
    with open(log) as lines:
        for line in lines:
            if json.loads(line).get("op") == "ioctl":
                commands += 1
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return {"wall": wall, "memory": after.ru_maxrss / 1024.0, "commands": commands, "cpu": cpu}

def measure(machine_file, arguments, tag):
    runs = [run_once(machine_file, arguments, "%s%d" % (tag, n)) for n in range(RUNS)]
    best = min(runs, key=lambda m: m["wall"])
    # The children's peak is the largest any of them reached so far.
    best["memory"] = max(m["memory"] for m in runs)
    best["cpu"] = min(m["cpu"] for m in runs)
    return best

small = measure(small_path, ["-kru", "-f", "r.zip"], "kru")
big = measure(big_path, ["-kru", "-f", "r.zip"], "kru")
small_server = measure(small_path, ["-h"], "server")
big_server = measure(big_path, ["-h"], "server")

def per_command(m):
    return "%.1f us" % (m["cpu"] / m["commands"] * 1e6) if m["commands"] else "no command"

def ratio(a, b):
    return "%.2f" % (b / a) if a > 0 else "-"

name = os.path.basename(small_path)[:-5]
names = (name, name + " x10")
report_small = max(small["wall"] - small_server["wall"], 0.0)
report_big = max(big["wall"] - big_server["wall"], 0.0)
rows = [
    ("wall time", "%.2f s" % small["wall"], "%.2f s" % big["wall"], ratio(small["wall"], big["wall"])),
    ("  server alone", "%.2f s" % small_server["wall"], "%.2f s" % big_server["wall"],
     ratio(small_server["wall"], big_server["wall"])),
    ("  the rest", "%.2f s" % report_small, "%.2f s" % report_big, ratio(report_small, report_big)),
    ("processor time", "%.2f s" % small["cpu"], "%.2f s" % big["cpu"], ratio(small["cpu"], big["cpu"])),
    ("peak memory", "%.0f MB" % small["memory"], "%.0f MB" % big["memory"], ratio(small["memory"], big["memory"])),
    ("commands sent", str(small["commands"]), str(big["commands"]), ratio(small["commands"], big["commands"])),
    ("CPU per command", per_command(small), per_command(big), "-"),
]
print()
print("%-16s %14s %14s %8s" % ("-kru", names[0], names[1], "ratio"))
for row in rows:
    print("%-16s %14s %14s %8s" % row)

missed = []
if small["wall"] > 2.0:
    missed.append(names[0] + " took more than 2 s")
if small["memory"] > 200:
    missed.append(names[0] + " needed more than 200 MB")
if big["wall"] > 12 * small["wall"]:
    missed.append("ten times the devices took more than 12 times the time")
if not small["commands"]:
    print("No command was sent: until discovery finds the controllers the figures say little.")
for miss in missed:
    print("Over budget: " + miss)
sys.exit(1 if missed else 0)
PY
