/*
 * Tests the identify-LED blink and the LED-information read against a maintenance record held in
 * the fixture: the read command's script replies with held and the write command's script replaces
 * held with the bytes sent, so after an operation held shows what was written back. Helpers read
 * and write little-endian words at the layout's offsets and build zeroed records of a chosen
 * length and extended-area offset. The cases cover how the arguments set duration and entries,
 * where entries go on controllers of at most and more than 128 drives, which records are refused
 * without a write, how command failures are reported, which drives each device kind selects, and
 * which devices the blink filter refuses.
 */
#include <gtest/gtest.h>

#include "ControlTree.h"
#include "ScriptedRoute.h"
#include "operations/control/ReadDeviceLEDInfo.h"
#include "operations/control/WriteDeviceBlink.h"
#include "structures/payloads/DriveOperationPayloads.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

// The identify-LED blink and the LED information read, against a controller whose maintenance
// record the test holds: SENSE MAINTENANCE reads it, SET MAINTENANCE replaces it. Records are
// written by hand at the layout's offsets: duration at 0, elapsed at 4, the basic drive entries
// from 8, the extended area's offset at 264, the total length at 268.

using namespace ControlTest;
using Bytes = std::vector<std::uint8_t>;

namespace {

const std::size_t DURATION = 0, ELAPSED = 4, BASIC = 8, EXTENDED_OFFSET = 264, TOTAL_LENGTH = 268;

// Little-endian read: the loop starts at the highest byte and shifts each lower one in, so 0x84
// 0x03 0x00 0x00 reads as 900.
std::uint32_t readWord(const Bytes& bytes, std::size_t at, std::size_t width = 4)
{
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | bytes[at + i];
    return value;
}

void putWord(Bytes& bytes, std::size_t at, std::uint32_t value, std::size_t width = 4)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A record of the given length with its extended area at the given offset (0: none).
Bytes record(std::size_t length = 512, std::uint16_t extendedOffset = 0)
{
    Bytes bytes(length, 0);
    // The extended offset is a 16-bit field and the total length a 32-bit one.
    putWord(bytes, EXTENDED_OFFSET, extendedOffset, 2);
    putWord(bytes, TOTAL_LENGTH, static_cast<std::uint32_t>(length));
    return bytes;
}

class MaintenanceController : public ::testing::Test {
protected:
    // Both scripts reach held through this, so they use whatever record a test assigns later,
    // after the fixture is built.
    explicit MaintenanceController(unsigned short maxPhysical = 128) : tree(maxPhysical)
    {
        route.bmic[0x17] = [this](BMICRequest& request) { return replyWith(held)(request); };
        route.bmic[0x16] = [this](BMICRequest& request) {
            // Exactly dataLength bytes are copied, so held's size shows the length of the record
            // sent; tests check it stays 512.
            held.assign(static_cast<std::uint8_t*>(request.data),
                        static_cast<std::uint8_t*>(request.data) + request.dataLength);
            return true;
        };
    }

    // A null interval or concatenate leaves that argument out; the operation runs through the
    // device's Accept.
    Core::OperationReturn blink(Core::Device& device, const char* interval, const char* concatenate = nullptr)
    {
        Operations::WriteDeviceBlink operation;
        if (interval)
            operation.addArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_APPLY, Core::Attribute("ATTR_NAME_BLINK_INTERVAL", interval)));
        if (concatenate)
            operation.addArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_APPLY, Core::Attribute("ATTR_NAME_CONCATENATE", concatenate)));
        return device.Accept(operation);
    }

    Core::OperationReturn ledInfo()
    {
        Operations::ReadDeviceLEDInfo operation;
        return tree.controller->Accept(operation);
    }

    // Counts the write commands sent, which shows whether a failing blink wrote anything back.
    std::size_t sets() const { return route.sentBmic(0x16).size(); }

    ScriptedRoute route;
    ControlTree tree;
    Bytes held = record();
};

class ExtendedMaintenanceController : public MaintenanceController {
protected:
    // 300 drives need the extended layout: the record is 812 bytes with its extended area at 512,
    // one byte per drive.
    ExtendedMaintenanceController() : MaintenanceController(300) { held = record(512 + 300, 512); }
};

TEST_F(MaintenanceController, TheArgumentsSetDurationAndEntries)
{
    const DevicePtr drive = tree.drive(3);
    // Expected durations are the interval's leading digits times ten plus one, so "86400" gives
    // 864001, "5" gives 51 and no argument gives 1; past 32 bits the value stays at 0xFFFFFFFF.
    // Without concatenation elapsed goes to 0 and only drive 3 keeps an entry, 0x01; with it, 0x01
    // is added to drive 3 and other entries stay; interval 0 with concatenation leaves everything
    // as read.
    struct Row {
        const char* what;
        const char* interval;
        const char* concatenate;
        std::uint32_t duration;
        std::uint32_t elapsed;
        std::uint8_t entry3; // the selected drive's entry
        std::uint8_t entry5; // another drive's entry, 0x03 before the run
    } rows[] = {
        {"no argument", nullptr, nullptr, 1, 0, 0x01, 0x00},
        {"a day", "86400", nullptr, 864001, 0, 0x01, 0x00},
        {"digits then letters", "15abc", nullptr, 151, 0, 0x01, 0x00},
        {"leading blanks", "  7", nullptr, 71, 0, 0x01, 0x00},
        {"an interval past 32 bits saturates", "99999999999", nullptr, 0xFFFFFFFFu, 0, 0x01, 0x00},
        {"another concatenation text is off", "5", "ATTR_VALUE_CONCATENATE_FALSE", 51, 0, 0x01, 0x00},
        {"joining a running blink", "5", "ATTR_VALUE_CONCATENATE_TRUE", 51, 0, 0x83, 0x03},
        {"stopping it for the drive", "0", "ATTR_VALUE_CONCATENATE_TRUE", 900, 40, 0x82, 0x03},
    };
    // Each row starts from the same record: duration 900, elapsed 40, drive 3's entry 0x82, drive
    // 5's entry 0x03.
    for (const Row& row : rows) {
        held = record();
        putWord(held, DURATION, 900);
        putWord(held, ELAPSED, 40);
        held[BASIC + 3] = 0x82;
        held[BASIC + 5] = 0x03;
        held[300] = 0x5A; // reserved: sent back as read
        const Core::OperationReturn result = blink(*drive, row.interval, row.concatenate);
        EXPECT_TRUE(result.IsSuccess()) << row.what;
        EXPECT_EQ(row.duration, readWord(held, DURATION)) << row.what;
        EXPECT_EQ(row.elapsed, readWord(held, ELAPSED)) << row.what;
        EXPECT_EQ(row.entry3, held[BASIC + 3]) << row.what;
        EXPECT_EQ(row.entry5, held[BASIC + 5]) << row.what;
        EXPECT_EQ(0x5A, held[300]) << row.what;
        EXPECT_EQ(512u, held.size()) << row.what;
    }
}

// An extended area inside a controller of up to 128 drives gets the same entries as the basic one.
TEST_F(MaintenanceController, AnExtendedAreaOfASmallControllerMirrorsTheBasicOne)
{
    // 700 bytes with the area at 512 hold 128 entries (512 to 639), so drive 127's entry is
    // written in both areas and one write is sent.
    held = record(700, 512);
    const DevicePtr drive = tree.drive(127);
    EXPECT_TRUE(blink(*drive, "1").IsSuccess());
    EXPECT_EQ(0x01, held[BASIC + 127]);
    EXPECT_EQ(0x01, held[512 + 127]);
    EXPECT_EQ(1u, sets());
}

TEST_F(ExtendedMaintenanceController, BeyondAHundredAndTwentyEightDrivesOnlyTheExtendedAreaCarriesEntries)
{
    held[BASIC + 2] = 0x01; // what a controller left in the basic area goes back as zeros
    const DevicePtr drive = tree.drive(299);
    EXPECT_TRUE(blink(*drive, "2").IsSuccess());
    EXPECT_EQ(0x01, held[512 + 299]);
    EXPECT_EQ(0x00, held[BASIC + 2]);
    const Core::OperationReturn info = ledInfo();
    // Interval 2 was stored as duration 21, which the read reports unchanged.
    EXPECT_EQ("21", info.GetAttributeString("ATTR_NAME_IDENTIFY_ORIGINAL_DURATION"));
    EXPECT_EQ("1", info.GetAttributeString("ATTR_NAME_NUM_DEVICES_IDENTIFYING"));
}

// Entries the record does not hold: the blink fails without writing anything back, the
// information read publishes nothing.
TEST_F(ExtendedMaintenanceController, EntriesOutsideTheRecordFailWithoutASet)
{
    // 812 bytes with offset 0 have no extended area for 300 drives; offset 600 needs bytes up to
    // 899, past the 812 the record holds.
    struct Row {
        const char* what;
        Bytes record;
    } rows[] = {
        {"no extended area above 128 drives", record(812, 0)},
        {"an extended area past the record", record(812, 600)},
    };
    const DevicePtr drive = tree.drive(1);
    for (const Row& row : rows) {
        // Clearing the sent list lets each row count only its own writes.
        route.bmics.clear();
        held = row.record;
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", blink(*drive, "5").GetAttributeString("ATTR_NAME_STATUS")) << row.what;
        EXPECT_EQ(0u, sets()) << row.what;
        const Core::OperationReturn info = ledInfo();
        EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", info.GetAttributeString("ATTR_NAME_STATUS")) << row.what;
        EXPECT_FALSE(info.HasAttribute("ATTR_NAME_NUM_DEVICES_IDENTIFYING")) << row.what;
    }
}

TEST_F(ExtendedMaintenanceController, ARecordTooShortForItsDrivesFails)
{
    // With the area at 512, 600 bytes hold only 88 of the 300 entries.
    held = record(600, 512);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", blink(*tree.drive(1), "5").GetAttributeString("ATTR_NAME_STATUS"));
    EXPECT_EQ(0u, sets());
}

TEST_F(MaintenanceController, ASmallControllerWhoseExtendedAreaLiesOutsideTheRecordFails)
{
    // 500 plus 128 entries needs 628 bytes, more than 512, so a controller of 128 drives also
    // refuses a record whose extended area does not fit.
    held = record(512, 500);
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", blink(*tree.drive(1), "5").GetAttributeString("ATTR_NAME_STATUS"));
    EXPECT_EQ(0u, sets());
}

TEST_F(MaintenanceController, CommandFailuresAreReported)
{
    const DevicePtr drive = tree.drive(1);
    // A refused read reports SCSI status 4 and no write follows; the LED read then publishes no
    // duration.
    route.bmic[0x17] = refused;
    Core::OperationReturn result = blink(*drive, "5");
    EXPECT_EQ("4", result.GetAttributeString("ATTR_NAME_SCSI_COMMAND_STATUS"));
    EXPECT_EQ(0u, sets());
    EXPECT_FALSE(ledInfo().HasAttribute("ATTR_NAME_IDENTIFY_ORIGINAL_DURATION"));

    route.bmic[0x17] = [this](BMICRequest& request) { return replyWith(held)(request); };
    // With the read restored, a refused write is reported the same way.
    route.bmic[0x16] = refused;
    result = blink(*drive, "5");
    EXPECT_EQ("4", result.GetAttributeString("ATTR_NAME_SCSI_COMMAND_STATUS"));
    // The record always comes fresh from the controller and never enters the reply cache: the
    // cache is bypassed (which also keeps no reply, whatever else the command asks).
    for (const SentBmic& sent : route.bmics)
        EXPECT_EQ(CacheMode::BYPASS, sent.mode) << int(sent.request.opcode);
}

TEST_F(MaintenanceController, LedInformationCountsEveryEntryThatIsNotZero)
{
    struct Row {
        const char* what;
        std::uint32_t duration;
        std::vector<std::uint8_t> entries;
        const char* elapsed; // null: not published
        const char* identifying;
    } rows[] = {
        {"nothing set", 0, {}, nullptr, "0"},
        {"any bit counts", 51, {0x01, 0x00, 0x80, 0x00, 0x01}, "7", "3"},
    };
    // Elapsed is 7 in every row but is published only when the duration is not 0; entries 0x01,
    // 0x80 and 0x01 are not zero, giving a count of 3, so any bit counts, not just 0x01.
    for (const Row& row : rows) {
        held = record();
        putWord(held, DURATION, row.duration);
        putWord(held, ELAPSED, 7);
        std::copy(row.entries.begin(), row.entries.end(), held.begin() + BASIC);
        const Core::OperationReturn info = ledInfo();
        EXPECT_EQ(std::to_string(row.duration), info.GetAttributeString("ATTR_NAME_IDENTIFY_ORIGINAL_DURATION"))
            << row.what;
        EXPECT_EQ(row.elapsed != nullptr, info.HasAttribute("ATTR_NAME_IDENTIFY_ELAPSED_DURATION")) << row.what;
        if (row.elapsed) {
            EXPECT_EQ(row.elapsed, info.GetAttributeString("ATTR_NAME_IDENTIFY_ELAPSED_DURATION")) << row.what;
        }
        EXPECT_EQ(row.identifying, info.GetAttributeString("ATTR_NAME_NUM_DEVICES_IDENTIFYING")) << row.what;
    }
}

TEST(LedInformation, AControllerWithoutDrivesReadsNoEntry)
{
    ScriptedRoute route;
    // maxPhysical 0 puts the entry set at BASIC outside the drive range, so the count is 0.
    ControlTree tree(0);
    Bytes held = record();
    held[BASIC] = 0x01;
    route.bmic[0x17] = replyWith(held);
    Operations::ReadDeviceLEDInfo operation;
    EXPECT_EQ("0", tree.controller->Accept(operation).GetAttributeString("ATTR_NAME_NUM_DEVICES_IDENTIFYING"));
}

// Which drive entries each kind selects (drive numbers as set in the record).
class BlinkSelection : public MaintenanceController {
protected:
    // Reads only bit 0x01 of the 128 basic entries, so this fixture checks controllers of up to
    // 128 drives.
    std::vector<unsigned> identifying() const
    {
        std::vector<unsigned> drives;
        for (unsigned drive = 0; drive < 128; ++drive)
            if (held[BASIC + drive] & 0x01)
                drives.push_back(drive);
        return drives;
    }
};

TEST_F(BlinkSelection, EachKindNamesItsDrives)
{
    using Drives = std::vector<unsigned>;
    // Drives 1, 2 and 5 exist; the array uses 1 and 2 as data and 5 as a spare. The cages list
    // drives 72 and 9, which have no device, so a cage selects by its own list, not by the devices
    // present.
    tree.drive(1);
    tree.drive(2);
    tree.drive(5);
    const DevicePtr array = tree.array(0, SchemaTest::drives({1, 2}), SchemaTest::drives({5}), SchemaTest::drives({}));
    const DevicePtr raid0 = tree.logicalDrive(array, 0), raid5 = tree.logicalDrive(array, 1),
                    unknown = tree.logicalDrive(array, 2);
    set(raid0, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_0");
    set(raid5, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_5");
    const DevicePtr enclosure = SchemaTest::add(tree.controller,
                                                SchemaTest::make(new Schema::StorageEnclosure(1, "E1", "E1", 0)));
    const DevicePtr cageA = SchemaTest::add(enclosure, SchemaTest::make(new Schema::DriveCage(1, 0, "1I", SchemaTest::drives({1, 72}))));
    SchemaTest::add(enclosure, SchemaTest::make(new Schema::DriveCage(2, 0, "2I", SchemaTest::drives({9}))));
    struct Row {
        const char* what;
        DevicePtr device;
        Drives drives;
    } rows[] = {
        {"the controller", tree.controller, {1, 2, 5}},
        {"the array: data and spares", array, {1, 2, 5}},
        {"a RAID 0 logical drive: data only", raid0, {1, 2}},
        {"a RAID 5 logical drive: spares too", raid5, {1, 2, 5}},
        {"a logical drive of no known level: data only", unknown, {1, 2}},
        {"a cage", cageA, {1, 72}},
        {"an enclosure: all its cages", enclosure, {1, 9, 72}},
    };
    for (const Row& row : rows) {
        held = record();
        EXPECT_TRUE(blink(*row.device, "3").IsSuccess()) << row.what;
        EXPECT_EQ(row.drives, identifying()) << row.what;
    }
    set(tree.controller, "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS");
    held = record();
    blink(*tree.controller, "3");
    EXPECT_EQ((Drives{0, 1, 2, 5}), identifying()) << "this family identifies drive index 0 as well";
}

// On a controller with mixed HBA support, drives on a port in HBA mode are left out.
TEST_F(BlinkSelection, DrivesOnHBAModePortsAreScreenedOut)
{
    set(tree.controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
    const DevicePtr raidPort = tree.port(0, "Port 1I"), hbaPort = tree.port(1, "Port 2I");
    set(raidPort, "ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_VELTRA");
    set(hbaPort, "ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA");
    const DevicePtr cage = SchemaTest::add(tree.controller, SchemaTest::make(new Schema::DriveCage(1, 0, "1I", SchemaTest::drives({1, 2}))));
    const DevicePtr onRaid = tree.drive(cage, 1), onHba = tree.drive(cage, 2);
    // Port links are added by hand, each drive naming only its own port.
    for (const auto& link : {std::make_pair(onRaid, raidPort), std::make_pair(onHba, hbaPort)}) {
        Common::shared_ptr<Core::DeviceAssociation> ports(new Core::DeviceAssociation("ASSOCIATION_PORT_DEVICE"));
        ports->AddDevice(link.second);
        link.first->AddAssociation(ports);
    }
    // The controller and the cage both drop drive 2, whose port is in HBA mode.
    for (const DevicePtr& device : {tree.controller, cage}) {
        held = record();
        blink(*device, "3");
        EXPECT_EQ(std::vector<unsigned>{1}, identifying()) << device->GetKey();
    }
}

TEST(BlinkFilter, RefusesHBAModeControllersAndPorts)
{
    // Each row builds a fresh tree with one drive and, optionally, one port; empty reason and
    // comment mean the drive is available.
    struct Row {
        const char* what;
        const char* controllerMode;
        const char* pendingMode;
        bool mixed;
        const char* portMode; // of the controller's one port; null: no port
        bool driveOnPort;      // the drive has a port association with that port
        const char* reason;
        const char* comment;
    } rows[] = {
        {"RAID mode", nullptr, nullptr, false, nullptr, false, "", ""},
        {"HBA mode", "ATTR_VALUE_CONTROLLER_MODE_HBA", nullptr, false, nullptr, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Cannot blink LEDs in HBA mode"},
        {"HBA mode after the next start", nullptr, "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA", false, nullptr, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE",
         "Cannot blink LEDs if the controller is scheduled to be in HBA mode after the next reboot"},
        {"mixed, no port", nullptr, nullptr, true, nullptr, false, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE",
         "Cannot blink LEDs if all ports are in HBA mode"},
        {"mixed, all ports HBA", nullptr, nullptr, true, "ATTR_VALUE_PORT_MODE_HBA", true,
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE", "Cannot blink LEDs if all ports are in HBA mode"},
        {"mixed, a drive on a mixed port", nullptr, nullptr, true, "ATTR_VALUE_PORT_MODE_MIXED", true, "", ""},
        {"mixed, a drive of unknown port", nullptr, nullptr, true, "ATTR_VALUE_PORT_MODE_VELTRA", false,
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Cannot determine mode for associated port."},
    };
    Operations::WriteDeviceBlink operation;
    for (const Row& row : rows) {
        ControlTree t;
        if (row.controllerMode)
            set(t.controller, "ATTR_NAME_CONTROLLER_MODE", row.controllerMode);
        if (row.pendingMode)
            set(t.controller, "ATTR_NAME_PENDING_CONTROLLER_MODE", row.pendingMode);
        if (row.mixed)
            set(t.controller, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
        const DevicePtr drive = t.drive(1);
        if (row.portMode) {
            const DevicePtr port = t.port(0, "Port 1I");
            set(port, "ATTR_NAME_PORT_MODE", row.portMode);
            if (row.driveOnPort) {
                Common::shared_ptr<Core::DeviceAssociation> ports(new Core::DeviceAssociation("ASSOCIATION_PORT_DEVICE"));
                ports->AddDevice(port);
                drive->AddAssociation(ports);
            }
        }
        const Core::FilterReturn answer = operation.pFilterImpl()->apply(drive);
        EXPECT_EQ(row.reason, answer.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON")) << row.what;
        EXPECT_EQ(row.comment, answer.GetAttributeString("ATTR_NAME_UNAVAILABLE_REASON_COMMENT")) << row.what;
        // In mixed mode with a port not in HBA mode, the controller itself is available, whatever
        // the drive's association.
        if (row.mixed && row.portMode && std::string(row.portMode) != "ATTR_VALUE_PORT_MODE_HBA") {
            EXPECT_TRUE(operation.pFilterImpl()->apply(t.controller).available) << row.what << ": a controller";
        }
    }
}

} // namespace
