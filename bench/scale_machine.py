#!/usr/bin/env python3
"""Writes a machine file whose controllers are those of another one repeated: each copy with
its own ids, serials, PCI address and slot, so that the copy holds that many times the
controllers, drives, enclosures and logical drives. Prints the devices of both machines by
kind and exits non-zero when the copy does not hold exactly that many times each.

    scale_machine.py MACHINE.json FACTOR OUT.json
"""
import json
import sys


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


def copies(entries):
    """How many elements a list of the machine holds once its templates are expanded."""
    return sum(entry.get("repeat", 1) if isinstance(entry, dict) else 1 for entry in entries)


def devices(machine):
    counts = {"controllers": len(machine["controllers"]), "drives": 0, "enclosures": 0, "logical drives": 0}
    for controller in machine["controllers"]:
        counts["drives"] += copies(controller.get("drives", []))
        counts["enclosures"] += copies(controller.get("enclosures", []))
        for array in controller.get("arrays", []):
            counts["logical drives"] += array.get("repeat", 1) * len(array.get("lds", []))
    return counts


def main():
    source, factor, target = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    machine = json.load(open(source))
    bigger = scaled(machine, factor)
    with open(target, "w") as out:
        json.dump(bigger, out, indent=1)
    small, large = devices(machine), devices(bigger)
    wrong = False
    for kind in small:
        exact = large[kind] == factor * small[kind]
        wrong = wrong or not exact
        print("%-16s %14d %14d%s" % ("  " + kind, small[kind], large[kind], "" if exact else "  NOT x%d" % factor))
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()
