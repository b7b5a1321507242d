/*
 * Holds the JSON machine descriptions that the device-model tests load, each returned as one
 * string. The counts the tests assert, such as six drives and one enclosure processor on
 * oneController, come from this text, so a change here must be matched in those expectations.
 */
#pragma once

#include <string>

// Machines the device-model tests run on: a small server with one controller (an enclosure with
// a SEP, SAS and SATA drives, a RAID 5 logical drive mounted on the host, a spare), and one with
// the other kinds of adapter (a legacy-layout controller, an aacraid controller, a CSMI adapter
// with expanders, an NVMe device, a plain SATA disk, an external array controller).
namespace TestMachines {

// `limits` is spliced after the ports entry with no comma after it, so non-empty text must end
// with a comma; `extra` follows the arrays entry with none before it, so it must start with one.
inline std::string oneController(const std::string& extra = "", const std::string& limits = "")
{
    // The SATA SSD d4 carries the model and serial that sg_vpd must print, and the repeated drives
    // give serials starting at QVD0000, the one the oracle test expects. The array holds one RAID
    // 5 logical drive over d0 to d2 with d5 as spare, and its os block sdb is the /dev/sdb the
    // discovery test expects.
    return R"({"name": "unit-one", "start": "2024-05-01T10:00:00Z",
      "controllers": [{"id": "c0", "driver": "qvra", "pci": {"addr": "0000:05:00.0", "model": "KESTRIN_2"},
        "slot": 1, "serial": "QVC0001", "firmware": "1.50", "cache": {"mb": 2048, "battery": "ok"},
        "ports": ["1I", "2I"], )" + limits + R"(
        "licenceKeys": [{"key": "QVKEY-00001-ABCDE", "status": "ok", "tleHex": "01 00 04 00 01"},
                        {"key": "QVKEY-00002-FGHIJ", "status": "expired"}],
        "logs": {"crashDump": "gen:40000", "baseCodeLog": "gen:100"},
        "console": {"replies": {"show version": ["Firmware 1.50", "Build 0001"]}, "notices": ["Controller ready"]},
        "ris": {"events": [{"class": 5, "subclass": 0, "detail": 0, "time": "2024-04-30T08:00:05Z"},
                           {"class": 1, "subclass": 0, "detail": 1}]},
        "enclosures": [{"id": "e0", "bus": 0, "box": 1, "bays": 8, "psu": ["ok", "failed"], "fans": ["ok"],
                        "temperaturesC": [30], "serial": "QVE0001", "sep": {"id": "s0", "serial": "QVS0001"}}],
        "drives": [{"repeat": 4, "vary": {"id": "d{i}", "bay": "{i+1}", "serial": "QVD{i:x4}"}, "box": 1,
                    "if": "SAS", "media": "HDD", "blocks": 1953525168},
                   {"id": "d4", "box": 1, "bay": 5, "if": "SATA", "media": "SSD", "serial": "QVS0005",
                    "model": "QVSSD-480", "blocks": 937703088, "wearPct": 3},
                   {"id": "d5", "box": 1, "bay": 6, "serial": "QVD0006", "blocks": 1953525168}],
        "arrays": [{"drives": ["d0", "d1", "d2"], "spares": ["d5"],
                    "lds": [{"n": 0, "raid": "5", "label": "data",
                             "os": {"block": "sdb", "partitions": [{"n": 1, "size": 1000000, "mount": "/data"}]}}]}]
        )" + extra + R"(}]})";
}

// Every controller here has one logical drive: c0 uses the tciss driver and old layout that the
// discovery test treats as legacy, and the host sees c1's logical drive as sdc.
inline std::string otherAdapters()
{
    // The mpt2sas adapter has a csmi entry and reaches d10, d11, the tape and the SEP through
    // expander x0, d13 through x1 behind it, and d12 on a direct phy. The plain disk d20, with os
    // block sdd, and the single NVMe namespace give the one-volume results the discovery test
    // classifies.
    return R"({"name": "unit-other", "start": "2024-05-01T10:00:00Z",
      "controllers": [
        {"id": "c0", "driver": "tciss", "layout": "old", "pci": {"addr": "0000:06:00.0", "model": "KESTRIN_2"},
         "slot": 2, "serial": "QVC0002", "ports": ["1I"],
         "enclosures": [{"id": "e0", "bus": 0, "box": 1, "bays": 4}],
         "drives": [{"id": "d0", "box": 1, "bay": 1, "serial": "QVL0001", "blocks": 585937500},
                    {"id": "d1", "box": 1, "bay": 2, "serial": "QVL0002", "blocks": 585937500}],
         "tapes": [{"id": "t0", "serial": "QVT0001", "box": 1, "bay": 3}],
         "arrays": [{"drives": ["d0", "d1"], "lds": [{"n": 0, "raid": "1"}]}],
         "external": [{"id": "r0", "serial": "QVX0001", "volumes": [{"n": 1, "blocks": 2000000}]}]},
        {"id": "c1", "driver": "aacraid", "pci": {"addr": "0000:07:00.0", "model": "KESTRIN_2"},
         "slot": 3, "serial": "QVC0003", "ports": ["1I"],
         "enclosures": [{"id": "e1", "bus": 0, "box": 1, "bays": 4}],
         "drives": [{"id": "d2", "box": 1, "bay": 1, "serial": "QVA0001", "blocks": 585937500}],
         "arrays": [{"drives": ["d2"], "lds": [{"n": 0, "raid": "0", "os": {"block": "sdc"}}]}]}],
      "hbas": [{"id": "h0", "driver": "mpt2sas", "pci": {"addr": "0000:08:00.0", "vendor": "0xfa56", "device": "0x0072", "class": "0x010700"},
                "csmi": {"index": 0}, "serial": "QVH0001",
                "phys": [{"phy": 0, "to": "x0", "port": 0}, {"phy": 1, "to": "x0", "port": 0}, {"phy": 2, "to": "d12"}],
                "expanders": [{"id": "x0", "links": ["d10", "d11", "t1", "s1", "x1"]},
                              {"id": "x1", "links": ["x0", "d13"]}],
                "drives": [{"id": "d10", "serial": "QVH0010", "blocks": 1000000},
                           {"id": "d11", "if": "SATA", "serial": "QVH0011", "blocks": 1000000},
                           {"id": "d12", "serial": "QVH0012", "blocks": 1000000},
                           {"id": "d13", "serial": "QVH0013", "blocks": 1000000}],
                "tapes": [{"id": "t1", "serial": "QVT0002"}],
                "seps": [{"id": "s1", "serial": "QVS0002"}]},
               {"id": "h1", "driver": "ata_piix", "pci": {"addr": "0000:00:1f.2", "vendor": "0xfa55", "device": "0x2821", "class": "0x010101"},
                "disks": [{"id": "d20", "if": "SATA", "serial": "QVP0001", "blocks": 976773168,
                           "os": {"block": "sdd"}}]}],
      "nvme": [{"id": "n0", "pci": {"addr": "0000:09:00.0", "vendor": "0xfa57", "device": "0x0200", "class": "0x010802"},
                "serial": "QVN0001", "health": {"tempK": 310, "usedPct": 3}, "ns": [{"blocks": 1000215216}]}]})";
}

// A controller past 32 logical and 128 physical devices: 200 drives in 8 enclosures of 25 bays,
// each with a SEP and an expander, and 20 logical drives.
inline std::string largeController()
{
    // The limits raise the controller's maximums to 64 logical and 256 physical devices, above the
    // 20 logical drives and the 216 devices from 200 drives, 8 SEPs and 8 expanders. Drive i goes
    // to box i/25+1 and bay i%25+1, so d150 is box 7 bay 1 and d199 is box 8 bay 25.
    return R"({"name": "unit-large", "start": "2024-05-01T10:00:00Z",
      "controllers": [{"id": "c0", "pci": {"addr": "0000:05:00.0", "model": "KESTRIN_2"}, "slot": 1,
        "serial": "QVC0009", "ports": ["1I", "2I", "1E", "2E"], "limits": {"maxLogical": 64, "maxPhysical": 256},
        "enclosures": [{"repeat": 8, "vary": {"id": "e{i}", "bus": "{i}", "box": "{n}", "sep.id": "s{i}",
                                              "expander.id": "x{i}", "serial": "QVE{i:4}"},
                        "bays": 25, "sep": {}, "expander": {}}],
        "drives": [{"repeat": 200, "vary": {"id": "d{i}", "box": "{i/25+1}", "bay": "{i%25+1}", "serial": "QVD{i:x4}"},
                    "blocks": 585937500}],
        "arrays": [{"drives": ["d0", "d1", "d2", "d3", "d150", "d199"], "spares": ["d198"],
                    "lds": [{"repeat": 20, "vary": {"n": "{i}"}, "raid": "5", "blocks": 1000000}]}]}]})";
}

} // namespace TestMachines
