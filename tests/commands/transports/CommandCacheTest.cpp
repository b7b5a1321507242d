/*
 * Drives the command reply cache against one emulated controller and tells, by counting the
 * requests the emulated kernel carried, whether a send was answered from the store or reached the
 * device. The fixture scripts the controller to answer READ_OPCODE with a 512-byte pattern. send()
 * fills the data and sense buffers with 0xEE, builds a request from a Read row and calls
 * CommandCache::sendBMIC with the row's flags. Table tests run their rows in order on one entry,
 * so each row depends on what earlier rows stored. Tests whose rows are independent call
 * CommandCache::reset between them.
 */
#include <gtest/gtest.h>

#include "commands/transports/CacheKeys.h"
#include "commands/transports/CommandCache.h"
#include "sysmod/transport/SendEntryPoints.h"
#include "tests/commands/transports/CommandMachine.h"

#include <algorithm>
#include <cstring>

using namespace Interface::SysMod::Command;
using namespace TransportTest;

namespace {

// The opcode the fixture scripts; other tests pick opcodes of their own so that their replies are
// stored apart from this one.
const std::uint8_t READ_OPCODE = 0x11;
// The length of the scripted reply; a read asking for more still gets only these bytes at its
// front.
const std::uint32_t STORED = 512;

// One controller-command read as the cache sees it.
struct Read {
    std::uint32_t dataLength;
    std::uint32_t senseLength;
    std::uint32_t blockCount;
    std::uint32_t direction;
    // A bypassing read is sent to the controller, and the step after it shows that replies stored
    // before it still answer.
    bool bypassCache;
    // A no-update read may be answered from the store, but a reply it fetches on a miss is not
    // kept, so a later plain read of the same shape is sent again.
    bool noCacheUpdate;
};

// Reads the whole scripted reply with 32 sense bytes and no block count; most rows start from this
// shape.
const Read PLAIN = {STORED, 32, 0, DIRECTION_IN, false, false};

// Takes the row by value and returns a copy with only the three lengths changed, so wrapping
// flagged(...) keeps its flags and direction.
Read with(Read read, std::uint32_t dataLength, std::uint32_t senseLength = 32, std::uint32_t blockCount = 0)
{
    read.dataLength = dataLength;
    read.senseLength = senseLength;
    read.blockCount = blockCount;
    return read;
}

// Starts from PLAIN, so the lengths stay at 512, 32 and 0 unless the result is wrapped in with().
Read flagged(bool bypassCache, bool noCacheUpdate, std::uint32_t direction = DIRECTION_IN)
{
    Read read = PLAIN;
    read.bypassCache = bypassCache;
    read.noCacheUpdate = noCacheUpdate;
    read.direction = direction;
    return read;
}

// What came back of one send.
struct Outcome {
    bool result;
    // Copies of the caller's buffers after the send; bytes that nothing wrote still read 0xEE.
    Bytes data;
    Bytes sense;
    std::uint8_t scsiStatus;
    std::uint16_t commandStatus;
};

class CommandCacheTest : public ::testing::Test {
protected:
    // Every test in this fixture gets the READ_OPCODE reply scripted before its body runs; the
    // cache stays off until a test switches it on.
    CommandCacheTest()
    {
        Emu::ScsiReply reply = dataReply(pattern(STORED));
        controller().onBmic(READ_OPCODE, reply);
    }

    Emu::ScriptedTarget& controller() { return *machine.controller; }

    // By default it addresses the controller's own record with the fixture's opcode.
    Outcome send(const Read& read, const std::string& address = controllerRecord(), std::uint8_t opcode = READ_OPCODE)
    {
        // The 0xEE fill makes untouched bytes visible, so the checks can tell written zeros from
        // bytes that were left alone.
        Bytes data(read.dataLength, 0xEE);
        Bytes sense(read.senseLength, 0xEE);
        BMICRequest request = {};
        request.direction = read.direction;
        request.timeout = 30;
        request.opcode = opcode;
        request.data = data.data();
        request.dataLength = read.dataLength;
        request.sense = sense.data();
        request.senseLength = read.senseLength;
        request.blockCount = read.blockCount;
        // The request is passed by reference, so the SCSI and command status the send sets are
        // read back from it.
        const bool result = CommandCache::sendBMIC(ParsedDeviceAddress(address), request, read.bypassCache, read.noCacheUpdate);
        return {result, data, sense, request.scsiStatus, request.commandStatus};
    }

    CommandMachine machine;
};

// Each row runs after the ones above it on the same controller entry.
TEST_F(CommandCacheTest, ControllerReadsAreAnsweredByTheHitRule)
{
    // Turns on the cache and new entries and makes the controller's entry; without that entry
    // nothing would be stored.
    machine.cacheOn();
    // The rows trace the hit rule: a stored reply answers a read with the same sense length and
    // block count whose data length is no longer than the stored one. A longer read is sent and
    // replaces the stored reply. After the 1024-byte read is kept, the 512-byte PLAIN read is cut
    // from it and reports status 3, like the 256-byte cut from the 512-byte reply.
    const struct {
        const char* what;
        Read read;
        bool sent;
        std::uint16_t commandStatus;
    } steps[] = {
        {"the first read goes to the controller", PLAIN, true, 0},
        {"the same read is answered from the store", PLAIN, false, 0},
        {"a shorter read is cut from the store and reads as an overrun", with(PLAIN, 256), false, 3},
        {"a longer read is sent and replaces the stored one", with(PLAIN, 1024), true, 0},
        {"the first read is now cut from the longer reply", PLAIN, false, 3},
        {"another sense length misses", with(PLAIN, 1024, 14), true, 0},
        {"another block count misses", with(PLAIN, 1024, 14, 1), true, 0},
        {"a bypassing read is sent", flagged(true, false), true, 0},
        {"and the reply stored before it still answers", with(PLAIN, 1024, 14, 1), false, 0},
        {"a no-update read is answered from the store", with(flagged(false, true), 1024, 14, 1), false, 0},
        {"a no-update read that misses is sent", with(flagged(false, true), 512, 14, 2), true, 0},
        {"and is not kept", with(PLAIN, 512, 14, 2), true, 0},
        {"which the plain read kept", with(PLAIN, 512, 14, 2), false, 0},
    };
    for (const auto& step : steps) {
        // The count of kernel sends taken before this row tells whether the row reached the
        // controller.
        const std::size_t before = machine.sendCount();
        const Outcome outcome = send(step.read);
        EXPECT_TRUE(outcome.result) << step.what;
        EXPECT_EQ(step.sent ? before + 1 : before, machine.sendCount()) << step.what;
        EXPECT_EQ(step.commandStatus, outcome.commandStatus) << step.what;
        // Only the first min(dataLength, 512) bytes are compared because the scripted reply is 512
        // bytes, so the tail of a 1024-byte read is left unchecked.
        const std::size_t held = std::min<std::size_t>(step.read.dataLength, STORED);
        EXPECT_EQ(pattern(held), Bytes(outcome.data.begin(), outcome.data.begin() + held)) << step.what;
        // A read cut from the store reports status 3 and must leave the whole sense buffer zeroed
        // rather than holding the 0xEE fill.
        if (step.commandStatus == 3) {
            EXPECT_EQ(Bytes(step.read.senseLength, 0), outcome.sense) << step.what;
        }
    }
}

// A reply ending in zeros comes back whole, whatever the reader's buffer held, from the store
// as from the controller, and cut anywhere.
TEST_F(CommandCacheTest, RepliesEndingInZerosComeBackWhole)
{
    // An opcode of its own, so this reply does not share a stored entry with the fixture's
    // 512-byte pattern.
    const std::uint8_t opcode = 0x12;
    // 300 bytes: 0x5A at 0..69, zeros at 70..139, 0x33 at 140..149 and zeros to the end. The cuts
    // at 145, 200 and 150 fall inside the second run, inside the trailing zeros, and right after
    // the last 0x33.
    Bytes reply(300, 0);
    std::fill(reply.begin(), reply.begin() + 70, 0x5A);
    std::fill(reply.begin() + 140, reply.begin() + 150, 0x33);
    controller().onBmic(opcode, dataReply(reply));
    machine.cacheOn();
    const struct {
        const char* what;
        std::uint32_t length;
        bool sent;
        std::uint16_t commandStatus;
    } steps[] = {
        {"the first read goes to the controller", 300, true, 0},
        {"the same read is answered from the store", 300, false, 0},
        {"a cut within the nonzero bytes", 145, false, 3},
        {"a cut within the trailing zeros", 200, false, 3},
        {"a cut at the last nonzero byte", 150, false, 3},
    };
    for (const auto& step : steps) {
        const std::size_t before = machine.sendCount();
        const Outcome outcome = send(with(PLAIN, step.length), controllerRecord(), opcode);
        EXPECT_TRUE(outcome.result) << step.what;
        EXPECT_EQ(step.sent ? before + 1 : before, machine.sendCount()) << step.what;
        EXPECT_EQ(step.commandStatus, outcome.commandStatus) << step.what;
        // The full requested length is compared, so the reply's zero bytes must overwrite the 0xEE
        // fill whether the answer came from the controller or from the store.
        EXPECT_EQ(Bytes(reply.begin(), reply.begin() + step.length), outcome.data) << step.what;
    }
}

// Anything but a data-in read empties the controller's entry first, stored scans included,
// whatever the flags say. Each row adds a volume after the scan was stored.
TEST_F(CommandCacheTest, WritesAndCommandsWithoutDataEmptyTheEntry)
{
    // Each row adds a disk under a new name and LUN so that the scan has a new volume to find. The
    // third row sends to a drive behind the controller, yet it still empties the controller's
    // entry.
    const struct {
        const char* what;
        Read command;
        std::string address;
        const char* disk;
    } rows[] = {
        {"a write to the controller", flagged(false, false, DIRECTION_OUT), controllerRecord(), "sdb"},
        {"a bypassing write", flagged(true, false, DIRECTION_OUT), controllerRecord(), "sdc"},
        {"a command without data to a drive", flagged(false, false, DIRECTION_NONE),
         deviceRecord("0000000000000501", "PHYSICAL_DRIVE", "5"), "sdd"},
    };
    // Incremented before each use, so the rows add LUNs 1, 2 and 3 under host0.
    unsigned lun = 0;
    for (const auto& row : rows) {
        // Remakes the entry that the previous row's reset removed.
        machine.cacheOn();
        Common::list<std::string> volumes;
        // This first scan is stored, and the next check relies on that.
        const int before = CommandCache::discoverStorageVolumes(controllerRecord(), volumes);
        send(PLAIN);
        SysfsBuilder& sysfs = machine.machine().sysfs();
        ++lun;
        sysfs.blockDevice(sysfs.scsiDevice(PCI + "/host0", 0, lun, "0", lun), row.disk, "100");
        // The new volume is already in sysfs, yet the count is unchanged, which shows the scan was
        // answered from the store.
        EXPECT_EQ(before, CommandCache::discoverStorageVolumes(controllerRecord(), volumes)) << row.what;

        send(row.command, row.address);
        // After the command the entry holds no reads and no scan but stays enabled, so the rescan
        // sees the added volume.
        EXPECT_FALSE(CommandCache::hasCachedReads(controllerRecord())) << row.what;
        EXPECT_TRUE(CommandCache::isDeviceCacheEnabled(controllerRecord())) << row.what;
        EXPECT_EQ(before + 1, CommandCache::discoverStorageVolumes(controllerRecord(), volumes)) << row.what;
        // Empties the whole cache, so the next row starts with no entry and no stored scan.
        CommandCache::reset();
    }
}

// A reply that says "try again" is never kept, so the retry reaches the device; other check
// conditions are kept and replayed with their sense.
TEST_F(CommandCacheTest, TransientRepliesAreNeverKept)
{
    // Builds a reply with status 0x02 and sense carrying the given sense key and ASC, with ASCQ
    // zero.
    auto checkCondition = [](std::uint8_t key, std::uint8_t asc) {
        Emu::ScsiReply reply;
        reply.status = 0x02;
        reply.sense = {0x70, 0, key, 0, 0, 0, 0, 10, 0, 0, 0, 0, asc, 0x00};
        return reply;
    };
    auto status = [](std::uint8_t value) {
        Emu::ScsiReply reply;
        reply.status = value;
        return reply;
    };
    const struct {
        const char* what;
        Emu::ScsiReply reply;
        bool kept;
    } rows[] = {
        {"unit attention", checkCondition(0x06, 0x29), false},
        {"not ready, becoming ready", checkCondition(0x02, 0x04), false},
        {"illegal request, becoming ready", checkCondition(0x05, 0x04), false},
        {"busy", status(0x08), false},
        {"task set full", status(0x28), false},
        {"medium error", checkCondition(0x03, 0x11), true},
        {"not ready for another cause", checkCondition(0x02, 0x3A), true},
    };
    // Pre-incremented, so the rows script and read opcodes from 0x41 upward and no row can hit a
    // reply that another row stored.
    std::uint8_t opcode = 0x40;
    for (const auto& row : rows) {
        machine.cacheOn();
        controller().onBmic(++opcode, row.reply);
        // The first send reaches the controller in every row; only the count around the second
        // send shows whether the reply was kept.
        const Outcome first = send(PLAIN, controllerRecord(), opcode);
        const std::size_t before = machine.sendCount();
        const Outcome second = send(PLAIN, controllerRecord(), opcode);
        EXPECT_EQ(row.kept ? before : before + 1, machine.sendCount()) << row.what;
        // A replayed reply must carry the same SCSI status and sense as the live one, and a resent
        // one must match it too.
        EXPECT_EQ(first.scsiStatus, second.scsiStatus) << row.what;
        EXPECT_EQ(first.sense, second.sense) << row.what;
        CommandCache::reset();
    }
}

// Each row leaves the cache in a state where the controller read is not kept, so two identical
// sends must add two kernel requests.
TEST_F(CommandCacheTest, NothingIsKeptWithoutAnEnabledEntry)
{
    const struct {
        const char* what;
        void (*prepare)();
        std::string address;
    } rows[] = {
        {"cache off", [] {}, controllerRecord()},
        {"cache on without entries", [] { CommandCache::setEnabled(true); }, controllerRecord()},
        {"entry made while new entries start off",
         [] {
             CommandCache::setEnabled(true);
             // The entry is made while the default for new entries is still off, and this row
             // expects it to keep nothing.
             CommandCache::createDeviceEntry(controllerRecord());
         },
         controllerRecord()},
        {"a device of another adapter",
         [] {
             CommandCache::setEnabled(true);
             CommandCache::setDeviceDefaultEnabled(true);
             // The entry belongs to the controller's adapter path, while this row sends to a
             // record under another PCI path.
             CommandCache::createDeviceEntry(controllerRecord());
         },
         addressRecord({{3, "/sys/devices/pci0000:00/0000:06:00.0"}, {4, CONTROLLER_NODE}, {20, "0"}})},
        // Such records would all share one entry, and the replies of unrelated devices.
        {"a record without an adapter path",
         [] {
             CommandCache::setEnabled(true);
             CommandCache::setDeviceDefaultEnabled(true);
             // Nothing is kept even though an entry was made for this exact record, because the
             // record has no adapter path.
             CommandCache::createDeviceEntry(addressRecord({{4, CONTROLLER_NODE}, {20, "0"}}));
         },
         addressRecord({{4, CONTROLLER_NODE}, {20, "0"}})},
    };
    for (const auto& row : rows) {
        row.prepare();
        const std::size_t before = machine.sendCount();
        send(PLAIN, row.address);
        send(PLAIN, row.address);
        EXPECT_EQ(before + 2, machine.sendCount()) << row.what;
        // Empties the cache and the switches' effects before the next row prepares its own state.
        CommandCache::reset();
    }
}

TEST_F(CommandCacheTest, ScsiReadsAreKeyedByDeviceAndCommand)
{
    machine.cacheOn();
    // Two scripted replies told apart by their seed, so the data check shows which command's reply
    // came back.
    controller().onScsi("", {0x12, 0x01, 0x83}, dataReply(pattern(96, 0x40)));
    controller().onScsi("", {0x12}, dataReply(pattern(96)));
    const std::string drive = deviceRecord("0000000000000501", "PHYSICAL_DRIVE", "5");
    const std::string other = deviceRecord("0000000000000601", "PHYSICAL_DRIVE", "6");
    // Builds a six-byte CDB with the evpd, page and length arguments in bytes 1, 2 and 4.
    auto inquiry = [](std::uint8_t evpd, std::uint8_t page, std::uint8_t length) {
        return Bytes{0x12, evpd, page, 0, length, 0};
    };
    const struct {
        const char* what;
        Bytes cdb;
        std::string address;
        bool sent;
        std::uint16_t commandStatus;
    } steps[] = {
        {"standard inquiry of 96 bytes", inquiry(0, 0, 96), drive, true, 0},
        {"of 36 bytes, cut from the store", inquiry(0, 0, 36), drive, false, 3},
        {"the identification page is another command", inquiry(1, 0x83, 96), drive, true, 0},
        {"another drive is another key", inquiry(0, 0, 96), other, true, 0},
        {"and is kept apart", inquiry(0, 0, 96), other, false, 0},
    };
    for (const auto& step : steps) {
        // The buffer is sized from CDB byte 4, so each read asks for exactly the allocation length
        // its CDB names.
        Bytes data(step.cdb[4], 0xEE);
        Bytes sense(32, 0);
        SCSIRequest request = {};
        request.direction = DIRECTION_IN;
        request.cdb = step.cdb.data();
        request.cdbLength = static_cast<std::uint8_t>(step.cdb.size());
        request.data = data.data();
        request.dataLength = static_cast<std::uint32_t>(data.size());
        request.sense = sense.data();
        request.senseLength = 32;
        const std::size_t before = machine.sendCount();
        EXPECT_TRUE(CommandCache::sendSCSI(ParsedDeviceAddress(step.address), request, false, false)) << step.what;
        EXPECT_EQ(step.sent ? before + 1 : before, machine.sendCount()) << step.what;
        EXPECT_EQ(step.commandStatus, request.commandStatus) << step.what;
        // Rows with a nonzero byte 1 expect the seeded reply and the others the unseeded one; the
        // 36-byte read must equal the first 36 bytes of the stored 96.
        EXPECT_EQ(pattern(data.size(), step.cdb[1] ? 0x40 : 0), data) << step.what;
    }
}

// The same command with another buffer size falls on the same key; anything else in the CDB,
// or another device, is another key.
TEST(CacheKeyTest, AllocationLengthsAreLeftOutOfScsiKeys)
{
    const std::string drive = deviceRecord("0000000000000501", "PHYSICAL_DRIVE", "5");
    // Another adapter path but the same LUN field as drive; a row expects it to give the same key.
    const std::string sameLun = addressRecord({{3, "/elsewhere"}, {21, "CISS:0000000000000501"}});
    const std::string controller = controllerRecord();
    // For each CDB length the rows check which bytes are left out of the key: byte 4 for 6 bytes,
    // 7-8 for 10, 6-9 for 12 and 10-13 for 16. Changing any other byte changes the key, and an
    // 8-byte CDB keeps every byte.
    const struct {
        const char* what;
        Bytes first;
        Bytes second;
        std::string secondAddress;
        bool same;
    } rows[] = {
        {"6-byte, byte 4", {0x12, 0, 0, 0, 36, 0}, {0x12, 0, 0, 0, 96, 0}, drive, true},
        {"6-byte, byte 3", {0x12, 0, 0, 1, 36, 0}, {0x12, 0, 0, 0, 36, 0}, drive, false},
        {"10-byte, bytes 7-8", {0x4D, 0, 0x2F, 0, 0, 0, 0, 0, 64, 0}, {0x4D, 0, 0x2F, 0, 0, 0, 0, 2, 0, 0}, drive, true},
        {"10-byte, byte 2", {0x4D, 0, 0x2F, 0, 0, 0, 0, 0, 64, 0}, {0x4D, 0, 0x0D, 0, 0, 0, 0, 0, 64, 0}, drive, false},
        {"12-byte, bytes 6-9", {0xA0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {0xA0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0}, drive,
         true},
        {"16-byte, bytes 10-13", {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0},
         {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9, 0, 0}, drive, true},
        {"16-byte, byte 9", {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 32, 0, 0},
         {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, drive, false},
        {"another LUN", {0x12, 0, 0, 0, 36, 0}, {0x12, 0, 0, 0, 36, 0}, controller, false},
        {"the same LUN through another record", {0x12, 0, 0, 0, 36, 0}, {0x12, 0, 0, 0, 36, 0}, sameLun, true},
        {"a length no CDB has keeps every byte", {0x12, 0, 0, 0, 36, 0, 0, 0}, {0x12, 0, 0, 0, 96, 0, 0, 0}, drive,
         false},
    };
    for (const auto& row : rows) {
        SCSIRequest first = {};
        first.cdb = row.first.data();
        first.cdbLength = static_cast<std::uint8_t>(row.first.size());
        // Copying the first request leaves every other field equal, so only the CDB and the
        // address can change the key.
        SCSIRequest second = first;
        second.cdb = row.second.data();
        second.cdbLength = static_cast<std::uint8_t>(row.second.size());
        EXPECT_EQ(row.same, CommandCache::Detail::scsiKey(ParsedDeviceAddress(drive), first)
                                == CommandCache::Detail::scsiKey(ParsedDeviceAddress(row.secondAddress), second))
            << row.what;
    }
}

// Takes every adapter as a controller of the family, and counts what it was asked.
class CountingPredicate : public Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate {
public:
    // Counts each call and reports every adapter as FamilyController, so a test can tell from
    // asked whether discovery actually scanned.
    bool Evaluate(const DeviceAddressFields&, Interface::SysMod::Discovery::EnStorageAdapterType& kind) override
    {
        ++asked;
        kind = Interface::SysMod::Discovery::FamilyController;
        return true;
    }
    unsigned asked = 0;
};

// The first adapter discovery with the cache on is kept for the process and makes the
// controllers' entries; once switched off and on again, the table stays empty for good.
TEST_F(CommandCacheTest, AdaptersAreDiscoveredOnceAndMakeTheEntries)
{
    SysfsBuilder::PciDevice adapter;
    adapter.vendor = "0xf00d";
    adapter.subsystemVendor = "0xf00d";
    SysfsBuilder& sysfs = machine.machine().sysfs();
    sysfs.scsiDevice(sysfs.scsiHost(sysfs.pciDevice(adapter), 0, adapter.driver), 0, 0, "12", 2);
    machine.machine().node("/dev/sg2", Emu::NodeKind::ScsiGeneric);
    CommandCache::setEnabled(true);
    CommandCache::setDeviceDefaultEnabled(true);
    Common::list<std::string> controllers, csmi, nvme, other;
    CountingPredicate first;
    // The first discovery with the cache and new entries on scans and creates the controller's
    // entry, enabled.
    CommandCache::discoverStorageAdapters(controllers, csmi, nvme, other, first);
    ASSERT_EQ(1u, controllers.size());
    EXPECT_NE(0u, first.asked);
    EXPECT_TRUE(CommandCache::isDeviceCacheEnabled(controllerRecord())) << "the same adapter path";

    CountingPredicate later;
    Common::list<std::string> again, csmiAgain, nvmeAgain, otherAgain;
    // The second call asks the predicate nothing and returns the same list, because the first
    // result is held for the process.
    CommandCache::discoverStorageAdapters(again, csmiAgain, nvmeAgain, otherAgain, later);
    EXPECT_EQ(0u, later.asked);
    EXPECT_EQ(std::vector<std::string>(controllers.begin(), controllers.end()),
              std::vector<std::string>(again.begin(), again.end()));

    // Setting the switch to the value it already has changes neither the device default nor the
    // stored entries.
    CommandCache::setEnabled(true);
    EXPECT_TRUE(CommandCache::isDeviceDefaultEnabled()) << "an unchanged switch keeps the default";
    EXPECT_TRUE(CommandCache::hasDeviceEntry(controllerRecord())) << "and the entries";

    // Switching off clears the default. Per the checks below, every discovery then scans, and
    // after switching back on, discovery no longer makes entries.
    CommandCache::setEnabled(false);
    EXPECT_FALSE(CommandCache::isDeviceDefaultEnabled());
    CommandCache::discoverStorageAdapters(again, csmiAgain, nvmeAgain, otherAgain, later);
    EXPECT_NE(0u, later.asked) << "with the cache off every call scans";
    CommandCache::setEnabled(true);
    CommandCache::setDeviceDefaultEnabled(true);
    CommandCache::discoverStorageAdapters(again, csmiAgain, nvmeAgain, otherAgain, later);
    EXPECT_FALSE(CommandCache::hasDeviceEntry(controllerRecord()));
    // Setting an entry's switch on a record that has no entry, then clearing it, still leaves no
    // entry.
    CommandCache::setDeviceEnabledIfChanged(controllerRecord(), true);
    CommandCache::clearDevice(controllerRecord());
    EXPECT_FALSE(CommandCache::hasDeviceEntry(controllerRecord()));
}

TEST_F(CommandCacheTest, EntrySwitchesKeepOrDropWhatIsStored)
{
    machine.cacheOn();
    Common::list<std::string> volumes;
    // A stored volume scan does not count as a cached read, as the next check shows.
    CommandCache::discoverStorageVolumes(controllerRecord(), volumes);
    EXPECT_FALSE(CommandCache::hasCachedReads(controllerRecord())) << "stored scans are no reads";
    send(PLAIN);
    EXPECT_TRUE(CommandCache::hasCachedReads(controllerRecord()));

    // Setting the value the entry already has keeps its reads; switching it off drops them but
    // keeps the entry, which then stores nothing.
    CommandCache::setDeviceEnabledIfChanged(controllerRecord(), true);
    EXPECT_TRUE(CommandCache::hasCachedReads(controllerRecord())) << "no change, nothing dropped";
    CommandCache::setDeviceEnabledIfChanged(controllerRecord(), false);
    EXPECT_FALSE(CommandCache::hasCachedReads(controllerRecord()));
    EXPECT_TRUE(CommandCache::hasDeviceEntry(controllerRecord()));
    send(PLAIN);
    EXPECT_FALSE(CommandCache::hasCachedReads(controllerRecord())) << "a disabled entry keeps nothing";
    // After clearing and switching back on, the read just stored is dropped by clearDevice while
    // the entry stays enabled.
    CommandCache::clearDevice(controllerRecord());
    CommandCache::setDeviceEnabledIfChanged(controllerRecord(), true);
    send(PLAIN);
    CommandCache::clearDevice(controllerRecord());
    EXPECT_FALSE(CommandCache::hasCachedReads(controllerRecord()));
    EXPECT_TRUE(CommandCache::isDeviceCacheEnabled(controllerRecord()));
}

} // namespace
