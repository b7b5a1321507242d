/*
 * Checks how discovery lists built from one controller's scripted LUN reports present their
 * devices. The fixture scripts the 0xC3 reply with four physical entries and the 0xC2 reply with
 * one logical entry. Each test then builds UnmaskedDeviceMap, LogicalDeviceList or volume lists
 * from controllerRecord() and compares their records with deviceRecord and addressRecord strings.
 * The map is checked for walking by type, for lookup by number when two types share a number, and
 * for the records it adds for devices the scan missed. The scan-count tests read the kernel log
 * through reports() to show that with the cache on, two lists of one controller share one
 * header-and-list pair of each report.
 */
#include <gtest/gtest.h>

#include "commands/transports/LogicalDeviceList.h"
#include "commands/transports/UnmaskedDeviceMap.h"
#include "commands/transports/VolumeLists.h"
#include "tests/commands/transports/CommandMachine.h"
#include "tests/sysmod/discovery/LunListSupport.h"

#include <vector>

using namespace TransportTest;

namespace {

// The controller reports drive 3, SEP 3 (the same number on purpose), drive 5 and tape 6.
class DiscoveryRecordsTest : public ::testing::Test {
protected:
    // gtest builds a fresh fixture for every test, so each test starts with only these two
    // scripted report replies and an empty log.
    DiscoveryRecordsTest()
    {
        const std::vector<Bytes> physical = {
            LunEntry({{6, 0x03}, {7, 0x01}, {16, 2}}), LunEntry({{6, 0x03}, {7, 0x01}, {16, 6}}),
            LunEntry({{6, 0x05}, {7, 0x01}, {16, 2}}), LunEntry({{6, 0x06}, {7, 0x01}, {16, 1}, {17, 0x01}})};
        machine.controller->onScsi("", {0xC3}, DataReply(LunList(physical)));
        machine.controller->onScsi("", {0xC2}, DataReply(LunList({LunEntry({{0, 0x02}, {3, 0x40}})})));
    }

    // Expected record of a numbered device: the LUN from physicalLun, the kind (PHYSICAL_DRIVE
    // unless given) and the number as decimal text. For example, drive(6, "TAPE_DRIVE") pairs
    // physicalLun(6) with "6".
    static std::string drive(unsigned number, const std::string& kind = "PHYSICAL_DRIVE")
    {
        return deviceRecord(physicalLun(number), kind, std::to_string(number));
    }

    // Copies every record in iteration order, so comparisons also check the order in which the map
    // walks its types.
    static std::vector<std::string> all(UnmaskedDeviceMap& devices)
    {
        std::vector<std::string> found;
        for (UnmaskedDeviceMap::iterator it = devices.begin(); it != devices.end(); ++it)
            found.push_back(*it);
        return found;
    }

    // How many LUN reports of this opcode reached the controller.
    std::size_t reports(std::uint8_t opcode) const { return AllocationLengths(machine.kernel(), opcode).size(); }

    CommandMachine machine;
};

TEST_F(DiscoveryRecordsTest, UnmaskedDevicesByTypeAndByNumber)
{
    UnmaskedDeviceMap devices(controllerRecord());
    // Type 0 holds drives 3 and 5, and no device has type 5.
    EXPECT_EQ(2u, devices.count(0));
    EXPECT_EQ(0u, devices.count(5));
    // Asking for the range of an absent type must not create an entry for it, and the repeated
    // count shows it stays at zero.
    EXPECT_TRUE(devices.begin(5) == devices.end(5));
    EXPECT_EQ(0u, devices.count(5));

    // The walk goes type by type, so SEP 3 comes last even though it shares drive 3's number.
    const std::vector<std::string> inTypeOrder = {drive(3), drive(5), drive(6, "TAPE_DRIVE"), drive(3, "SEP")};
    EXPECT_EQ(inTypeOrder, all(devices));
    const struct {
        unsigned short number;
        std::string address;
    } rows[] = {
        {3, drive(3, "SEP")}, // the later type wins
        {5, drive(5)},
        {6, drive(6, "TAPE_DRIVE")},
        {9, ""},
    };
    // addressOf searches every type. Number 3 matches both a drive and the SEP and yields the
    // SEP's record, and an unknown number such as 9 yields an empty string.
    for (const auto& row : rows)
        EXPECT_EQ(row.address, devices.addressOf(row.number)) << row.number;
}

TEST_F(DiscoveryRecordsTest, DevicesTheScanMissedAreAddedByControllerAccess)
{
    UnmaskedDeviceMap devices(controllerRecord());
    const std::string access =
        addressRecord({{3, PCI}, {4, CONTROLLER_NODE}, {19, "12"}, {20, "6"}, {21, "CISS:"}});
    // For a number the scan missed, addDevice builds a controller-access record carrying the
    // number, the type and the CISS: prefix. It files that record under type 6 beside the tape and
    // returns it.
    EXPECT_EQ(access, devices.addDevice(controllerRecord(), 12, 6));
    EXPECT_EQ(2u, devices.count(6));
    // The added record is walked after the scanned ones.
    EXPECT_EQ(access, all(devices).back());

    const std::string adapter = addressRecord({{3, PCI}, {23, "CSMI_HBA"}});
    // From a CSMI_HBA adapter record no device is made up: the result is empty and type 6 keeps
    // its two records.
    EXPECT_EQ("", devices.addDevice(adapter, 13, 6));
    EXPECT_EQ(drive(5), devices.addDevice(adapter, 5, 0)) << "what was there is still found";
    EXPECT_EQ(2u, devices.count(6));
}

TEST_F(DiscoveryRecordsTest, LogicalDrivesTheScanMissedGetTheirNumberedRecord)
{
    LogicalDeviceList drives(controllerRecord());
    ASSERT_TRUE(drives.find(2) != drives.byNumber.end());
    // The logical entry's eight bytes 02 00 00 40 00 00 00 00 become the hex address of logical
    // drive 2.
    EXPECT_EQ("CISS:0200004000000000", DeviceAddress::GetField(drives.find(2)->second, DeviceAddress::FIELD_ADDRESS));
    // find on a number absent from the scan, 7 here, adds a BMIC-numbered record instead of
    // failing.
    const LogicalDeviceList::NumberMap::iterator missed = drives.find(7);
    ASSERT_TRUE(missed != drives.byNumber.end());
    EXPECT_EQ("BMIC:7", DeviceAddress::GetField(missed->second, DeviceAddress::FIELD_ADDRESS));

    // A second list rescans, and lookup, unlike find, adds nothing, so number 7 is absent from it.
    LogicalDeviceList again(controllerRecord());
    EXPECT_TRUE(again.byNumber.lookup(7) == again.byNumber.end()) << "the numbered record stays in its list";
}

// With the cache serving the controller, the records of one controller share one scan.
TEST_F(DiscoveryRecordsTest, ScansAreSharedWhileTheCacheServesTheController)
{
    const struct {
        const char* what;
        bool cached;
    } rows[] = {{"cache off", false}, {"cache on", true}};
    for (const auto& row : rows) {
        // Rows run in order and the cache, once switched on, stays on; clearing the log first
        // keeps each row's counts to itself.
        machine.kernel().clearLog();
        if (row.cached)
            machine.cacheOn();
        // Two maps read 0xC3 and two logical lists read 0xC2. Without the cache each object scans;
        // with it, the second of each pair reuses the first one's scan.
        UnmaskedDeviceMap first(controllerRecord());
        UnmaskedDeviceMap second(controllerRecord());
        LogicalDeviceList drives(controllerRecord());
        LogicalDeviceList again(controllerRecord());
        EXPECT_EQ(row.cached ? 1u : 2u, reports(0xC3) / 2) << row.what; // header, then the whole list
        EXPECT_EQ(row.cached ? 1u : 2u, reports(0xC2) / 2) << row.what;
        // Sharing a scan must not change what gets listed.
        EXPECT_EQ(all(first), all(second)) << row.what;
        EXPECT_EQ(drives.byNumber.size(), again.byNumber.size()) << row.what;
    }
}

TEST_F(DiscoveryRecordsTest, VolumeListsAreScannedOncePerEntry)
{
    SysfsBuilder& sysfs = machine.machine().sysfs();
    // sdb is added before the rows so the first list of each row starts with a known volume.
    sysfs.blockDevice(sysfs.scsiDevice(PCI + "/host0", 0, 1, "0", 1), "sdb", "100");
    const struct {
        const char* what;
        bool cached;
        const char* added;
        unsigned second;
    } rows[] = {{"cache off", false, "sdc", 2}, {"cache on", true, "sdd", 2}};
    for (const auto& row : rows) {
        if (row.cached)
            machine.cacheOn();
        const StorageVolumeList first(controllerRecord());
        // A new block device appears between the two scans, at target 2 in the first row and
        // target 3 in the second, so the rows never add the same device.
        sysfs.blockDevice(sysfs.scsiDevice(PCI + "/host0", 0, 2 + row.cached, "0", 2 + row.cached), row.added, "100");
        const StorageVolumeList second(controllerRecord());
        // Without the cache the second list sees the new device; with it, the first scan's result
        // is served again.
        EXPECT_EQ(row.cached ? first.size() : first.size() + 1, second.size()) << row.what;
    }
    // sdb was given no partitions, so its partition list is empty.
    EXPECT_EQ(0u, DiskPartitionList(addressRecord({{3, PCI + "/host0/target0:0:1/0:0:1:0/block/sdb"}, {4, "/dev/sdb"}}))
                      .size());
}

} // namespace
