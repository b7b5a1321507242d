#!/usr/bin/env bash
# The KRU report's cost as the machine grows: runs "-kru -f" over the emulated "large" server and
# over one ten times its size (bench/scale_machine.py, which checks that it holds ten times the
# controllers, drives, enclosures and logical drives), the two sizes' runs taken in turns in this
# one invocation, and prints each figure beside its goal: wall time, processor time (user +
# system) and peak memory (medians of five runs each), the commands sent to the devices (from
# the emulator's command log), the processor time per device, and the tool's own cost per
# command inside the run.
#
# The emulated server runs in the program's process, so a run's processor time mixes the tool,
# the server's start-up and its answers. The per-command figure is therefore the tool's share:
# two more runs of "large" under callgrind count the run's instructions, whole and inside the
# tool's command path alone (from handing a command to its transport, or starting an
# operating-system scan, to having the answer back). The path's instructions less those of the
# emulated devices and files below it (each call into them counted once, at the outermost: one
# emulated function calling another is not taken off twice), divided by the commands, are the
# tool's instructions per command; their share of the whole run's, applied to its processor
# time, its microseconds.
# Callgrind counts only the first machine: the larger one takes it beyond twenty minutes, and
# its times already show whether the cost per device stays the same.
#
# The floor: the archive's own members deflated by zlib at the archive's level, with their
# CRC-32, timed in this process (median of five). The tool's own work is its processor time less
# the share that the whole callgrind run spends in deflate and the checksums.
#
# Goals: "large" in at most 1.0 s of processor time and 100 MB; ten times the devices in at most
# 11 times the processor time and 10 times the peak memory; the tool's own work at most 4 times
# the floor. A missed goal is marked OVER and the script exits non-zero. Timing only: never in CI.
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

python3 - "$machine" "$bigger" "$build/cli/qvylmducli-emu" "$scratch" "$root/bench" <<'PY'
import json, os, re, shutil, statistics, subprocess, sys, time, zipfile, zlib

small_path, big_path, program, scratch, bench = sys.argv[1:6]
sys.path.insert(0, bench)
from scale_machine import devices
# The command path, what answers below it, the run environment and callgrind's inclusive costs
# are the other modes' benchmark's.
from mode_costs import COMMAND_PATH, EMULATED, environment, inclusive_costs, outermost_costs

RUNS = 5
GOALS = {"cpu": 1.0, "memory": 100.0, "cpu ratio": 11.0, "memory ratio": 10.0, "own work": 4.0}
# The archive's compression and checksums, which no rendering can spare: they call no one else.
FLOOR = ["deflate", "crc32_z", "adler32_z"]

# The command log (with every reply in hex) is the emulated server's, not the tool's: timed runs go
# without it, and one more run counts the commands.
def count_commands(log):
    with open(log) as lines:
        return sum(1 for line in lines if json.loads(line).get("op") == "ioctl")

def run_once(machine_file, tag, logged=False, keep=None):
    folder = os.path.join(scratch, "%s.%s.run" % (os.path.basename(machine_file), tag))
    os.makedirs(folder)
    log = os.path.join(folder, "commands.jsonl") if logged else None
    errors = os.path.join(folder, "stderr.txt")
    start = time.monotonic()
    with open(errors, "wb") as err:
        run = subprocess.Popen([program, "-kru", "-f", "r.zip"], cwd=folder, env=environment(machine_file, folder, log),
                               stdout=subprocess.DEVNULL, stderr=err)
        # This run's own usage: the children's total would carry one size's peak into the other's.
        _, status, usage = os.wait4(run.pid, 0)
        run.returncode = os.waitstatus_to_exitcode(status)
    wall = time.monotonic() - start
    if run.returncode != 0:
        sys.exit("%s: exit %d\n%s" % (machine_file, run.returncode, open(errors, errors="replace").read()))
    commands = count_commands(log) if logged else 0
    cpu = usage.ru_utime + usage.ru_stime
    if keep:
        shutil.copy(os.path.join(folder, "r.zip"), keep)
    shutil.rmtree(folder)
    return {"wall": wall, "memory": usage.ru_maxrss / 1024.0, "commands": commands, "cpu": cpu}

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
    emulated = outermost_costs(profile, EMULATED)
    shutil.rmtree(folder)
    return commands, total, costs, emulated

# The tool's instructions per command and their share of the run's instructions (one run counted
# whole, one inside the command path only), and the whole run's share outside the floor.
def tool_share(machine_file):
    if not shutil.which("valgrind") or not shutil.which("callgrind_annotate"):
        return None
    _, whole, whole_costs, _ = callgrind(machine_file, "whole", [], False)
    toggles = ["--collect-atstart=no"] + ["--toggle-collect=" + f for f in COMMAND_PATH]
    commands, path, _, emulated = callgrind(machine_file, "path", toggles, True)
    own = max(path - emulated, 0)
    floor = sum(whole_costs.get(name, 0) for name in FLOOR)
    return {"instructions": own / commands if commands else 0, "share": own / whole if whole else 0,
            "whole": whole, "outside floor": 1 - floor / whole if whole else 0}

# zlib alone on the archive's members: raw deflate at the default level (the archive's) with the
# CRC-32 a zip member carries, fed in the pieces the tool hands on.
def floor_seconds(archive):
    with zipfile.ZipFile(archive) as held:
        members = [held.read(name) for name in held.namelist()]
    times = []
    for _ in range(RUNS):
        start = time.process_time()
        for data in members:
            compressor = zlib.compressobj(zlib.Z_DEFAULT_COMPRESSION, zlib.DEFLATED, -15, 8)
            crc = 0
            for at in range(0, len(data), 1 << 16):
                piece = data[at:at + (1 << 16)]
                compressor.compress(piece)
                crc = zlib.crc32(piece, crc)
            compressor.flush()
        times.append(time.process_time() - start)
    return statistics.median(times)

def median_run(runs):
    return {key: statistics.median(run[key] for run in runs) for key in ("wall", "cpu", "memory")}

# The two sizes' runs in turns, so that a change of load reaches both alike.
archive = os.path.join(scratch, "large.zip")
small_runs, big_runs = [], []
for n in range(RUNS):
    small_runs.append(run_once(small_path, "small%d" % n, keep=archive if n == 0 else None))
    big_runs.append(run_once(big_path, "big%d" % n))
small, big = median_run(small_runs), median_run(big_runs)
small["commands"] = run_once(small_path, "small-log", True)["commands"]
big["commands"] = run_once(big_path, "big-log", True)["commands"]
small["devices"] = sum(devices(json.load(open(small_path))).values())
big["devices"] = sum(devices(json.load(open(big_path))).values())
small["tool"] = tool_share(small_path)
floor = floor_seconds(archive)

def ratio(a, b):
    return b / a if a > 0 else 0

name = os.path.basename(small_path)[:-5]
rows = []
missed = []
# One line a figure: the two sizes, their ratio, and the goal it is held to.
def row(label, a, b, ratio_text="", goal="", over=False):
    rows.append((label, a, b, ratio_text, goal, "OVER" if over else ""))
    if over:
        missed.append(label)

cpu_ratio = ratio(small["cpu"], big["cpu"])
memory_ratio = ratio(small["memory"], big["memory"])
row("wall time", "%.2f s" % small["wall"], "%.2f s" % big["wall"], "%.2f" % ratio(small["wall"], big["wall"]))
row("processor time", "%.2f s" % small["cpu"], "%.2f s" % big["cpu"], "%.2f" % cpu_ratio,
    "%.1f s, x%g" % (GOALS["cpu"], GOALS["cpu ratio"]), small["cpu"] > GOALS["cpu"] or cpu_ratio > GOALS["cpu ratio"])
row("peak memory", "%.0f MB" % small["memory"], "%.0f MB" % big["memory"], "%.2f" % memory_ratio,
    "%.0f MB, x%g" % (GOALS["memory"], GOALS["memory ratio"]),
    small["memory"] > GOALS["memory"] or memory_ratio > GOALS["memory ratio"])
row("devices", str(small["devices"]), str(big["devices"]), "%.2f" % ratio(small["devices"], big["devices"]))
row("commands sent", str(small["commands"]), str(big["commands"]), "%.2f" % ratio(small["commands"], big["commands"]))
row("per device", "%.2f ms" % (small["cpu"] / small["devices"] * 1e3), "%.2f ms" % (big["cpu"] / big["devices"] * 1e3),
    "%.2f" % ratio(small["cpu"] / small["devices"], big["cpu"] / big["devices"]))
tool = small["tool"]
if tool is not None and small["commands"]:
    row("tool per command", "%.1f us" % (tool["share"] * small["cpu"] / small["commands"] * 1e6), "-")
    row("  instructions", "%.0f" % tool["instructions"], "-")
    own = tool["outside floor"] * small["cpu"]
    row("zlib floor", "%.2f s" % floor, "-")
    row("own work", "%.2f s" % own, "-", "x%.1f" % ratio(floor, own), "x%g floor" % GOALS["own work"],
        own > GOALS["own work"] * floor)
    row("  instructions", "%.2f G" % (tool["whole"] * tool["outside floor"] / 1e9), "-")
else:
    row("zlib floor", "%.2f s" % floor, "-")
print()
print("%-18s %12s %12s %8s %16s" % ("-kru -f", name, name + " x10", "ratio", "goal"))
for line in rows:
    print(("%-18s %12s %12s %8s %16s %s" % line).rstrip())
if tool is None:
    print("valgrind is not installed: no per-command figures and no own-work figure.")
if not small["commands"]:
    print("No command was sent: until discovery finds the controllers the figures say little.")
for miss in missed:
    print("OVER: " + miss)
sys.exit(1 if missed else 0)
PY
