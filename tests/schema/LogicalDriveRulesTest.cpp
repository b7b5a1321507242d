/*
 * Checks the logical drive rules in Schema against fixed inputs: block limits, the drive parameter
 * table, packed time stamps, data drive counts, extended addressing, the configuration version,
 * stripe size and volume use. Most tests are tables of rows run in a loop, and each failure is
 * tagged with the row's text. Configurations come from raid5 and are then changed field by field.
 * Controllers and trees come from the shared test support. Time stamps are read under a fake
 * clock, with the time zone forced to UTC.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>

#include "common/Clock.h"
#include "core/DeviceAssociation.h"
#include "schema/LogicalDriveRules.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "tests/schema/LogicalDriveTestSupport.h"

using namespace SchemaTest;

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace VolumeNames = Interface::StorageMod::StorageVolume;

// A configuration as the rules read it. Tests write its fields through -> and, in the extended map
// test, write raw bytes through get().
typedef Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> Config;

// The products are checked in LimitsHaveTheirValues: 65535 x 255 x 32 = 534,765,600 and 65535 x
// 255 x 63 = 1,052,819,775 blocks.
const std::uint64_t BOUNDARY_32 = Schema::LogicalDrive::MAX_BOOT_BOUNDARY_32;
const std::uint64_t BOUNDARY_63 = Schema::LogicalDrive::MAX_BOOT_BOUNDARY_63;

// Local time is UTC while a test reads the packed stamps.
class UtcZone {
public:
    // Saves both whether TZ was set and its text before overwriting it, so the destructor can tell
    // an unset TZ from an empty one; tzset makes the C library reread the variable.
    UtcZone() : m_previous(std::getenv("TZ") ? std::getenv("TZ") : ""), m_hadZone(std::getenv("TZ") != nullptr)
    {
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~UtcZone()
    {
        // An unset TZ is removed rather than set to the empty text saved for it, and tzset runs
        // again so later tests see the old zone.
        if (m_hadZone)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_previous;
    bool m_hadZone;
};

// A RAID 5 configuration over the given drives, its block count in qwBigBlocksInLogicalDrive.
Config raid5(std::initializer_list<unsigned int> driveNumbers, std::uint64_t blocks, std::uint16_t strip)
{
    Config config;
    config->wFaultToleranceMode = 3;
    config->bDataDistributionMode = 2;
    config->wDrivesConsumedForFaultTolerance = 1;
    config->logicalDriveParamTable.wMaxCylinders = 0xFFFF;
    config->qwBigBlocksInLogicalDrive = blocks;
    config->wDistribution = strip;
    // Sets bit number % 8 of byte number / 8, so drive 9 sets 0x02 in byte 1.
    for (unsigned int number : driveNumbers)
        config->pbBigDriveAssignmentMap[number / 8] |= static_cast<std::uint8_t>(1u << (number % 8));
    return config;
}

} // namespace

TEST(LogicalDriveRulesTest, LimitsHaveTheirValues)
{
    // The boot boundaries are the largest cylinder count times 255 heads times 32 or 63 sectors;
    // the plain drive boundary is the largest 32-bit count.
    EXPECT_EQ(65535ULL * 255 * 32, BOUNDARY_32);
    EXPECT_EQ(65535ULL * 255 * 63, BOUNDARY_63);
    EXPECT_EQ(65535u, Schema::LogicalDrive::MAX_CYLINDERS);
    EXPECT_EQ(0xFFFFFFFFULL, Schema::LogicalDrive::MAX_LOGICAL_DRIVE_BOUNDARY);
}

TEST(LogicalDriveRulesTest, ComputeLogicalDriveBlocksTable)
{
    // The fields follow the order in which computeLogicalDriveBlocks takes its arguments, except
    // bootLimit, which it takes last.
    const struct {
        const char* what;
        bool skipLimits, noCylinderLimit, limit2Gi, bootLimit;
        std::uint64_t size;
        std::uint8_t sectors;
        std::uint16_t group, divisor, multiplier;
        std::uint64_t blocks;
    } rows[] = {
        {"below the 63 boundary rounds to cylinders", false, false, false, false, 1000000, 63, 1, 1, 1,
         1000000 - 1000000 % (63 * 255)},
        {"above it meets the cylinder limit", false, false, false, false, 2000000000, 63, 1, 1, 1, BOUNDARY_63},
        {"no boot limit without its flag", false, true, false, false, 1000000000, 32, 1, 1, 1, 1000000000},
        {"boot limit at 32 sectors", false, true, false, true, 1000000000, 32, 1, 1, 1, BOUNDARY_32},
        {"boot limit at 63 sectors", false, true, false, true, 2000000000, 63, 1, 1, 1, BOUNDARY_63},
        {"32-bit limit", false, true, false, false, 0x200000000ULL, 16, 1, 1, 1, 0xFFFFFFFFULL},
        {"no limits at all", true, false, false, false, 0x200000000ULL, 16, 1, 1, 1, 0x200000000ULL},
        {"2Gi limit after everything", true, false, true, false, 0x200000000ULL, 16, 1, 1, 1, 0x80000000ULL},
        {"2Gi limit leaves smaller counts", false, true, true, false, 5000, 16, 1, 1, 1, 5000},
        {"stripes scaled, rest kept", true, false, false, false, 1000, 16, 3, 2, 4, (500 - 2) * 4 + 2},
    };
    // Traced: 1,000,000 blocks at 63 sectors is below the 63 boundary, so it drops to whole
    // cylinders of 63 x 255 = 16,065 blocks, which is 62 of them or 996,030. In the last row 1000
    // / 2 = 500; the 500 % 3 = 2 remainder is kept, and the 498 is scaled by 4, giving 1994.
    for (const auto& row : rows) {
        std::uint64_t result = 0;
        // skipLimits drops every limit except the 2Gi one, which still cuts 2^33 down to 2^31; a
        // count already under 2Gi passes through unchanged.
        EXPECT_TRUE(Schema::computeLogicalDriveBlocks(row.skipLimits, row.noCylinderLimit, row.limit2Gi, row.size,
                                                      row.sectors, row.group, row.divisor, row.multiplier, result,
                                                      row.bootLimit))
            << row.what;
        EXPECT_EQ(row.blocks, result) << row.what;
    }
}

// A zero divisor or group size gives no value instead of a division fault.
TEST(LogicalDriveRulesTest, ComputeLogicalDriveBlocksRefusesZeroDivisors)
{
    // 77 is a marker: a refused call must leave result untouched.
    std::uint64_t result = 77;
    // The first call passes a divisor of 0 and the second a group size of 0; both must return
    // false before writing.
    EXPECT_FALSE(Schema::computeLogicalDriveBlocks(false, false, false, 1000, 63, 1, 0, 1, result, false));
    EXPECT_FALSE(Schema::computeLogicalDriveBlocks(false, false, false, 1000, 63, 0, 1, 1, result, false));
    EXPECT_EQ(77u, result);
}

TEST(LogicalDriveRulesTest, DriveParameterTableSumsToZero)
{
    const struct {
        std::uint8_t heads, sectors;
        std::uint16_t cylinders;
        std::uint8_t control;
    } rows[] = {{255, 63, 1024, 8}, {9, 32, 65535, 8}, {8, 32, 100, 0}, {0, 0, 0, 0}};
    for (const auto& row : rows) {
        _DRIVE_PARAM_TABLE table;
        // Filling with 0xA5 shows which bytes the fill writes: the translation signature and ECC
        // burst keep the fill, so the function leaves them alone.
        std::memset(&table, 0xA5, sizeof(table));
        Schema::fillDriveParameterTable(table, row.heads, row.sectors, row.cylinders);
        EXPECT_EQ(row.cylinders, table.wMaxCylinders);
        EXPECT_EQ(row.cylinders, table.wLandingZone);
        EXPECT_EQ(row.heads, table.bMaxHeads);
        EXPECT_EQ(row.sectors, table.bSectorsPerTrack);
        EXPECT_EQ(row.control, table.bDriveControl);
        EXPECT_EQ(0xFFFF, table.wPreCompCylinder);
        EXPECT_EQ(0xA5, table.bTranslationSignature);
        EXPECT_EQ(0xA5, table.bMaxECCBurst);
        unsigned char bytes[sizeof(table)];
        std::memcpy(bytes, &table, sizeof(bytes));
        // The bytes of the whole table, untouched ones included, must add up to a multiple of 256,
        // so the checksum covers whatever the table already held.
        unsigned int sum = 0;
        for (unsigned char byte : bytes)
            sum += byte;
        EXPECT_EQ(0u, sum % 256) << int(row.heads);
    }
}

TEST(LogicalDriveRulesTest, PackedTimeStamps)
{
    // Declared before the clock, so the zone is in force while stamps are packed and is restored
    // only after the clock is removed.
    UtcZone utc;
    Common::FakeClock clock(1425737109); // 2015-03-07 14:05:09
    // Installs the fake clock for this scope, so the packing functions read its fixed second
    // instead of the current time.
    Common::ScopedClock installed(clock);

    std::uint32_t packed = 0;
    Schema::packDateTime(packed);
    // packDateTime packs year, month, day, hour and minute, from bit 20 down to bit 0, with no
    // seconds.
    EXPECT_EQ(2015u << 20 | 3u << 16 | 7u << 11 | 14u << 6 | 5u, packed);
    // packTimeStamp puts its argument from bit 26 up and the time, seconds included, below it.
    // Only 6 bits of the argument fit, so 0xFFFF comes out as 0x3F.
    EXPECT_EQ(0x2Au << 26 | 2u << 22 | 7u << 17 | 14u << 12 | 5u << 6 | 9u, Schema::packTimeStamp(0x2A));
    EXPECT_EQ(0x3Fu << 26 | 2u << 22 | 7u << 17 | 14u << 12 | 5u << 6 | 9u, Schema::packTimeStamp(0xFFFF));
}

TEST(LogicalDriveRulesTest, DataDriveCountTable)
{
    // Traced: RAID 60 with 12 drives in 3 groups keeps 12 - 2 x 3 = 6 data drives, and in 2 groups
    // it keeps 8. RAID 50 with 6 drives in 2 groups keeps 4. The rejected group counts (3 of 10, 0
    // of 12, 4 of 12) and the empty or 1E levels leave the count unwritten.
    const struct {
        const char* level;
        std::uint16_t drives;
        std::uint8_t groups;
        bool suits;
        std::uint16_t dataDrives; // 999: not written
    } rows[] = {
        {Names::ATTR_VALUE_RAID_61, 8, 0, true, 2},
        {Names::ATTR_VALUE_RAID_61, 9, 0, false, 2},
        {Names::ATTR_VALUE_RAID_61, 6, 0, false, 1},
        {Names::ATTR_VALUE_RAID_60, 12, 3, true, 6},
        {Names::ATTR_VALUE_RAID_60, 12, 2, true, 8},
        {Names::ATTR_VALUE_RAID_60, 10, 3, false, 999},
        {Names::ATTR_VALUE_RAID_60, 12, 0, false, 999},
        {Names::ATTR_VALUE_RAID_60, 12, 4, false, 999},
        {Names::ATTR_VALUE_RAID_6, 4, 0, true, 2},
        {Names::ATTR_VALUE_RAID_6, 3, 0, false, 1},
        {Names::ATTR_VALUE_RAID_51, 6, 0, true, 2},
        {Names::ATTR_VALUE_RAID_51, 7, 0, false, 2},
        {Names::ATTR_VALUE_RAID_50, 6, 2, true, 4},
        {Names::ATTR_VALUE_RAID_50, 6, 3, false, 999},
        {Names::ATTR_VALUE_RAID_50, 6, 0, false, 999},
        {Names::ATTR_VALUE_RAID_5, 3, 0, true, 2},
        {Names::ATTR_VALUE_RAID_4, 2, 0, false, 1},
        {Names::ATTR_VALUE_RAID_1E, 4, 0, false, 999},
        {Names::ATTR_VALUE_RAID_10, 4, 0, true, 2},
        {Names::ATTR_VALUE_RAID_10, 5, 0, false, 2},
        {Names::ATTR_VALUE_RAID_10KXM, 6, 0, true, 2},
        {Names::ATTR_VALUE_RAID_10KXM, 7, 0, false, 2},
        {Names::ATTR_VALUE_RAID_1, 2, 0, true, 1},
        {Names::ATTR_VALUE_RAID_1, 4, 0, false, 2},
        {Names::ATTR_VALUE_RAID_1KXM, 3, 0, true, 1},
        {Names::ATTR_VALUE_RAID_0, 1, 0, true, 1},
        {Names::ATTR_VALUE_RAID_0, 0, 0, false, 0},
        {"", 4, 0, false, 999},
        // Counts too small for the level wrap in 16 bits.
        {Names::ATTR_VALUE_RAID_6, 1, 0, false, 65535},
    };
    // dataDrives is reset to 999 for each row, so 999 in the expected column means the call left
    // it alone.
    for (const auto& row : rows) {
        std::uint16_t dataDrives = 999;
        // Fit and count are separate results: RAID 61 with 9 drives, for one, writes a count of 2
        // yet does not fit.
        EXPECT_EQ(row.suits, Schema::dataDriveCount(row.level, row.drives, row.groups, dataDrives))
            << row.level << " " << row.drives << "/" << int(row.groups);
        EXPECT_EQ(row.dataDrives, dataDrives) << row.level << " " << row.drives << "/" << int(row.groups);
    }
}

TEST(LogicalDriveRulesTest, ExtendedAddressingTable)
{
    const std::uint64_t twoTo33 = 1ULL << 33;
    const struct {
        const char* what;
        Config config;
        bool needed;
    } rows[] = {
        // Four drives of RAID 5 hold data on three: 3 x 2^33 blocks put 2^33 on each.
        {"blocks per drive above 32 bits", raid5({0, 1, 2, 3}, 3 * twoTo33, 128), true},
        {"blocks per drive within 32 bits", raid5({0, 1, 2, 3}, 3 * (1ULL << 31), 128), false},
        {"uneven stripes round up", raid5({0, 1, 2, 3}, 3 * (1ULL << 32) + 128, 128), true},
        {"no strip size: no value", raid5({0, 1, 2, 3}, 3 * twoTo33, 0), false},
        {"no drives: no value", raid5({}, 3 * twoTo33, 128), false},
    };
    // The default of 128 physical drives makes the rules count drives in pbBigDriveAssignmentMap.
    DevicePtr controller = make(newController("1"));
    // The rules take the controller through its BMICDevice side; a reference dynamic_cast throws
    // if the controller is not one.
    BMICDevice& transport = dynamic_cast<BMICDevice&>(*controller);
    for (const auto& row : rows)
        EXPECT_EQ(row.needed, Schema::needsExtendedAddressing(transport, row.config)) << row.what;

    // With no blocks and no strip, an extended data offset of 2^33 alone makes the answer true.
    Config offset = raid5({0, 1, 2, 3}, 0, 0);
    offset->qwExtendedOffsetToData = twoTo33;
    EXPECT_TRUE(Schema::needsExtendedAddressing(transport, offset));

    // Cylinders other than 0xFFFF give the block count by the geometry.
    Config geometry = raid5({0, 1}, 0, 1);
    geometry->wFaultToleranceMode = 0;
    geometry->logicalDriveParamTable.wMaxCylinders = 65535 - 1;
    geometry->logicalDriveParamTable.bMaxHeads = 255;
    geometry->logicalDriveParamTable.bSectorsPerTrack = 255;
    EXPECT_FALSE(Schema::needsExtendedAddressing(transport, geometry));

    // A configuration built from 200 must give false.
    Config shortConfig(200u);
    EXPECT_FALSE(Schema::needsExtendedAddressing(transport, shortConfig));
}

// Above 128 devices the drives are counted in the extended map the configuration points to.
TEST(LogicalDriveRulesTest, ExtendedAddressingReadsTheExtendedMap)
{
    // 256 physical drives move the count to the extended map, so the main map in this
    // configuration stays empty.
    DevicePtr controller = make(newController("1", 256));
    BMICDevice& transport = dynamic_cast<BMICDevice&>(*controller);
    Config config = raid5({}, 3 * (1ULL << 33), 128);
    config->wOffsetToExtendedDriveAssignmentMap = 400;
    // The map offset counts bytes from the start of the configuration, so the map is written
    // through its raw bytes.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(config.get());
    bytes[400] = 0x0F; // drives 0 to 3
    EXPECT_TRUE(Schema::needsExtendedAddressing(transport, config));
    // A map offset beyond the configuration counts no drive.
    config->wOffsetToExtendedDriveAssignmentMap = 1020;
    EXPECT_FALSE(Schema::needsExtendedAddressing(transport, config));
}

TEST(LogicalDriveRulesTest, ConfigurationVersionTable)
{
    const char* const encryption = ControllerNames::ATTR_NAME_ENCRYPTION_SUPPORTED;
    // The first matching feature sets the version: write policy 3 gives 16 even with the alignment
    // and flags that alone give 15 and 14. Without any of them, spares with blocks give 7 or 5,
    // and a plain configuration gives 4.
    const struct {
        const char* what;
        std::function<void(Config&, DevicePtr&)> change;
        std::uint8_t version;
    } rows[] = {
        {"nothing special", [](Config&, DevicePtr&) {}, 4},
        {"write policy 3 over everything", [](Config& c, DevicePtr&) {
             c->bLUCacheWritePolicy = 3;
             c->bLogicalDriveAlignment = 1;
             c->bMoreUnitFlags = 0xFF;
         },
         16},
        {"alignment", [](Config& c, DevicePtr&) { c->bLogicalDriveAlignment = 1; }, 15},
        {"encryption supported",
         [=](Config&, DevicePtr& d) {
             Schema::publishText(*d, encryption, ControllerNames::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE);
         },
         15},
        {"unit flag bit 3", [](Config& c, DevicePtr&) { c->bMoreUnitFlags = 0x08; }, 14},
        {"property bit 2", [](Config& c, DevicePtr&) { c->bLogicalDriveProperty = 0x04; }, 13},
        {"unit flag bit 0", [](Config& c, DevicePtr&) { c->bMoreUnitFlags = 0x01; }, 13},
        {"property bit 1", [](Config& c, DevicePtr&) { c->bLogicalDriveProperty = 0x02; }, 11},
        {"fast parity", [](Config& c, DevicePtr&) { c->bFastParityInitialization = 1; }, 11},
        {"extended offset", [](Config& c, DevicePtr&) { c->qwExtendedOffsetToData = 1ULL << 32; }, 10},
        {"more than 32-bit blocks", [](Config& c, DevicePtr&) { c->qwBigBlocksInLogicalDrive = 1ULL << 32; }, 9},
        {"largest 32-sector geometry", [](Config& c, DevicePtr&) {
             c->logicalDriveParamTable.bSectorsPerTrack = 32;
             c->logicalDriveParamTable.wMaxCylinders = 65535;
             c->qwBigBlocksInLogicalDrive = 1;
         },
         8},
        {"two spares", [](Config& c, DevicePtr&) { c->pbBigSpareAssignmentMap[0] = 0x03; }, 7},
        {"one spare and blocks", [](Config& c, DevicePtr&) {
             c->pbBigSpareAssignmentMap[0] = 0x01;
             c->qwBigBlocksInLogicalDrive = 10;
         },
         5},
    };
    // A fresh controller and configuration for each row keep one row's published attribute or
    // field from reaching the next.
    for (const auto& row : rows) {
        DevicePtr controller = make(newController("1"));
        Config config;
        // The GUI fields start at 9, so the checks below show the setter overwrites them with 0, 0
        // and 8 in every row.
        config->bGUIMajorVer = 9;
        config->bGUIMinorVer = 9;
        config->bGUIOptions = 9;
        row.change(config, controller);
        Schema::setConfigurationVersion(controller, dynamic_cast<BMICDevice&>(*controller), config);
        EXPECT_EQ(row.version, config->bConfigModMajorVer) << row.what;
        EXPECT_EQ(0, config->bGUIMajorVer);
        EXPECT_EQ(0, config->bGUIMinorVer);
        EXPECT_EQ(8, config->bGUIOptions);
    }
    DevicePtr controller = make(newController("1"));
    // A configuration built from 100 is left at version 0.
    Config shortConfig(100u);
    Schema::setConfigurationVersion(controller, dynamic_cast<BMICDevice&>(*controller), shortConfig);
    EXPECT_EQ(0, shortConfig->bConfigModMajorVer);
}

TEST(LogicalDriveRulesTest, MaxStripeSize)
{
    // 512 is the answer when no usable limit is published; otherwise the larger of the RAID_45 and
    // RAID_6 limits wins, so 1024 beats 256. Only std::uint16_t values count: a text "4096" and an
    // unsigned int 4096 are both ignored.
    const struct {
        const char* what;
        std::function<void(Core::Device&)> publish;
        std::uint16_t size;
    } rows[] = {
        {"none published", [](Core::Device&) {}, 512},
        {"RAID 5 limit larger",
         [](Core::Device& c) {
             publishValue(c, ControllerNames::ATTR_NAME_RAID_45_STRIPE_SIZE, std::uint16_t(1024));
             publishValue(c, ControllerNames::ATTR_NAME_RAID_6_STRIPE_SIZE, std::uint16_t(256));
         },
         1024},
        {"RAID 6 limit larger",
         [](Core::Device& c) { publishValue(c, ControllerNames::ATTR_NAME_RAID_6_STRIPE_SIZE, std::uint16_t(2048)); },
         2048},
        {"texts count as 0",
         [](Core::Device& c) { Schema::publishText(c, ControllerNames::ATTR_NAME_RAID_45_STRIPE_SIZE, "4096"); }, 512},
        {"other number types count as 0",
         [](Core::Device& c) { publishValue(c, ControllerNames::ATTR_NAME_RAID_6_STRIPE_SIZE, 4096u); }, 512},
    };
    // The controller is reached from the drive through its array, and a limit published after the
    // tree is built still counts.
    for (const auto& row : rows) {
        TestTree tree;
        DevicePtr root = tree.root;
        DevicePtr controller = add(root, make(newController("1")));
        DevicePtr array = add(controller, make(newArray(0, drives({1}), logicalDrives({0}))));
        DevicePtr drive = add(array, make(new Schema::LogicalDrive(0, "r")));
        row.publish(*controller);
        EXPECT_EQ(row.size, Schema::maxStripeSize(drive)) << row.what;
    }
    // A drive with no parents finds no controller and gets the 512 default.
    EXPECT_EQ(512u, Schema::maxStripeSize(make(new Schema::LogicalDrive(0, "r"))));
}

TEST(LogicalDriveRulesTest, StorageVolumeInUse)
{
    DevicePtr drive = make(new Schema::LogicalDrive(0, "r"));
    // With no associations the drive is not in use.
    EXPECT_FALSE(Schema::isStorageVolumeInUse(*drive));

    DevicePtr busy = make(new Schema::StorageVolume("r1", "A", "", ""));
    DevicePtr idle = make(new Schema::StorageVolume("r2", "B", "", ""));
    Schema::publishText(*busy, VolumeNames::ATTR_NAME_VOLUME_IN_USE, VolumeNames::ATTR_VALUE_VOLUME_IN_USE_TRUE);
    Schema::publishText(*idle, VolumeNames::ATTR_NAME_VOLUME_IN_USE, VolumeNames::ATTR_VALUE_VOLUME_IN_USE_FALSE);

    Common::shared_ptr<Core::DeviceAssociation> first(
        new Core::DeviceAssociation(Names::ASSOCIATION_STORAGE_VOLUME_DEVICE));
    first->AddDevice(idle);
    first->AddDevice(busy);
    drive->AddAssociation(first);
    EXPECT_FALSE(Schema::isStorageVolumeInUse(*drive)); // only the first volume counts

    // A second association whose first volume is busy turns the answer to true, so the second
    // association is read as well.
    Common::shared_ptr<Core::DeviceAssociation> second(
        new Core::DeviceAssociation(Names::ASSOCIATION_STORAGE_VOLUME_DEVICE));
    second->AddDevice(busy);
    drive->AddAssociation(second);
    EXPECT_TRUE(Schema::isStorageVolumeInUse(*drive));
}
