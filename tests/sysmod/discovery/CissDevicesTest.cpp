/*
 * Checks CISS discovery against a scripted sg target. It covers physical LUN reports turned into
 * typed device records, report lengths across the two sends, controller access records, logical
 * LUNs split into local and external devices, and logical drives added by number. Controller and
 * Device build the expected address records, and Texts turns the device map into a plain map for
 * comparison. Allocation lengths are read back from the emulated kernel's log through
 * AllocationLengths.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LunListSupport.h"
#include "support/RootedMachine.h"
#include "tests/sysmod/AddressRecord.h"
#include "sysmod/requests/DeviceAddress.h"
#include "sysmod/discovery/LogicalDeviceEnumeration.h"
#include "sysmod/discovery/PhysicalDeviceDiscovery.h"

namespace {

using namespace Interface::SysMod::Discovery;
using Fields = AddressFields;

const std::string PCI = "/sys/devices/pci0000:00/0000:05:00.0";
// The controller's own address, and the parent address of every device behind it.
const std::string ZERO_LUN = "CISS:0000000000000000";


// An array controller reached through its sg node by the controller pass-through.
std::string Controller(const std::string& access = "0", const std::string& pciIds = "9005028D",
                       const std::string& node = "/dev/sg2", const std::string& address = ZERO_LUN)
{
    return addressRecord({{0, pciIds}, {3, PCI}, {4, node}, {20, access}, {21, address}, {23, "ARRAY_CONTROLLER"}});
}

// Copies each type's list into a vector so whole maps compare with EXPECT_EQ.
std::map<unsigned short, std::vector<std::string>> Texts(const PhysicalDeviceMap& devices)
{
    std::map<unsigned short, std::vector<std::string>> texts;
    for (const auto& kind : devices)
        texts[kind.first] = std::vector<std::string>(kind.second.begin(), kind.second.end());
    return texts;
}

// A device's record behind the default controller.
std::string Device(const std::string& lun, const std::string& kind, const std::string& number)
{
    return addressRecord({{3, PCI}, {4, "/dev/sg2"}, {19, number}, {20, "0"}, {21, "CISS:" + lun}, {23, kind}, {24, ZERO_LUN}});
}

class CissDevicesTest : public ::testing::Test {
protected:
    // The default target answers only what a case scripts on it, so an unscripted request fails.
    void SetUp() override { m_target = m_machine.node("/dev/sg2", Emu::NodeKind::ScsiGeneric); }

    RootedMachine m_machine;
    std::shared_ptr<Emu::ScriptedTarget> m_target;
};

// Byte 16 chooses the key and the type name. Type 2 is a physical drive, and type 0 joins it under
// key 0 as UNKNOWN; 1 is a tape, 5 an expander, 6 a SEP, and 7 an external controller numbered by
// byte 0; 9 keeps key 9 as UNKNOWN. Other numbers come from byte 6, so 0x0B gives 11. The entry
// with byte 3 set is dropped, so eight entries give seven devices.
TEST_F(CissDevicesTest, PhysicalLunsBecomeDevicesByType)
{
    const std::vector<Bytes> entries = {
        LunEntry({{6, 0x05}, {7, 0x01}, {16, 2}}),             // drive 5
        LunEntry({{6, 0x06}, {7, 0x01}, {16, 1}, {17, 0x01}}), // a tape drive
        LunEntry({{6, 0x07}, {7, 0x01}, {16, 5}}),             // an expander
        LunEntry({{6, 0x08}, {7, 0x01}, {16, 6}}),             // a SEP
        LunEntry({{0, 3}, {3, 0x15}, {16, 7}}),                // an external controller, byte 3 ignored
        LunEntry({{3, 0x01}, {6, 0x09}, {7, 0x01}, {16, 2}}),  // not the controller's numbering
        LunEntry({{6, 0x0A}, {7, 0x01}, {16, 0}}),             // type 0 stands beside the drives
        LunEntry({{6, 0x0B}, {7, 0x41}, {16, 9}}),             // an unknown type keeps its own code
    };
    m_target->onScsi("lun:0000000000000000", {0xC3, 0x02}, DataReply(LunList(entries)));
    PhysicalDeviceMap devices;
    // The stale entry under key 99 must be gone afterwards, since the map is emptied first.
    devices[99].push_back("emptied first");
    EXPECT_EQ(7, DiscoverUnmaskedPhysicalDevices(Controller(), devices));
    const std::map<unsigned short, std::vector<std::string>> expected = {
        {0, {Device("0000000000000501", "PHYSICAL_DRIVE", "5"), Device("0000000000000A01", "UNKNOWN", "10")}},
        {1, {Device("0000000000000601", "TAPE_DRIVE", "6")}},
        {5, {Device("0000000000000701", "EXPANDER", "7")}},
        {6, {Device("0000000000000801", "SEP", "8")}},
        {7, {Device("0300001500000000", "EXTERNAL_ARRAY_CONTROLLER", "3")}},
        {9, {Device("0000000000000B41", "UNKNOWN", "11")}},
    };
    EXPECT_EQ(expected, Texts(devices));
    // The first send asks only for the 8-byte header; the second asks for the header plus eight
    // 24-byte entries, 8 * 24 + 8 = 200.
    EXPECT_EQ((std::vector<std::uint32_t>{8, 8 * 24 + 8}), AllocationLengths(m_machine.kernel(), 0xC3));
}

TEST_F(CissDevicesTest, ReportLengthsAreBoundedByWhatArrives)
{
    const Bytes drive = LunEntry({{6, 0x05}, {7, 0x01}, {16, 2}});
    // Worked: a reported 50 gives a second allocation of 58 and two whole entries, while 23 is
    // below one entry, so no second send follows. If the second header says less (24 after 72),
    // only that much is read. If it says more (72 after 24), only the 32 bytes asked for are used.
    // 0xFFFFFFFF is cut to 0xFFFF entries, an allocation of 1572848 bytes.
    const struct {
        const char* name;
        std::uint32_t firstLength, secondLength;
        std::size_t entriesSent;
        int devices;
        std::vector<std::uint32_t> allocations;
    } cases[] = {
        {"empty", 0, 0, 0, 0, {8}},
        {"not a multiple of 24", 50, 50, 2, 2, {8, 58}},
        {"shorter than an entry", 23, 23, 1, 0, {8}},
        {"shrank between the sends", 72, 24, 3, 1, {8, 80}},
        {"grew between the sends", 24, 72, 3, 1, {8, 32}},
        {"second says nothing", 48, 0, 2, 0, {8, 56}},
        {"length past 32 bits", 0xFFFFFFFF, 48, 2, 2, {8, 0xFFFF * 24 + 8}},
        // The rest of the buffer stays zero: only what the residual count says arrived is read.
        {"announces more than arrives", 0xFFFF * 24, 0xFFFF * 24, 3, 3, {8, 0xFFFF * 24 + 8}},
    };
    for (const auto& c : cases) {
        RootedMachine machine;
        auto target = machine.node("/dev/sg2", Emu::NodeKind::ScsiGeneric);
        int sends = 0;
        // Only opcode 0xC3 is answered; the first send gets firstLength in its header, and every
        // later send gets secondLength.
        target->onScsi([&](const Emu::ScsiRequest& request, Emu::ScsiReply& reply) {
            if (request.cdb.empty() || request.cdb[0] != 0xC3)
                return false;
            reply.data = LunList(std::vector<Bytes>(c.entriesSent, drive), sends++ == 0 ? c.firstLength : c.secondLength);
            return true;
        });
        PhysicalDeviceMap devices;
        EXPECT_EQ(c.devices, Interface::SysMod::Discovery::DiscoverCISSPhysicalDevices(Controller(), devices)) << c.name;
        EXPECT_EQ(c.allocations, AllocationLengths(machine.kernel(), 0xC3)) << c.name;
    }
}

TEST_F(CissDevicesTest, AFailedReportGivesNoDevices)
{
    PhysicalDeviceMap devices;
    EXPECT_EQ(0, DiscoverUnmaskedPhysicalDevices(Controller(), devices)); // strict answer: CHECK CONDITION
    EXPECT_TRUE(devices.empty());
    // With no /dev/sg2 at all, the result is also zero.
    RootedMachine noNode;
    EXPECT_EQ(0, DiscoverUnmaskedPhysicalDevices(Controller(), devices));
}

// A CSMI_HBA record is refused and adds nothing; the array controller gets one record carrying the
// given number 12 in field 19.
TEST_F(CissDevicesTest, ControllerAccessRecordsOnlyForArrayControllers)
{
    Common::list<std::string> records;
    EXPECT_FALSE(MakeControllerBmicAddress(addressRecord({{3, PCI}, {23, "CSMI_HBA"}}), 12, 0, records));
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(MakeControllerBmicAddress(Controller(), 12, 0, records));
    EXPECT_EQ(std::vector<std::string>{addressRecord({{3, PCI}, {4, "/dev/sg2"}, {19, "12"}, {20, "6"}, {21, "CISS:"}})},
              std::vector<std::string>(records.begin(), records.end()));
}

TEST_F(CissDevicesTest, LogicalLunsAreLocalByNumberOrExternal)
{
    Bytes identifier(16);
    for (std::size_t i = 0; i < 16; ++i)
        identifier[i] = static_cast<std::uint8_t>(0xA0 + i);
    // Bytes 8 to 23 hold the identifier. The local entry is number 5, and the external one is
    // recorded as number 257. The duplicate shares number 5 with an identifier of 0xFF followed by
    // zeros; as the later entry, it replaces the local one in the map.
    Bytes local = LunEntry({{0, 0x05}, {3, 0x40}});
    Bytes external = LunEntry({{0, 0x01}, {1, 0x01}, {4, 0x01}});
    Bytes duplicate = LunEntry({{0, 0x05}, {3, 0x40}, {8, 0xFF}});
    std::copy(identifier.begin(), identifier.end(), local.begin() + 8);
    std::copy(identifier.begin(), identifier.end(), external.begin() + 8);
    const std::string straight = "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF";
    // The controller with ids 103C323D reverses the identifier within each four-byte group, so
    // A0A1A2A3 becomes A3A2A1A0.
    const std::string reversed = "A3A2A1A0A7A6A5A4ABAAA9A8AFAEADAC";
    const struct {
        const char* name;
        std::string access, pciIds, node, address;
        Emu::NodeKind kind;
        std::uint8_t opcode;
        std::string externalIdentifier;
    } cases[] = {
        {"controller", "0", "9005028D", "/dev/sg2", ZERO_LUN, Emu::NodeKind::ScsiGeneric, 0xC2, straight},
        {"aacraid controller", "1", "9005028D", "/dev/aac0", "SCSI:0:0:0", Emu::NodeKind::Aacraid, 0xC4, straight},
        {"reversing controller", "0", "103C323D", "/dev/sg2", ZERO_LUN, Emu::NodeKind::ScsiGeneric, 0xC2, reversed},
    };
    for (const auto& c : cases) {
        RootedMachine machine;
        auto target = machine.node(c.node, c.kind);
        // The reply is always filled, but only the case's opcode is accepted: 0xC2 through the sg
        // node, 0xC4 through the aacraid node.
        target->onScsi([&](const Emu::ScsiRequest& request, Emu::ScsiReply& reply) {
            reply.data = LunList({local, external, duplicate});
            return !request.cdb.empty() && request.cdb[0] == c.opcode;
        });
        const std::string controller = Controller(c.access, c.pciIds, c.node, c.address);
        Common::list<std::string> externals;
        externals.push_back("cleared");
        Common::map<unsigned short, std::string> locals;
        // The count is of the three entries reported, though only one local record survives the
        // duplicate.
        EXPECT_EQ(3u, DiscoverCISSLogicalDevices(controller, externals, locals)) << c.name;
        const std::string localRecord =
            addressRecord({{3, PCI}, {4, c.node}, {18, "FF" + std::string(30, '0')}, {19, "5"}, {20, c.access},
                    {21, "CISS:0500004000000000"}, {23, "LOCAL_LOGICAL_DEVICE"}, {24, c.address}});
        const std::string externalRecord =
            addressRecord({{3, PCI}, {4, c.node}, {18, c.externalIdentifier}, {19, "257"}, {20, c.access},
                    {21, "CISS:0101000001000000"}, {23, "EXTERNAL_LOGICAL_DEVICE"}, {24, c.address}});
        EXPECT_EQ(std::vector<std::string>{externalRecord}, std::vector<std::string>(externals.begin(), externals.end()))
            << c.name;
        ASSERT_EQ(1u, locals.size()) << c.name;
        EXPECT_EQ(localRecord, locals.begin()->second) << c.name; // the later entry of number 5
    }
}

TEST_F(CissDevicesTest, NoLogicalLunsAfterOneSend)
{
    // An empty list stops after the header-only send.
    m_target->onScsi("", {0xC2}, DataReply(LunList({})));
    Common::list<std::string> externals;
    Common::map<unsigned short, std::string> locals;
    EXPECT_EQ(0u, DiscoverCISSLogicalDevices(Controller(), externals, locals));
    EXPECT_EQ(std::vector<std::uint32_t>{8}, AllocationLengths(m_machine.kernel(), 0xC2));
    EXPECT_TRUE(externals.empty() && locals.empty());
}

// The second call for number 3 returns false and the first record stays, so the map holds one
// entry.
TEST_F(CissDevicesTest, LogicalDrivesByNumberAreAddedOnce)
{
    Common::map<unsigned short, std::string> locals;
    EXPECT_TRUE(DiscoverBMICLogicalDrives(Controller(), 3, locals));
    EXPECT_FALSE(DiscoverBMICLogicalDrives(Controller("1"), 3, locals));
    ASSERT_EQ(1u, locals.size());
    EXPECT_EQ(addressRecord({{3, PCI}, {4, "/dev/sg2"}, {19, "3"}, {20, "4"}, {21, "BMIC:3"}, {23, "LOCAL_LOGICAL_DRIVE"},
                      {24, ZERO_LUN}}),
              locals[3]);
}

} // namespace
