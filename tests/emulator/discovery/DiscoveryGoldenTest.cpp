/*
 * Runs the storage-adapter, physical-device, logical-device, volume and partition discovery
 * against an emulated machine and turns every result into text. The text is compared with a
 * per-machine fixture file. Each helper splits records into numbered fields and sorts what it
 * writes, so the text depends only on what was found and not on the order it was found in.
 * discover fixes the order of the sections: adapter lists first, then devices per controller and
 * CSMI adapter, then volumes of every adapter.
 */
#include <gtest/gtest.h>

#include "emulator/server/ScopedEmulatedServer.h"
#include "emulator/tree/Manifest.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/discovery/LogicalDeviceEnumeration.h"
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"
#include "sysmod/discovery/StorageAdapterDiscovery.h"
#include "commands/transports/StorageAdapterIterator.h"
#include "sysmod/discovery/StorageVolumes.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

// The operating-system layer's discovery on a bundled machine, written out record by record
// and compared with a golden file reviewed by hand against the machine file. With
// QV_UPDATE_GOLDEN set the golden file is written instead.
namespace {

using namespace Interface::SysMod::Discovery;

// Writes one line per non-empty field, keyed by its index in the split address. A record whose
// fields are all empty therefore contributes only its "record" header.
std::string recordText(const std::string& record)
{
    DeviceAddressFields fields;
    SplitDeviceAddress(record, fields);
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i)
        if (!fields[i].empty())
            text += "  " + std::to_string(i) + ": " + Emu::escapeContent(fields[i]) + "\n";
    return text;
}

// Records sorted: sysfs lists directories in no promised order, so the order in which the
// discovery meets them depends on the file system under the tree.
std::string listText(const std::string& title, const Common::list<std::string>& records)
{
    // Each record is formatted before sorting, so the sort compares the written text rather than
    // the raw address strings.
    std::vector<std::string> texts;
    for (const std::string& record : records)
        texts.push_back("record\n" + recordText(record));
    std::sort(texts.begin(), texts.end());
    // The count comes from the unsorted list, which has the same size; an empty list still writes
    // its title with "(0)".
    std::string text = "== " + title + " (" + std::to_string(records.size()) + ")\n";
    for (const std::string& record : texts)
        text += record;
    return text;
}

// Names an adapter by its sysfs path and node, which is enough to tell the sections of different
// adapters apart.
std::string adapterName(const std::string& record)
{
    DeviceAddressFields fields;
    SplitDeviceAddress(record, fields);
    return fields[DeviceAddress::FIELD_SYSFS_PATH] + " " + fields[DeviceAddress::FIELD_NODE];
}

std::string devicesOf(const std::string& adapter)
{
    PhysicalDeviceMap devices;
    // The returned count is written as well as the per-kind lists, so a mismatch between the count
    // and the lists shows in the diff. Kinds come out in the map's key order.
    const int count = DiscoverUnmaskedPhysicalDevices(adapter, devices);
    std::string text = "== devices of " + adapterName(adapter) + ": " + std::to_string(count) + "\n";
    for (const auto& kind : devices)
        text += listText("kind " + std::to_string(kind.first), kind.second);
    return text;
}

std::string logicalDevicesOf(const std::string& controller)
{
    Common::list<std::string> external;
    Common::map<unsigned short, std::string> local;
    const unsigned count = DiscoverCISSLogicalDevices(controller, external, local);
    Common::list<std::string> locals;
    // Local devices come out in the map's key order and are then sorted again by listText. The
    // keys themselves are not written.
    for (const auto& entry : local)
        locals.push_back(entry.second);
    return "== logical devices of " + adapterName(controller) + ": " + std::to_string(count) + "\n" +
           listText("local", locals) + listText("external", external);
}

std::string volumesOf(const std::string& adapter)
{
    Common::list<std::string> volumes;
    DiscoverStorageVolumes(adapter, volumes);
    std::string text = listText("volumes of " + adapterName(adapter), volumes);
    // Partitions are listed per volume in the volume list's own order. Their section headers carry
    // the node name, and their lines are sorted separately from the volume records.
    for (const std::string& volume : volumes) {
        Common::list<DiskPartitionRecord> partitions;
        DiscoverDiskPartitions(volume, partitions);
        DeviceAddressFields fields;
        SplitDeviceAddress(volume, fields);
        text += "== partitions of " + fields[DeviceAddress::FIELD_NODE] + " (" + std::to_string(partitions.size()) + ")\n";
        std::vector<std::string> lines;
        for (const DiskPartitionRecord& p : partitions)
            lines.push_back("  " + p.partitionTableType + " number " + std::to_string(p.number) + " start " +
                            std::to_string(p.start) + " size " + std::to_string(p.size) + " mounted " + p.mountPoints +
                            "\n");
        std::sort(lines.begin(), lines.end());
        for (const std::string& line : lines)
            text += line;
    }
    return text;
}

// Gives a stable order for visiting adapters, since the discovery lists come in the order the tree
// was walked.
std::vector<std::string> sorted(const Common::list<std::string>& records)
{
    std::vector<std::string> all(records.begin(), records.end());
    std::sort(all.begin(), all.end());
    return all;
}

std::string discover()
{
    StorageAdapterIterator::IteratorDiscoveryPredicate predicate;
    Common::list<std::string> controllers, csmiHbas, nvmeDevices, otherAdapters;
    DiscoverStorageAdapters(controllers, csmiHbas, nvmeDevices, otherAdapters, predicate);
    std::string text = listText("array controllers", controllers) + listText("CSMI adapters", csmiHbas) +
                       listText("NVMe devices", nvmeDevices) + listText("other adapters", otherAdapters);
    // Physical and logical devices are asked of array controllers, CSMI adapters get only physical
    // devices, and volumes are asked of every adapter in all four lists.
    for (const std::string& controller : sorted(controllers))
        text += devicesOf(controller) + logicalDevicesOf(controller);
    for (const std::string& hba : sorted(csmiHbas))
        text += devicesOf(hba);
    for (const auto* list : {&controllers, &csmiHbas, &nvmeDevices, &otherAdapters})
        for (const std::string& adapter : sorted(*list))
            text += volumesOf(adapter);
    return text;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void checkGolden(const std::string& machine)
{
    Emu::ServerOptions options;
    options.machine = machine;
    Emu::ScopedEmulatedServer server(options);
    ASSERT_TRUE(server.started()) << server.error();
    const std::string found = discover();
    const std::string golden = std::string(QV_TEST_DATA_DIR) + "/fixtures/discovery/" + machine + ".txt";
    // Writing happens before the read below, so with the variable set the comparison reads back
    // what was just written and passes. The variable only needs to exist; its value is not looked
    // at.
    if (std::getenv("QV_UPDATE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << found;
    EXPECT_EQ(readFile(golden), found);
    // A run that matches the file still fails if the emulator recorded any strict problem along
    // the way.
    EXPECT_EQ(std::vector<std::string>(), server->strictProblems());
}

TEST(DiscoveryGolden, Demo)
{
    checkGolden("demo");
}

TEST(DiscoveryGolden, Mixed)
{
    checkGolden("mixed");
}

TEST(DiscoveryGolden, Empty)
{
    checkGolden("empty");
}

} // namespace
