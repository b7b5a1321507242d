/*
 * Exercises Operations::deleteLogicalDrives against an emulated controller whose SCSI hook answers
 * BMIC commands and records every write. The fixture builds a schema tree holding a controller,
 * its arrays and their logical drives. Each test then checks the order of the recorded writes,
 * kept as "<decimal opcode>:<drive or target>", along with the bytes written, the drive blocks
 * touched and the rescans logged. Putting a write's key in failing turns that command into a check
 * condition with sense key 5.
 */
#include <gtest/gtest.h>

#include "core/vocabulary/ZOLTMod.h"
#include "operations/BusRescanSwitches.h"
#include "operations/LogicalDriveDeletion.h"
#include "schema/DeviceKind.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "support/LogicalDriveBlocks.h"
#include "tests/commands/transports/CommandMachine.h"
#include "tests/schema/LogicalDriveTestSupport.h"

#include <cstdio>
#include <map>
#include <memory>

using namespace TransportTest;
using SchemaTest::DevicePtr;

namespace {

namespace Drive = Interface::StorageMod::LogicalDrive;
namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Return = Interface::ZOLTMod::OperationReturn;

const std::size_t ASSIGNED_DRIVES = 10;
const std::size_t PRIMARY_BOOT_LUN = 156;
const std::size_t SECONDARY_BOOT_LUN = 172;

// Builds a 16-hex-digit LUN string from the low byte of number only, so 1 gives "0100004000000000"
// and 0x0102 gives the same string as 2. The 20-byte buffer holds the 16 digits and the
// terminator.
std::string logicalLun(unsigned short number)
{
    char lun[20];
    std::snprintf(lun, sizeof lun, "%02X00004000000000", static_cast<unsigned>(number & 0xFF));
    return lun;
}

// A SCSI check condition (status 0x02) with fixed-format sense data that carries sense key 5 in
// byte 2. The failure test expects to see that key reported as "5".
Emu::ScsiReply checkCondition()
{
    Emu::ScsiReply reply;
    reply.status = 0x02;
    reply.sense = {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x00};
    return reply;
}

// A controller that keeps logical-drive configurations and its parameters: every write is
// noted as "<opcode>:<logical drive>" in order, and kept.
class DeletionTest : public ::testing::Test {
protected:
    // The SCSI hook is installed before any test body runs, so every BMIC command goes through
    // answer. RESCAN is given an empty reply so that rescans can be counted from the kernel log.
    DeletionTest()
        : controller(addController(tree.root))
    {
        machine.controller->onScsi([this](const Emu::ScsiRequest& request, Emu::ScsiReply& reply) {
            return answer(request, reply);
        });
        machine.controller->onControl("RESCAN", Emu::ControlReply());
    }

    // Adds array number, holding physical drive number and no logical drives. A type, when given,
    // is published as the array type, which the cache array in the primaries test needs.
    DevicePtr array(unsigned short number, const char* type = nullptr)
    {
        DevicePtr made = SchemaTest::add(controller, SchemaTest::make(SchemaTest::newArray(
                                                         number, SchemaTest::drives({number}), SchemaTest::logicalDrives({}))));
        if (type)
            Schema::publishText(*made, ArrayNames::ATTR_NAME_ARRAY_TYPE, type);
        return made;
    }

    // Each logical drive gets a data offset and a 512-byte block size on top of the given
    // attributes, overwriting those two keys if they were passed in. Its LUN string comes from
    // logicalLun, which the tests reuse to reach the drive's blocks.
    DevicePtr logicalDrive(const DevicePtr& parent, unsigned short number, const char* offset,
                           std::map<std::string, std::string> attributes = {})
    {
        DevicePtr made = SchemaTest::add(parent, SchemaTest::make(new Schema::LogicalDrive(
                                                     number, deviceRecord(logicalLun(number), "LOCAL_LOGICAL_DEVICE",
                                                                          std::to_string(number)))));
        attributes[Drive::ATTR_NAME_DATA_OFFSET] = offset;
        attributes[Drive::ATTR_NAME_BLOCK_SIZE] = "512";
        for (const auto& attribute : attributes)
            Schema::publishText(*made, attribute.first, attribute.second);
        return made;
    }

    // Only BMIC requests are answered. Non-BMIC requests, and reads other than 0x50 and 0x64,
    // return false and are not answered here. The checks run in order, so 0x50 and 0x64 are
    // answered even when their key is in failing, and a failing write is neither listed nor
    // stored.
    bool answer(const Emu::ScsiRequest& request, Emu::ScsiReply& reply)
    {
        Emu::ScsiRequest::Bmic fields;
        if (!request.bmic(fields))
            return false;
        // A cache relation is named by its action and LUN in the target.
        char target[9];
        // 0xC0 is keyed by its 32-bit target as eight hex digits, so target 0x00030008 gives
        // "192:00030008". Every other opcode is keyed by its decimal index.
        std::snprintf(target, sizeof target, "%08X", fields.target);
        const std::string what =
            std::to_string(fields.opcode) + ":" + (fields.opcode == 0xC0 ? target : std::to_string(fields.index));
        if (fields.opcode == 0x50) {
            // A 1024-byte reply with 2 at ASSIGNED_DRIVES. The first test expects the 0x51 write
            // to carry 0 at that same offset.
            reply.data = Bytes(1024, 0);
            reply.data[ASSIGNED_DRIVES] = 2;
        } else if (fields.opcode == 0x64) {
            // Replies with the parameters buffer, where the boot test places the volume identifier
            // at an entry offset.
            reply.data = parameters;
        } else if (failing.count(what)) {
            reply = checkCondition();
        } else if (fields.write) {
            writes.push_back(what);
            // Stored per key, so a second write with the same key replaces the stored bytes while
            // writes still lists both.
            written[what] = request.dataOut;
        } else {
            return false;
        }
        return true;
    }

    unsigned rescans() const
    {
        unsigned count = 0;
        for (const Emu::LogEntry& entry : machine.kernel().log())
            count += entry.get("control") == "RESCAN";
        return count;
    }

    CommandMachine machine;
    SchemaTest::TestTree tree;
    DevicePtr controller;
    // 512 zero bytes by default, so no boot entry names a volume unless a test fills one in.
    Bytes parameters = Bytes(512, 0);
    // Keys in "<opcode>:<drive>" form whose command is answered with checkCondition.
    std::set<std::string> failing;
    std::vector<std::string> writes;
    std::map<std::string, Bytes> written;
};

// 0x51 (81) writes a configuration back, 0xC0 (192) dismantles a cache relation.
TEST_F(DeletionTest, DrivesGoLargestOffsetFirstAndLoseTheirBootRecords)
{
    // Two drives at offsets 0 and 2048 each get the 0x55 0xAA boot signature in the last two bytes
    // of block 0, so the test can see it overwritten.
    const DevicePtr data = array(0);
    const DevicePtr low = logicalDrive(data, 0, "0");
    const DevicePtr high = logicalDrive(data, 1, "2048");
    LogicalDriveBlocks lowBlocks(*machine.controller, "lun:" + logicalLun(0));
    LogicalDriveBlocks highBlocks(*machine.controller, "lun:" + logicalLun(1));
    for (LogicalDriveBlocks* blocks : {&lowBlocks, &highBlocks}) {
        blocks->block(0)[510] = 0x55;
        blocks->block(0)[511] = 0xAA;
    }
    const Core::OperationReturn result = Operations::deleteLogicalDrives(data, false, false);
    EXPECT_TRUE(result.IsSuccess());
    // The drive at the larger offset is written back first, and its written configuration has 0
    // where the read one had 2.
    EXPECT_EQ((std::vector<std::string>{"81:1", "81:0"}), writes);
    EXPECT_EQ(0, written["81:1"][ASSIGNED_DRIVES]);
    // Both signatures end as 0xDE, and the deletion asks for exactly one rescan.
    EXPECT_EQ(0xDE, highBlocks.block(0)[510]);
    EXPECT_EQ(0xDE, lowBlocks.block(0)[510]);
    EXPECT_EQ(1u, rescans());
}

TEST_F(DeletionTest, InaccessibleAndCacheDrivesKeepTheirBlocks)
{
    const DevicePtr data = array(0);
    // A failed drive and a cache drive. The rescan switches are off only around this call and are
    // turned back on right after, so later tests still get rescans.
    logicalDrive(data, 0, "0", {{Drive::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}});
    logicalDrive(data, 1, "10",
                 {{Drive::ATTR_NAME_CACHING_ASSOCIATION, Drive::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN}});
    LogicalDriveBlocks failedBlocks(*machine.controller, "lun:" + logicalLun(0));
    LogicalDriveBlocks cacheBlocks(*machine.controller, "lun:" + logicalLun(1));
    setBusRescanSwitches(false, false);
    EXPECT_TRUE(Operations::deleteLogicalDrives(data, true, false).IsSuccess());
    setBusRescanSwitches(true, true);
    // Neither drive's blocks see any transfer.
    EXPECT_TRUE(failedBlocks.transfers.empty());
    EXPECT_TRUE(cacheBlocks.transfers.empty());
    // The cache drive's relation goes first (action 2 with the flag set), then both are unassigned.
    EXPECT_EQ((std::vector<std::string>{"192:00020001", "81:1", "81:0"}), writes);
    // No rescan is logged while the switches are off.
    EXPECT_EQ(0u, rescans());
}

TEST_F(DeletionTest, AFailedConfigurationWriteStopsTheDeletion)
{
    const DevicePtr data = array(0);
    logicalDrive(data, 0, "0");
    logicalDrive(data, 1, "2048");
    // The write for drive 1, which goes first by offset, fails with sense key 5.
    failing.insert("81:1");
    const Core::OperationReturn result = Operations::deleteLogicalDrives(data, false, false);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ("5", result.GetAttributeString(Return::ATTR_NAME_SCSI_SENSE_KEY));
    // A failing write is not recorded, so an empty list also shows that drive 0 was never written.
    EXPECT_TRUE(writes.empty()) << "drive 0 is not reached";
}

// Primaries go in the order of the cache drives that name them; a cache drive naming a
// drive outside the array stops everything before anything is changed.
TEST_F(DeletionTest, PrimariesOfACacheArrayGoInTheCacheDrivesOrder)
{
    const DevicePtr data = array(0);
    // Array 1 is the cache array. Cache drive 8 names drive 9, which no array holds.
    const DevicePtr cache = array(1, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE);
    auto primary = [](const char* cacheLun) {
        return std::map<std::string, std::string>{
            {Drive::ATTR_NAME_CACHING_ASSOCIATION, Drive::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN},
            {Drive::ATTR_NAME_CACHE_LUN, cacheLun}};
    };
    auto cacheFor = [](const char* primaryLun) {
        return std::map<std::string, std::string>{
            {Drive::ATTR_NAME_CACHING_ASSOCIATION, Drive::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN},
            {Drive::ATTR_NAME_PRIMARY_LUN, primaryLun}};
    };
    logicalDrive(data, 1, "0", primary("7"));
    logicalDrive(data, 2, "100", primary("8"));
    logicalDrive(data, 3, "50");
    logicalDrive(cache, 7, "10", cacheFor("1"));
    const DevicePtr stray = logicalDrive(cache, 8, "20", cacheFor("9"));

    EXPECT_EQ(Return::ATTR_VALUE_STATUS_FAILURE,
              Operations::deleteLogicalDrives(data, false, false).GetAttributeString(Return::ATTR_NAME_STATUS));
    // The failed first run changed nothing.
    EXPECT_TRUE(writes.empty());

    // Now drive 8 names drive 2. Cache drive 8 (offset 20) goes before cache drive 7 (offset 10),
    // and the primaries follow in that same order. Drive 3 has no cache and goes last, although
    // its offset 50 lies between the primaries' offsets.
    Schema::publishText(*stray, Drive::ATTR_NAME_PRIMARY_LUN, "2");
    EXPECT_TRUE(Operations::deleteLogicalDrives(data, false, false).IsSuccess());
    const std::vector<std::string> expected = {
        "192:00030008", "81:8", // drive 2's relation, then its cache drive
        "192:00030007", "81:7", // drive 1's
        "81:2", "81:1", "81:3",
    };
    EXPECT_EQ(expected, writes);
}

TEST_F(DeletionTest, BootEntriesNamingTheVolumeAreCleared)
{
    // Boot entries are looked at here because the controller reports that boot volumes are
    // supported.
    Schema::publishText(*controller, Controller::ATTR_NAME_BOOT_VOLUME_SUPPORTED,
                        Controller::ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE);
    const std::string volume = "600A0B0C0D0E0F101112131415161718";
    Bytes volumeBytes;
    // Turns the 32 hex digits into the 16 bytes that are placed in the parameters buffer.
    for (std::size_t index = 0; index < volume.size(); index += 2)
        volumeBytes.push_back(static_cast<std::uint8_t>(std::stoul(volume.substr(index, 2), nullptr, 16)));
    // The "neither" row puts the identifier at offset 0, which is not a boot entry, so only the
    // configuration write is expected.
    const struct {
        const char* what;
        std::size_t entry;
        bool written;
    } rows[] = {{"primary entry", PRIMARY_BOOT_LUN, true}, {"secondary entry", SECONDARY_BOOT_LUN, true},
                {"neither", 0, false}};
    // Each row starts from zeroed parameters, copies the volume's bytes to its entry and builds a
    // fresh array, so no row sees another row's writes.
    for (const auto& row : rows) {
        parameters.assign(512, 0);
        std::copy(volumeBytes.begin(), volumeBytes.end(), parameters.begin() + static_cast<long>(row.entry));
        writes.clear();
        const DevicePtr data = array(0);
        logicalDrive(data, 0, "0", {{Drive::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, volume}});
        EXPECT_TRUE(Operations::deleteLogicalDrives(data, false, false).IsSuccess()) << row.what;
        // A matching entry adds a write with opcode 99 (0x63) before the configuration write.
        const std::vector<std::string> expected =
            row.written ? std::vector<std::string>{"99:0", "81:0"} : std::vector<std::string>{"81:0"};
        EXPECT_EQ(expected, writes) << row.what;
        if (row.written) {
            // The 16 bytes at the matching entry are zero in what was written.
            EXPECT_EQ(Bytes(16, 0), Bytes(written["99:0"].begin() + static_cast<long>(row.entry),
                                          written["99:0"].begin() + static_cast<long>(row.entry) + 16))
                << row.what;
        }
        // Removes the array so the next row's array 0 does not sit beside this one.
        controller->RemoveDevice(data);
    }
}

} // namespace
