#!/usr/bin/env bash
# The KRU report's cost as the machine grows: runs "-kru" over the emulated "large" server
# and over one ten times its size, and prints side by side the wall time, the peak memory,
# the commands sent to the devices, the program's processor time per command and the ratios.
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

python3 - "$machine" "$build/cli/qvylmducli-emu" "$scratch" <<'PY'
import json, os, resource, subprocess, sys, time

large_path, program, scratch = sys.argv[1:4]
FACTOR = 10

def renamed(value, ids, controller_id, suffix):
    """Ids and serials of one copy of a controller made its own."""
    if isinstance(value, dict):
        # The copies' logical drives are not mounted: block names are the host's, one each.
        return {key: (item + suffix if (key == "serial" or key.endswith(".serial")) and isinstance(item, str)
                      else renamed(item, ids, controller_id, suffix))
                for key, item in value.items() if key != "os"}
    if isinstance(value, list):
        return [renamed(item, ids, controller_id, suffix) for item in value]
    if isinstance(value, str):
        # Ids and id templates built on the controller's own ("c0d{i}") keep that shape.
        if value.startswith(controller_id) and value[len(controller_id):][:1] in "abcdefghijklmnopqrstuvwxyz{":
            return controller_id + suffix + value[len(controller_id):]
        if value in ids:
            return value + suffix
    return value

def ids_in(value, found):
    if isinstance(value, dict):
        for key, item in value.items():
            if key == "id" and isinstance(item, str):
                found.add(item)
            ids_in(item, found)
    elif isinstance(value, list):
        for item in value:
            ids_in(item, found)
    return found

def scaled(machine, factor):
    """The machine with its controllers repeated, each copy with its own ids, serials, PCI
    address and slot."""
    bigger = dict(machine, name=machine["name"] + "-x%d" % factor, controllers=[])
    originals = machine["controllers"]
    for copy in range(factor):
        for controller in originals:
            n = len(bigger["controllers"])
            made = renamed(controller, ids_in(controller, set()), controller["id"], "k%d" % copy) if copy else controller
            if "pci" in made:
                made["pci"]["addr"] = "0000:%02x:00.0" % (0x10 + n)
            made["slot"] = n + 1
            bigger["controllers"].append(made)
    return bigger

def measure(machine_file):
    folder = os.path.join(scratch, os.path.basename(machine_file) + ".run")
    os.makedirs(folder)
    log = os.path.join(folder, "commands.jsonl")
    env = dict(os.environ, TZ="UTC", LC_ALL="C", QVYLM_EMU_MACHINE=machine_file, QVYLM_EMU_LOG=log,
               KVLXE_LOCK_FILES_DIR=folder + "/")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    run = subprocess.run([program, "-kru", "-f", "r.zip"], cwd=folder, env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if run.returncode != 0:
        sys.exit("%s: exit %d\n%s" % (machine_file, run.returncode, run.stderr.decode(errors="replace")))
    commands = 0
    with open(log) as lines:
        for line in lines:
            if '"op":"ioctl"' in line:
                commands += 1
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return {"wall": wall, "memory": after.ru_maxrss / 1024.0, "commands": commands, "cpu": cpu}

large = json.load(open(large_path))
bigger_path = os.path.join(scratch, "%s-x%d.json" % (large["name"], FACTOR))
json.dump(scaled(large, FACTOR), open(bigger_path, "w"), indent=1)

small, big = measure(large_path), measure(bigger_path)

def per_command(m):
    return "%.1f us" % (m["cpu"] / m["commands"] * 1e6) if m["commands"] else "no command"

def ratio(a, b):
    return "%.2f" % (b / a) if a else "-"

names = (large["name"], large["name"] + " x%d" % FACTOR)
rows = [
    ("wall time", "%.2f s" % small["wall"], "%.2f s" % big["wall"], ratio(small["wall"], big["wall"])),
    ("peak memory", "%.0f MB" % small["memory"], "%.0f MB" % big["memory"], ratio(small["memory"], big["memory"])),
    ("commands sent", str(small["commands"]), str(big["commands"]), ratio(small["commands"], big["commands"])),
    ("CPU per command", per_command(small), per_command(big), "-"),
]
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
