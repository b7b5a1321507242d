/*
 * Checks FindAdapterNode, which looks under a PCI device directory for the node that reaches a
 * driver's adapter and writes it into the node field of the address fields. Find presets that
 * field to "kept", so each case shows both the returned flag and whether the field was touched.
 * The table covers the legacy layouts, sg nodes of SCSI devices and NVMe names.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/RootedMachine.h"
#include "support/SysfsBuilder.h"
#include "sysmod/discovery/AdapterNode.h"

namespace {

using Interface::SysMod::Discovery::FindAdapterNode;

const std::string PCI = SysfsBuilder::pciDirectory("0000:05:00.0");

struct NodeResult {
    bool recorded;
    std::string node;
};

// Returns the flag together with the node field after the call; the field still holds before when
// nothing was written.
NodeResult Find(const std::string& driver, const std::string& before = "")
{
    DeviceAddressFields fields;
    fields[DeviceAddress::FIELD_NODE] = before;
    FileEntry directory(PCI);
    const bool recorded = FindAdapterNode(directory, driver, fields);
    return {recorded, fields[DeviceAddress::FIELD_NODE]};
}

TEST(AdapterNode, RulesByDriverAndLayout)
{
    const struct {
        const char* name;
        void (*build)(TempDirectory&, SysfsBuilder&);
        const char* driver;
        bool recorded;
        const char* node;
    } cases[] = {
        {"legacy, older layout",
         [](TempDirectory& t, SysfsBuilder&) { t.directory(PCI + "/disk0/block:tciss!c0d0"); }, "tciss", true,
         "/dev/tciss/c0d0"},
        {"legacy, newer layout", [](TempDirectory& t, SysfsBuilder&) { t.directory(PCI + "/tciss0/c0d0"); }, "tciss",
         true, "/dev/tciss/c0d0"},
        {"legacy node replaced by its sg node",
         [](TempDirectory& t, SysfsBuilder& s) {
             t.directory(PCI + "/tciss0/c0d0");
             s.scsiDevice(s.scsiHost(PCI, 2, "tciss"), 2, 0, "12", 4);
         },
         "tciss", true, "/dev/sg4"},
        {"disk before array controller",
         [](TempDirectory&, SysfsBuilder& s) {
             const std::string host = s.scsiHost(PCI, 0, "qvra");
             s.scsiDevice(host, 0, 0, "0", 1);
             s.scsiDevice(host, 0, 1, "12", 2);
         },
         "qvra", true, "/dev/sg2"},
        {"only disks", [](TempDirectory&, SysfsBuilder& s) { s.scsiDevice(s.scsiHost(PCI, 0, "qvra"), 0, 0, "0", 1); },
         "qvra", false, "kept"},
        {"older generic link",
         [](TempDirectory&, SysfsBuilder& s) { s.scsiDevice(s.scsiHost(PCI, 0, "qvra"), 0, 0, "12", 7, true); }, "qvra",
         true, "/dev/sg7"},
        {"nvme namespace", [](TempDirectory& t, SysfsBuilder&) { t.directory(PCI + "/block/nvme0n1"); }, "nvme", false,
         "/dev/nvme0"},
        {"nvme controller", [](TempDirectory& t, SysfsBuilder&) { t.directory(PCI + "/nvme/nvme1"); }, "nvme", false,
         "/dev/nvme1"},
        {"nvme block without namespace", [](TempDirectory& t, SysfsBuilder&) { t.directory(PCI + "/block"); }, "nvme",
         false, "/dev/"},
        {"nvme ignores sg nodes",
         [](TempDirectory&, SysfsBuilder& s) { s.scsiDevice(s.scsiHost(PCI, 0, "nvme"), 0, 0, "12", 1); }, "nvme", false,
         "kept"},
        {"nothing", [](TempDirectory& t, SysfsBuilder&) { t.directory(PCI); }, "qvra", false, "kept"},
    };
    // The legacy layouts give /dev/tciss/c0d0, with the "!" of the older block name read as a
    // slash. An sg node of the type-12 device wins over the legacy node and over a type-0 disk.
    // NVMe cases return false yet still write the field, even "/dev/" when block holds no
    // namespace, and they ignore sg nodes.
    for (const auto& c : cases) {
        RootedMachine machine;
        SysfsBuilder& sysfs = machine.sysfs();
        c.build(machine.tree(), sysfs);
        const NodeResult result = Find(c.driver, "kept");
        EXPECT_EQ(c.recorded, result.recorded) << c.name;
        EXPECT_EQ(c.node, result.node) << c.name;
    }
}

} // namespace
