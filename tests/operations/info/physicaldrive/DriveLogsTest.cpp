/*
 * Feeds the physical-drive decoders reply bytes, either loaded with fixtureBytes or built in
 * place, and checks the parsed figures and the attributes they publish on a bare PhysicalDrive.
 * Decode functions return plain structs or text, and publish functions write decoded figures onto
 * a drive; the wear, health and capacity tests read back through the drive's attributes.
 * Table-driven tests build a new drive or buffer for each row so nothing carries over, and each
 * failure message names its row.
 */
#include "DriveFixtures.h"

#include "commands/ATACommands.h"
#include "commands/Designators.h"
#include "operations/info/PhysicalDriveIdentification.h"
#include "operations/info/PhysicalDriveNominalCapacity.h"
#include "operations/info/PhysicalDriveWorkloadLogs.h"
#include "schema/PhysicalDrive.h"

#include <gtest/gtest.h>

// What drives report themselves, decoded from hand-written bytes: workload logs, log
// directories, the NVMe health log and identify data, device identification pages; the wear
// estimate and the nominal capacity computed from them.

using namespace Operations;
using PhysicalDriveTest::fixtureBytes;
using PhysicalDriveTest::texts;

namespace {

// Shorthand that reads a named attribute's string from any attribute source.
std::string text(const Core::AttributeSource& source, const char* name)
{
    return source.GetAttributeString(name);
}

} // namespace

TEST(WorkloadLog, RecordFields)
{
    // The same decoder reads both the SAS page and the ATA log and is given only the bytes and
    // their length.
    const std::vector<std::uint8_t> sas = fixtureBytes("workload-log", "sas-page36");
    const WorkloadFigures page = decodeWorkloadRecord(sas.data(), sas.size());
    EXPECT_TRUE(page.present);
    EXPECT_EQ(12000, page.hours);
    EXPECT_DOUBLE_EQ(97.5, page.utilization);
    EXPECT_FALSE(page.logFull); // FF 00 is not the full mark
    const std::vector<std::uint8_t> ata = fixtureBytes("workload-log", "ata-log-b6");
    const WorkloadFigures log = decodeWorkloadRecord(ata.data(), ata.size());
    EXPECT_DOUBLE_EQ(99.99, log.utilization);
    EXPECT_TRUE(log.logFull);
    const std::vector<std::uint8_t> cut = fixtureBytes("workload-log", "short");
    // A reply too short for the record reports present as false instead of decoding partial
    // fields.
    EXPECT_FALSE(decodeWorkloadRecord(cut.data(), cut.size()).present);
}

TEST(WorkloadLog, PageListsAscend)
{
    // Bit b of byte i stands for page i*8+b: byte 5 bit 7 is 47 (0x2F), and byte 6 bit 6 is 54
    // (0x36).
    std::uint8_t map[32] = {};
    map[0] = 0x01;     // 0x00
    map[5] = 0x80;     // 0x2F
    map[6] = 0x40;     // 0x36
    // Pages come out ascending as two-digit lowercase hex, each followed by a space; a length of
    // zero gives an empty string.
    EXPECT_EQ("00 2f 36 ", supportedPagesText(map, sizeof map));
    EXPECT_EQ("", supportedPagesText(map, 0));
    const std::vector<std::uint8_t> directory = fixtureBytes("ata-log-directory", "workload");
    EXPECT_EQ("00 04 b6 d0 ", logDirectoryText(directory.data(), directory.size()));
    EXPECT_EQ("00 ", logDirectoryText(directory.data(), 3)); // a word cut by the end is not read
}

// Whole days left at the rate so far; the warnings go out even when nothing can be estimated.
TEST(WearEstimate, DaysAndWarnings)
{
    // Remaining days = (100 - utilization) / utilization * hours / 24, truncated. For example, 50%
    // over 8760 hours leaves 8760 hours, which is 365 days, and 97.5% over 20000 hours leaves
    // 2.5/97.5*20000 ≈ 513 hours, which is 21 days and inside the 56-day window.
    const struct {
        double utilization, hours;
        const char* days; // "" none
        const char* within56;
        const char* warning;
    } cases[] = {
        {50, 8760, "365", "FALSE", "NONE"},
        {97.5, 20000, "21", "TRUE", "5PERCENT"},
        {120, 1000, "0", "TRUE", "2PERCENT"},
        {0, 1000, "", "FALSE", "NONE"},
        {10, 0, "", "FALSE", "NONE"},
        {1, 24, "99", "FALSE", "NONE"},
        {1e-12, 1e300, "4294967295", "FALSE", "NONE"}, // clamps instead of wrapping
    };
    // Past 100% the days clamp to 0 and the stronger warning is set. A zero utilization or zero
    // hours gives no day count but still publishes the warnings as FALSE and NONE.
    for (const auto& c : cases) {
        // A new drive for each row, so no attribute from an earlier row can satisfy an
        // expectation.
        Schema::PhysicalDrive drive("pd", 0, 0);
        publishWearEstimate(drive, c.utilization, c.hours);
        EXPECT_EQ(c.days, text(drive, "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT")) << c.utilization;
        EXPECT_EQ(std::string("ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_") + c.within56,
                  text(drive, "ATTR_NAME_EXINFO_HAS_56DAY_WARNING")) << c.utilization;
        EXPECT_EQ(std::string("ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_") + c.warning,
                  text(drive, "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING")) << c.utilization;
    }
}

TEST(NvmeHealth, StatusWarningsTemperatureAndTrip)
{
    Schema::PhysicalDrive worn("pd", 0, 0);
    const std::vector<std::uint8_t> wornLog = fixtureBytes("nvme-health", "reliability-worn");
    // Decoding and publishing are chained: publishNvmeHealth sees only the decoded struct.
    publishNvmeHealth(worn, decodeNvmeHealth(wornLog.data(), wornLog.size()));
    EXPECT_EQ("ATTR_VALUE_STATUS_PREDICTIVE_FAILURE", text(worn, "ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE", text(worn, "ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED"));
    EXPECT_EQ("ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_FALSE", text(worn, "ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE"));
    EXPECT_EQ("27", text(worn, "ATTR_NAME_CURRENT_TEMPERATURE"));
    EXPECT_EQ("100", text(worn, "ATTR_NAME_EXINFO_SSD_UTILIZATION"));
    EXPECT_EQ("1000", text(worn, "ATTR_NAME_EXINFO_POWER_ON_HOURS"));
    EXPECT_EQ("ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE", text(worn, "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT"));
    // The worn log publishes no 56-day warning at all, while the backup log below publishes it as
    // FALSE.
    EXPECT_FALSE(worn.HasAttribute("ATTR_NAME_EXINFO_HAS_56DAY_WARNING"));

    Schema::PhysicalDrive backup("pd", 0, 0);
    const std::vector<std::uint8_t> backupLog = fixtureBytes("nvme-health", "backup-failed");
    publishNvmeHealth(backup, decodeNvmeHealth(backupLog.data(), backupLog.size()));
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", text(backup, "ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_TRUE",
              text(backup, "ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED"));
    EXPECT_FALSE(backup.HasAttribute("ATTR_NAME_CURRENT_TEMPERATURE")); // exactly 273 K
    // A power-on count of 2^63, one above the largest signed 64-bit value, is printed as the full
    // unsigned number.
    EXPECT_EQ("9223372036854775808", text(backup, "ATTR_NAME_EXINFO_POWER_ON_HOURS"));
    EXPECT_EQ("ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE", text(backup, "ATTR_NAME_EXINFO_HAS_56DAY_WARNING"));

    Schema::PhysicalDrive cold("pd", 0, 0);
    const std::vector<std::uint8_t> coldLog = fixtureBytes("nvme-health", "cold");
    publishNvmeHealth(cold, decodeNvmeHealth(coldLog.data(), coldLog.size()));
    EXPECT_FALSE(cold.HasAttribute("ATTR_NAME_CURRENT_TEMPERATURE")); // below 273 K: no wrap to 65263
    // A used percentage of 255 is published as read and gives 0 days left and the 2PERCENT
    // warning, like the 120% wear row above.
    EXPECT_EQ("255", text(cold, "ATTR_NAME_EXINFO_SSD_UTILIZATION"));
    EXPECT_EQ("0", text(cold, "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT"));
    EXPECT_EQ("ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT", text(cold, "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING"));
    EXPECT_EQ(0, decodeNvmeHealth(coldLog.data(), 100).percentageUsed); // too short to hold the hours
}

TEST(DriveIdentification, DesignatorsGiveTheWorldWideIdentifier)
{
    // The second NAA designator when there are two or more (the third is not looked at).
    const struct {
        const char* fixture;
        const char* wwid;
    } cases[] = {
        {"external-three-naa", "5000000000000002"},
        {"external-two-naa", "500A0B0C0D0E0F10"},
        {"external-one-naa", "60000000000000020000000000000003"},
        {"page-length-7", ""},
    };
    // Each fixture is decoded into a new descriptor list; the page-length-7 case yields an empty
    // identifier.
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> page = fixtureBytes("vpd83", c.fixture);
        Common::list<DesignationDescriptor> descriptors;
        decodeDesignators(page.data(), static_cast<std::uint32_t>(page.size()), 8, descriptors);
        EXPECT_EQ(c.wwid, worldWideIdentifier(descriptors)) << c.fixture;
    }
    // A hand-built list: the vendor descriptor comes first, yet the identifier is taken from the
    // second descriptor.
    Common::list<DesignationDescriptor> named;
    DesignationDescriptor vendor, name;
    vendor.bCodeSet = 2;
    vendor.bIdentifierType = 0;
    vendor.bIdentifier = "VENDOR";
    name.bCodeSet = 3;
    name.bIdentifierType = 8;
    name.bIdentifierLength = 12;
    // The explicit length of 12 keeps the four NUL bytes inside the std::string; the expected
    // "naa.QV01" shows they are cut from the identifier.
    name.bIdentifier = std::string("naa.QV01\0\0\0\0", 12);
    named.push_back(vendor);
    named.push_back(name);
    EXPECT_EQ("naa.QV01", worldWideIdentifier(named));
}

// The firmware field as the identify data holds it once its words are swapped. Eight real
// characters keep their last four; padding never takes the place of the revision.
TEST(DriveIdentification, AtaFirmwareRevisionKeepsTheRevisionNotItsPadding)
{
    const struct {
        const char* field; // eight bytes
        const char* revision;
    } rows[] = {
        {"AB120001", "0001"}, {"A001    ", "A001"}, {"    A001", "A001"}, {"  A001  ", "A001"},
        {"A001\0\0\0\0", "A001"}, {"ABCDEF  ", "ABCDEF"}, {"        ", ""}, {"\0AB12345", ""},
    };
    for (const auto& row : rows) {
        // Each row gets a new zeroed 512-byte identify block, and its eight field bytes go at byte
        // offset 46, which is word 23.
        std::vector<std::uint8_t> data(512, 0);
        std::memcpy(data.data() + 46, row.field, 8);
        // Eight real characters such as AB120001 give their last four, 0001. Spaces or NULs on
        // either side are trimmed, and ABCDEF keeps all six. A blank field, or one that starts
        // with a NUL, gives an empty revision.
        EXPECT_EQ(row.revision, decodeAtaIdentity(data.data(), data.size()).firmware) << row.field;
    }
}

TEST(DriveIdentification, SerialCapacityAndIdentifyData)
{
    // Bytes 0 to 3 are the page header, and byte 3 holds the serial length, 12 here; the serial's
    // leading spaces are trimmed.
    std::uint8_t page[255] = {0, 0x80, 0, 12};
    std::memcpy(page + 4, "  QVD0000042", 12);
    EXPECT_EQ("QVD0000042", unitSerialNumber(page, sizeof page));
    // Next, a length byte of 255 with only 251 bytes after the header: the serial stops at the
    // buffer's end, 255 - 4 = 251 characters.
    std::memset(page + 4, 'A', sizeof page - 4);
    page[3] = 0xFF;
    EXPECT_EQ(251u, unitSerialNumber(page, sizeof page).size()); // never past the 255 bytes
    // A buffer of 3 bytes ends before the length byte, so no serial is read.
    EXPECT_EQ("", unitSerialNumber(page, 3));

    // Adds one to the block number, scales by the block size and divides by 512: (999+1)*512/512 =
    // 1000, and (999+1)*4096/512 = 8000.
    EXPECT_EQ(1000u, capacityBlocks(999, 512));
    EXPECT_EQ(8000u, capacityBlocks(999, 4096));
    // The product 2^60 * 4096 = 2^72 exceeds 64 bits, but the result 2^72 / 512 = 2^63 fits and
    // comes back exactly.
    EXPECT_EQ(0x8000000000000000ull, capacityBlocks(0xFFFFFFFFFFFFFFFull, 4096)); // the product's top bits kept

    // The fixture is padded with zeros to 512 bytes; decodeIdentifyDeviceData runs on the buffer
    // first, then decodeAtaIdentity reads the same bytes.
    std::vector<std::uint8_t> ata = fixtureBytes("ata-identify", "strings", 512);
    decodeIdentifyDeviceData(ata.data(), static_cast<std::uint32_t>(ata.size()));
    const AtaIdentity id = decodeAtaIdentity(ata.data(), ata.size());
    EXPECT_EQ("1S32", id.serial);
    EXPECT_EQ("TORVEX", id.model);
    EXPECT_EQ("1020", id.firmware);
    EXPECT_EQ(4096u, id.sectors);
    EXPECT_EQ("50AB0C0000000001", id.worldWideName);
    EXPECT_FALSE(id.solidState);
    // One byte short of 512, the identify data is not decoded and the serial is empty.
    EXPECT_EQ("", decodeAtaIdentity(ata.data(), 511).serial);

    const std::vector<std::uint8_t> nvme = fixtureBytes("nvme-identify", "controller");
    const NvmeIdentity controller = decodeNvmeIdentity(nvme.data(), nvme.size());
    EXPECT_EQ("QVN0000001", controller.serial);
    EXPECT_EQ("QVN-1600P", controller.model);
    EXPECT_EQ("2345", controller.firmware);
}

TEST(NominalCapacity, TableAndComputation)
{
    const struct {
        const char* blocks; // null: none
        const char* blockSize;
        const char* nominal;
    } cases[] = {
        {nullptr, nullptr, ""},
        {"976773168", "4096", "1048576000"},
        {"1000000000", nullptr, "1073741830"},
        {"244190646", "4096", "268435460"},
        {"20", "512", "30"},
        {"100", "512", "110"},
        {"0", nullptr, "10"},
        {"1000", "0", ""},            // no block size: nothing to divide by
        {"1e999", nullptr, ""},       // not a finite number
        {"-5", nullptr, ""},
        {" 976773168", nullptr, "1048785720"}, // not the table's text: computed, 500.1 GB
    };
    // Each row sets only the attributes it names. Text that matches a table entry exactly, such as
    // 976773168 with 4096, returns the table's figure; a block size of 0, an infinite count or a
    // negative count gives an empty string.
    for (const auto& c : cases) {
        Schema::PhysicalDrive drive("pd", 0, 0);
        if (c.blocks)
            drive.SetAttribute(Core::Attribute("ATTR_NAME_TOTAL_BLOCKS", c.blocks));
        if (c.blockSize)
            drive.SetAttribute(Core::Attribute("ATTR_NAME_BLOCK_SIZE", c.blockSize));
        EXPECT_EQ(c.nominal, getNominalCapacity(drive)) << (c.blocks ? c.blocks : "none");
    }
}

TEST(NominalCapacity, LocationHint)
{
    // Two controllers that differ only in name: only the first name can produce a hint.
    Common::shared_ptr<Core::Device> hinted(new Schema::PhysicalDrive("c", 0, 0));
    hinted->SetAttribute(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_MORVAN_2_LITE"));
    Common::shared_ptr<Core::Device> other(new Schema::PhysicalDrive("c", 0, 0));
    other->SetAttribute(Core::Attribute("ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_KESTRIN_2"));
    const struct {
        bool named;
        const char* box;
        const char* bay;
        const char* hint;
    } cases[] = {
        {true, "0", "6", "FARTHEST_FROM_MEMORY"}, {true, "0", "7", "CLOSEST_TO_MEMORY"}, {true, "0", "5", "NONE"},
        {true, "1", "6", "NONE"},                 {false, "0", "6", "NONE"},             {true, "0", nullptr, "NONE"},
    };
    // Only the hinted controller in box 0 gives a hint, with bay 6 farthest from memory and bay 7
    // closest. Bay 5, box 1, the other controller or an absent bay all give NONE.
    for (const auto& c : cases) {
        Schema::PhysicalDrive drive("pd", 0, 0);
        drive.SetAttribute(Core::Attribute("ATTR_NAME_BOX", c.box));
        if (c.bay)
            drive.SetAttribute(Core::Attribute("ATTR_NAME_BAY", c.bay));
        EXPECT_EQ(std::string("ATTR_VALUE_LOCATION_HINT_") + c.hint, getLocationHint(c.named ? hinted : other, drive));
    }
    Schema::PhysicalDrive drive("pd", 0, 0);
    // An empty controller pointer is accepted and gives NONE.
    EXPECT_EQ("ATTR_VALUE_LOCATION_HINT_NONE", getLocationHint(Common::shared_ptr<Core::Device>(), drive));
}
