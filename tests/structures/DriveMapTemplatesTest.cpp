/*
 * Checks the drive-map templates that copy a per-drive bitmap or array out of a controller reply.
 * Each template takes a payload type and the offset and size of each form it reads: a normal form,
 * sometimes a big form, and an offset field locating an extended copy. At construction it picks a
 * form from the reply and the drive maximum it is given. The first test ties those offsets to the
 * structure catalogue; the rest build maps over synthetic replies and check the copied bytes,
 * entry count, offset width, bounds, byte order, writing back and copying.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CatalogueFixture.h"
#include "structures/ByteOrder.h"
#include "structures/DriveMapTemplates.h"
#include "structures/PayloadCatalogue.h"

namespace {

// A controller's maxima: a physical map is read by the first, a logical one by the second.
struct Maxima {
    // Passed to templates whose name starts with Physical, as the INSTANCE lambda and the generic
    // test choose by name prefix.
    std::uint16_t physical;
    // Passed to templates whose name starts with Logical.
    std::uint16_t logical;
};

// A reply of the payload's size plus `extra` bytes, each byte holding its offset's low bits.
template <typename Payload> std::vector<unsigned char> reply(std::size_t extra = 0)
{
    // Each byte holds its offset modulo 256 (byte 300 holds 44), so a copied slice shows which
    // offsets it came from.
    std::vector<unsigned char> bytes(sizeof(Payload) + extra);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

// Writes the width lowest bytes of value, least significant first: value 512 with width 2 at 162
// sets byte 162 to 0x00 and byte 163 to 0x02. The caller keeps at + width within the vector.
void putLittleEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint64_t value,
                     std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i, value >>= 8)
        bytes[at + i] = static_cast<unsigned char>(value);
}

std::vector<unsigned char> mapBytes(const DriveMap& map)
{
    // The map's current bytes, getLength() of them, for comparison with a slice of the reply.
    return std::vector<unsigned char>(map.data(), map.data() + map.getLength());
}

std::vector<unsigned char> slice(const std::vector<unsigned char>& bytes, std::size_t at, std::size_t length)
{
    // The caller keeps at + length within the vector.
    return std::vector<unsigned char>(bytes.begin() + at, bytes.begin() + at + length);
}

// Where the catalogue places a member within its structure, in bytes.
struct FormPosition {
    const char* structure;
    const char* member;
    std::uint32_t offset;
    std::uint32_t size;
};

// The forms every instance in use reads, as the catalogue places them.
const FormPosition formPositions[] = {
    {"IDENTIFY_CONTROLLER", "wOffsetToZonedInDriveMap", 238, 2},
    {"LOGICAL_DRIVE_STATUS", "pbBigRedundantPathFailureMap", 1028, 16},
    {"LOGICAL_DRIVE_STATUS", "wOffsetToExtendedRedundantPathFailureMap", 1024, 2},
    {"IDENTIFY_CONTROLLER", "dwDrivePresentMap", 18, 4},
    {"IDENTIFY_CONTROLLER", "pbBigDrivePresentMap", 54, 16},
    {"IDENTIFY_CONTROLLER", "wOffsetToExtendedDrivePresentMap", 162, 2},
    {"IDENTIFY_CONTROLLER", "dwExternalDriveMap", 22, 4},
    {"IDENTIFY_CONTROLLER", "pbBigExternalDriveMap", 70, 16},
    {"IDENTIFY_CONTROLLER", "wOffsetToExtendedExternalDriveMap", 164, 2},
    {"IDENTIFY_CONTROLLER", "dwNonDiskMap", 31, 4},
    {"IDENTIFY_CONTROLLER", "pbBigNonDiskMap", 86, 16},
    {"IDENTIFY_CONTROLLER", "wOffsetToExtendedNonDiskMap", 166, 2},
    {"LOGICAL_DRIVE_CONFIG", "dwDriveAssignmentMap", 46, 4},
    {"LOGICAL_DRIVE_CONFIG", "pbBigDriveAssignmentMap", 98, 16},
    {"LOGICAL_DRIVE_CONFIG", "wOffsetToExtendedDriveAssignmentMap", 250, 2},
    {"LOGICAL_DRIVE_CONFIG", "dwSpareAssignmentMap", 52, 4},
    {"LOGICAL_DRIVE_CONFIG", "pbBigSpareAssignmentMap", 114, 16},
    {"LOGICAL_DRIVE_CONFIG", "wOffsetToExtendedSpareAssignmentMap", 252, 2},
    {"LOGICAL_DRIVE_STATUS", "dwDriveFailureMap", 1, 4},
    {"LOGICAL_DRIVE_STATUS", "pbBigDriveFailureMap", 539, 16},
    {"LOGICAL_DRIVE_STATUS", "wOffsetToExtendedDriveFailureMap", 1004, 2},
    {"LOGICAL_DRIVE_STATUS", "dwReplacementDriveMap", 490, 4},
    {"LOGICAL_DRIVE_STATUS", "pbBigReplacementDriveMap", 811, 16},
    {"LOGICAL_DRIVE_STATUS", "wOffsetToExtendedReplacementDriveMap", 1006, 2},
    {"LOGICAL_DRIVE_STATUS", "dwActiveSpareMap", 494, 4},
    {"LOGICAL_DRIVE_STATUS", "pbBigActiveSpareMap", 827, 16},
    {"LOGICAL_DRIVE_STATUS", "wOffsetToExtendedActiveSpareMap", 1008, 2},
    {"LOGICAL_DRIVE_STATUS", "dwReplacedMarkedOKMap", 531, 4},
    {"LOGICAL_DRIVE_STATUS", "pbBigReplacedMarkedOKMap", 971, 16},
    {"LOGICAL_DRIVE_STATUS", "wOffsetToExtendedReplacedMarkedOKMap", 1010, 2},
    {"SENSE_BUS_PARAMETERS", "dwInstalledDriveMap", 37, 4},
    {"SENSE_BUS_PARAMETERS", "pbBigInstalledDriveMap", 216, 16},
    {"SENSE_BUS_PARAMETERS", "wOffsetToExtendedInstalledDriveMap", 405, 2},
    {"SENSE_BUS_PARAMETERS", "dwBusMap", 200, 4},
    {"SENSE_BUS_PARAMETERS", "pbBigBusMap", 232, 16},
    {"SENSE_BUS_PARAMETERS", "wOffsetToExtendedBusMap", 407, 2},
    {"CACHE_CONFIG_STATUS", "dwCacheDisabledMap", 0, 4},
    {"CACHE_CONFIG_STATUS", "wOffsetToExtendedCacheDisabledMap", 9, 2},
    {"LOGICAL_DRIVE_STATUS", "wOffsetToDriveRebuildPercentage", 1016, 2},
    {"MAINTENANCE_OPERATION", "pbMaintenanceFlags", 8, 256},
    {"MAINTENANCE_OPERATION", "wOffsetToExtendedMaintenanceFlags", 264, 2},
    {"LOGICAL_DRIVE_STATUS", "bSpareToReplaceMap", 499, 32},
    {"LOGICAL_DRIVE_STATUS", "pbBigSpareToReplaceMap", 843, 128},
    {"LOGICAL_DRIVE_STATUS", "wOffsetToExtendedSpareToReplaceMap", 1012, 2},
    {"ERASE_STATE", "wOffsetToPhysicalDriveEraseState", 0, 4},
    {"MIRROR_DRIVE_PAIR_INFO", "pwPairedDrive", 0, 512},
    {"MIRROR_DRIVE_PAIR_INFO", "wOffsetToExtendedPairedDrive", 512, 2},
    {"LOGICAL_DRIVE_STATUS", "wRemapCount", 426, 64},
    {"LOGICAL_DRIVE_STATUS", "pwBigRemapCount", 555, 256},
    {"LOGICAL_DRIVE_STATUS", "wOffsetToExtendedRemapCount", 1014, 2},
    {"SURFACE_STATUS", "pdwCurrentBlock", 102, 128},
    {"SURFACE_STATUS", "pdwBigCurrentBlock", 718, 512},
    {"SURFACE_STATUS", "dwOffsetToExtendedCurrentBlock", 1418, 4},
    {"SURFACE_STATUS", "dwOffsetToExtendedInitializationPercentComplete", 1442, 4},
    {"SENSE_EXPANSION_ABILITY", "pbTransformationCapabilityStatus", 8, 32},
    {"SENSE_EXPANSION_ABILITY", "wOffsetToExtendedTransformationCapabilityStatus", 40, 2},
    {"SURFACE_STATUS", "pbBigSurfaceAnalysisStatus", 1230, 32},
    {"SURFACE_STATUS", "dwOffsetToExtendedSurfaceAnalysisStatus", 1394, 4},
    {"ERASE_STATE", "wOffsetToLogicalDriveEraseState", 4, 4},
    {"SURFACE_STATUS", "pwControllerResets", 526, 64},
    {"SURFACE_STATUS", "dwOffsetToExtendedControllerResets", 1406, 4},
    {"SURFACE_STATUS", "pdwSurfaceAnalysisPassTime", 270, 128},
    {"SURFACE_STATUS", "dwOffsetToExtendedSurfaceAnalysisPassTime", 1398, 4},
    {"SURFACE_STATUS", "pdwSurfaceAnalysisPassCount", 398, 128},
    {"SURFACE_STATUS", "dwOffsetToExtendedSurfaceAnalysisPassCount", 1402, 4},
    {"SURFACE_STATUS", "pdwBlocksReassigned", 590, 128},
    {"SURFACE_STATUS", "dwOffsetToExtendedBlocksReassigned", 1410, 4},
    {"SURFACE_STATUS", "pdwBigInconsistentBlock", 1262, 128},
    {"SURFACE_STATUS", "dwOffsetToExtendedInconsistentBlock", 1414, 4},
};

TEST(DriveMapTemplates, InstancePositionsMatchTheCatalogue)
{
    // Called for its side effect: the catalogue is registered once before any lookup. The returned
    // counts are not needed here.
    catalogueCounts();
    for (const FormPosition& form : formPositions) {
        const int member = findMember(findStructure(form.structure), form.member);
        // ASSERT stops the test at a missing member, so its negative index never reaches
        // memberInstances.
        ASSERT_GE(member, 0) << form.member;
        EXPECT_EQ(memberInstances[member].offset, form.offset) << form.member;
        EXPECT_EQ(memberInstances[member].size, form.size) << form.member;
    }
}

// One template instance from the table below, with what the generic test needs to build its
// extended form.
struct InstanceRow {
    const char* name;
    // Returns the map's bytes; also tells its offset width and entry count.
    DriveMap (*build)(const std::vector<unsigned char>&, const Maxima&, std::uint8_t&, std::uint32_t&);
    // sizeof the payload struct; the synthetic extended data is placed right after it.
    std::size_t payloadSize;
    // Bytes per entry in the extended array; a bitmap instead holds one bit per drive.
    std::uint32_t extendedWidth; // 0 for a bitmap
    // Byte offset, within the payload, of the field that locates the extended form.
    std::size_t field;
    // That field's width in bytes, 2 or 4, which getOffsetWidth() is expected to report.
    std::size_t fieldWidth;
};

// Builds an InstanceRow. The name stringizes the template and payload. The lambda takes the
// physical maximum when the template name starts with Physical (rfind(..., 0) == 0 tests a prefix)
// and the logical one otherwise. It builds the template with the remaining arguments as form
// offsets and sizes, reports offset width and entry count, and returns a DriveMap holding its own
// copy of the bytes, skipping memcpy at length 0. FIELD and FIELD_WIDTH repeat the last offset
// pair.
#define INSTANCE(TEMPLATE, PAYLOAD, EXTENDED_WIDTH, FIELD, FIELD_WIDTH, ...)                                 \
    {                                                                                                        \
#TEMPLATE " over " #PAYLOAD,                                                                            \
     [](const std::vector<unsigned char>& bytes, const Maxima& maxima, std::uint8_t& offsetWidth,            \
        std::uint32_t& entries) {                                                                            \
         const std::uint32_t count = std::string(#TEMPLATE).rfind("Physical", 0) == 0 ? maxima.physical     \
                                                                                      : maxima.logical;      \
         const TEMPLATE<Common::copy_ptr<_##PAYLOAD>, __VA_ARGS__> map(bytes.data(), bytes.size(), count);     \
         offsetWidth = map.getOffsetWidth();                                                                 \
         entries = map.getEntryCount();                                                                      \
         DriveMap copy(map.getLength());                                                                     \
         if (map.getLength())                                                                                \
             std::memcpy(copy.data(), map.data(), map.getLength());                                          \
         return copy;                                                                                        \
     },                                                                                                      \
     sizeof(_##PAYLOAD), EXTENDED_WIDTH, FIELD, FIELD_WIDTH    \
    }

// Each row's form arguments match formPositions above; the first Template3 row, for example, reads
// 18/4, 54/16 and its offset field at 162/2.
const InstanceRow instances[] = {
    INSTANCE(PhysicalDriveDriveMapTemplate1, IDENTIFY_CONTROLLER, 0, 238, 2, 238u, 2u),
    INSTANCE(PhysicalDriveDriveMapTemplate2, LOGICAL_DRIVE_STATUS, 0, 1024, 2, 1028u, 16u, 1024u, 2u),
    INSTANCE(PhysicalDriveDriveMapTemplate3, IDENTIFY_CONTROLLER, 0, 162, 2, 18u, 4u, 54u, 16u, 162u, 2u),
    INSTANCE(PhysicalDriveDriveMapTemplate3, IDENTIFY_CONTROLLER, 0, 164, 2, 22u, 4u, 70u, 16u, 164u, 2u),
    INSTANCE(PhysicalDriveDriveMapTemplate3, IDENTIFY_CONTROLLER, 0, 166, 2, 31u, 4u, 86u, 16u, 166u, 2u),
    INSTANCE(PhysicalDriveDriveMapTemplate3, LOGICAL_DRIVE_CONFIG, 0, 250, 2, 46u, 4u, 98u, 16u, 250u, 2u),
    INSTANCE(PhysicalDriveDriveMapTemplate3, LOGICAL_DRIVE_CONFIG, 0, 252, 2, 52u, 4u, 114u, 16u, 252u, 2u),
    INSTANCE(PhysicalDriveDriveMapTemplate3, LOGICAL_DRIVE_STATUS, 0, 1004, 2, 1u, 4u, 539u, 16u, 1004u, 2u),
    INSTANCE(PhysicalDriveDriveMapTemplate3, LOGICAL_DRIVE_STATUS, 0, 1006, 2, 490u, 4u, 811u, 16u, 1006u,
             2u),
    INSTANCE(PhysicalDriveDriveMapTemplate3, LOGICAL_DRIVE_STATUS, 0, 1008, 2, 494u, 4u, 827u, 16u, 1008u,
             2u),
    INSTANCE(PhysicalDriveDriveMapTemplate3, LOGICAL_DRIVE_STATUS, 0, 1010, 2, 531u, 4u, 971u, 16u, 1010u,
             2u),
    INSTANCE(PhysicalDriveDriveMapTemplate3, SENSE_BUS_PARAMETERS, 0, 405, 2, 37u, 4u, 216u, 16u, 405u, 2u),
    INSTANCE(PhysicalDriveDriveMapTemplate3, SENSE_BUS_PARAMETERS, 0, 407, 2, 200u, 4u, 232u, 16u, 407u, 2u),
    INSTANCE(LogicalDriveDriveMapTemplate2, CACHE_CONFIG_STATUS, 0, 9, 2, 0u, 4u, 9u, 2u),
    INSTANCE(PhysicalDriveByteArrayTemplate1, LOGICAL_DRIVE_STATUS, 1, 1016, 2, 1016u, 2u),
    INSTANCE(PhysicalDriveByteArrayTemplate2, MAINTENANCE_OPERATION, 1, 264, 2, 8u, 256u, 264u, 2u),
    INSTANCE(PhysicalDriveByteByteWordArrayTemplate3, LOGICAL_DRIVE_STATUS, 2, 1012, 2, 499u, 32u, 843u, 128u,
             1012u, 2u),
    INSTANCE(PhysicalDriveWordArrayTemplate1, ERASE_STATE, 2, 0, 4, 0u, 4u),
    INSTANCE(PhysicalDriveWordArrayTemplate2, MIRROR_DRIVE_PAIR_INFO, 2, 512, 2, 0u, 512u, 512u, 2u),
    INSTANCE(PhysicalDriveWordArrayTemplate3, LOGICAL_DRIVE_STATUS, 2, 1014, 2, 426u, 64u, 555u, 256u, 1014u,
             2u),
    INSTANCE(PhysicalDriveDWordDWordQWordArrayTemplate3, SURFACE_STATUS, 8, 1418, 4, 102u, 128u, 718u, 512u,
             1418u, 4u),
    INSTANCE(LogicalDriveByteArrayTemplate1, SURFACE_STATUS, 1, 1442, 4, 1442u, 4u),
    INSTANCE(LogicalDriveByteArrayTemplate2, SENSE_EXPANSION_ABILITY, 1, 40, 2, 8u, 32u, 40u, 2u),
    INSTANCE(LogicalDriveByteWordArrayTemplate2, SURFACE_STATUS, 2, 1394, 4, 1230u, 32u, 1394u, 4u),
    INSTANCE(LogicalDriveWordArrayTemplate1, ERASE_STATE, 2, 4, 4, 4u, 4u),
    INSTANCE(LogicalDriveWordArrayTemplate2, SURFACE_STATUS, 2, 1406, 4, 526u, 64u, 1406u, 4u),
    INSTANCE(LogicalDriveDWordArrayTemplate2, SURFACE_STATUS, 4, 1398, 4, 270u, 128u, 1398u, 4u),
    INSTANCE(LogicalDriveDWordArrayTemplate2, SURFACE_STATUS, 4, 1402, 4, 398u, 128u, 1402u, 4u),
    INSTANCE(LogicalDriveDWordArrayTemplate2, SURFACE_STATUS, 4, 1410, 4, 590u, 128u, 1410u, 4u),
    INSTANCE(LogicalDriveDWordQWordArrayTemplate2, SURFACE_STATUS, 8, 1414, 4, 1262u, 128u, 1414u, 4u),
};

TEST(DriveMapTemplates, EveryInstanceReadsItsExtendedFormAboveTheMaxima)
{
    // 200 physical and 40 logical drives; every instance is expected to read its extended form at
    // these maxima.
    const Maxima large{200, 40};
    for (const InstanceRow& row : instances) {
        const std::uint32_t maximum = std::string(row.name).rfind("Physical", 0) == 0 ? 200 : 40;
        // Extended arrays hold maximum entries of extendedWidth bytes, e.g. 200 * 8 = 1600 bytes
        // for the 8-byte physical row. Bitmaps hold one bit per drive rounded up to whole bytes:
        // (200 + 7) / 8 = 25 or (40 + 7) / 8 = 5.
        const std::uint32_t length = row.extendedWidth ? maximum * row.extendedWidth : (maximum + 7) / 8;
        std::vector<unsigned char> bytes(row.payloadSize + length);
        for (std::size_t i = 0; i < length; ++i)
            bytes[row.payloadSize + i] = static_cast<unsigned char>(i + 1);
        // Points the offset field at the data just after the payload.
        putLittleEndian(bytes, row.field, row.payloadSize, row.fieldWidth);
        std::uint8_t offsetWidth = 0;
        std::uint32_t entries = 0;
        const DriveMap map = row.build(bytes, large, offsetWidth, entries);
        EXPECT_EQ(offsetWidth, row.fieldWidth) << row.name;
        EXPECT_EQ(mapBytes(map), slice(bytes, row.payloadSize, length)) << row.name;
        // A bitmap's count is the bits in its copied bytes: 25 * 8 = 200 and 5 * 8 = 40. These
        // equal the maxima here only because both are multiples of 8.
        EXPECT_EQ(entries, row.extendedWidth ? maximum : length * 8) << row.name;
    }
}

TEST(DriveMapTemplates, ThreeFormBitmapTakesTheBigFormUpTo128Drives)
{
    using DrivePresentMap =
        PhysicalDriveDriveMapTemplate3<Common::copy_ptr<_IDENTIFY_CONTROLLER>, 18u, 4u, 54u, 16u, 162u, 2u>;
    // Payload plus 17 bytes, the (129 + 7) / 8 that a 129-drive bitmap needs; the offset field at
    // 162 is then set to 512.
    std::vector<unsigned char> bytes = reply<_IDENTIFY_CONTROLLER>(17);
    putLittleEndian(bytes, 162, 512, 2);

    const Maxima controller128{128, 32};
    // At 128 drives the 16-byte big form at 54 is copied, giving 16 * 8 = 128 entries. Offset
    // width 0 shows that no offset field was used.
    const DrivePresentMap big(bytes.data(), bytes.size(), controller128.physical);
    EXPECT_EQ(big.getEntryCount(), 128u);
    EXPECT_EQ(mapBytes(big), slice(bytes, 54, 16));
    EXPECT_EQ(big.getOffsetWidth(), 0);

    const Maxima controller129{129, 32};
    // At 129 drives the 17 bytes at 512 are copied. The count is 17 * 8 = 136, whole bytes rather
    // than the maximum, and getLocation() gives the offset field's position.
    const DrivePresentMap extended(bytes.data(), bytes.size(), controller129.physical);
    EXPECT_EQ(extended.getEntryCount(), 136u);
    EXPECT_EQ(mapBytes(extended), slice(bytes, 512, 17));
    EXPECT_EQ(extended.getLocation(), 162u);
}

TEST(DriveMapTemplates, EntryWidthsFollowTheForm)
{
    using InconsistentBlocks =
        LogicalDriveDWordQWordArrayTemplate2<Common::copy_ptr<_SURFACE_STATUS>, 1262u, 128u, 1414u, 4u>;
    // 33 logical entries of 8 bytes need 264 bytes after the payload; the 4-byte offset field at
    // 1414 points there.
    std::vector<unsigned char> bytes = reply<_SURFACE_STATUS>(264);
    putLittleEndian(bytes, 1414, sizeof(_SURFACE_STATUS), 4);

    const Maxima logical32{128, 32};
    EXPECT_EQ(InconsistentBlocks(bytes.data(), bytes.size(), logical32.logical).getEntryCount(), 32u);
    const Maxima logical33{128, 33};
    // At 33 logical drives the map is the extended form: 33 entries of 8 bytes, 264 bytes in all.
    const InconsistentBlocks extended(bytes.data(), bytes.size(), logical33.logical);
    EXPECT_EQ(extended.getLength(), 264u);
    EXPECT_EQ(extended.getEntryCount(), 33u);

    using MaintenanceFlags =
        PhysicalDriveByteArrayTemplate2<Common::copy_ptr<_MAINTENANCE_OPERATION>, 8u, 256u, 264u, 2u>;
    bytes = reply<_MAINTENANCE_OPERATION>();
    const Maxima physical64{64, 32};
    // With 64 physical drives the map holds 64 one-byte entries from the normal form at 8, not all
    // 256 bytes of that form.
    const MaintenanceFlags flags(bytes.data(), bytes.size(), physical64.physical);
    EXPECT_EQ(mapBytes(flags), slice(bytes, 8, 64));

    using SurfaceAnalysisStatus =
        LogicalDriveByteWordArrayTemplate2<Common::copy_ptr<_SURFACE_STATUS>, 1230u, 32u, 1394u, 4u>;
    bytes = reply<_SURFACE_STATUS>(32);
    putLittleEndian(bytes, 1394, sizeof(_SURFACE_STATUS), 4);
    const Maxima logical16{128, 16};
    // With 16 logical drives and the offset field pointing after the payload, the map holds 16
    // two-byte entries, 32 bytes, copied from the extended data.
    const SurfaceAnalysisStatus status(bytes.data(), bytes.size(), logical16.logical);
    EXPECT_EQ(status.getLength(), 32u);
    EXPECT_EQ(status.getEntryCount(), 16u);
    EXPECT_EQ(mapBytes(status), slice(bytes, sizeof(_SURFACE_STATUS), 32));
}

TEST(DriveMapTemplates, PercentCompleteTakesTheExtendedFormWhateverTheMaximum)
{
    const Maxima small{128, 16};
    std::vector<unsigned char> bytes = reply<_SURFACE_STATUS>(32);
    putLittleEndian(bytes, 1442, sizeof(_SURFACE_STATUS), 4);
    // The template lists only the 4-byte offset field at 1442, so even 16 logical drives are read
    // as 16 one-byte entries from the extended data.
    const LogicalDriveByteArrayTemplate1<Common::copy_ptr<_SURFACE_STATUS>, 1442u, 4u> percentComplete(
        bytes.data(), bytes.size(), small.logical);
    EXPECT_EQ(percentComplete.getOffsetWidth(), 4);
    EXPECT_EQ(percentComplete.getEntryCount(), 16u);
    EXPECT_EQ(mapBytes(percentComplete), slice(bytes, sizeof(_SURFACE_STATUS), 16));
}

TEST(DriveMapTemplates, ExtendedOnlyMapsAreEmptyForSmallControllers)
{
    std::vector<unsigned char> bytes = reply<_ERASE_STATE>();
    const Maxima small{128, 32};
    // Both templates list only an offset field, which still holds the reply's pattern bytes. With
    // 128 physical and 32 logical drives both maps come out with no entries, and isSet(0) on the
    // empty map is false.
    const PhysicalDriveWordArrayTemplate1<Common::copy_ptr<_ERASE_STATE>, 0u, 4u> physical(
        bytes.data(), bytes.size(), small.physical);
    EXPECT_EQ(physical.getEntryCount(), 0u);
    EXPECT_FALSE(physical.isSet(0));
    const LogicalDriveWordArrayTemplate1<Common::copy_ptr<_ERASE_STATE>, 4u, 4u> logical(bytes.data(),
                                                                                         bytes.size(), small.logical);
    EXPECT_EQ(logical.getEntryCount(), 0u);
}

TEST(DriveMapTemplates, CacheDisabledMapIsOneLittleEndianNumber)
{
    using CacheDisabledMap =
        LogicalDriveDriveMapTemplate2<Common::copy_ptr<_CACHE_CONFIG_STATUS>, 0u, 4u, 9u, 2u>;
    std::vector<unsigned char> bytes = reply<_CACHE_CONFIG_STATUS>();
    // 0x401 sets bits 0 and 10.
    putLittleEndian(bytes, 0, 0x00000401, 4);
    const Maxima controller{128, 32};
    const CacheDisabledMap map(bytes.data(), bytes.size(), controller.logical);
    // isScalar() reports that this map is held as one 32-bit number.
    EXPECT_TRUE(map.isScalar());
    std::uint32_t value;
    // Reading the bytes in host order gives 0x401 back, so the map holds the number in host byte
    // order.
    std::memcpy(&value, map.data(), 4);
    EXPECT_EQ(value, 0x401u);
    EXPECT_TRUE(map.isSet(0));
    EXPECT_TRUE(map.isSet(10));
    EXPECT_FALSE(map.isSet(9));
    // Bit 40 lies past the 32 bits the number holds and reads as not set.
    EXPECT_FALSE(map.isSet(40));

    // Set only around this one construction and cleared straight after, so the rest of the test
    // and later tests run with the real byte order.
    Common::simulateBigEndianHost = true;
    const CacheDisabledMap bigEndian(bytes.data(), bytes.size(), controller.logical);
    Common::simulateBigEndianHost = false;
    // On a simulated big-endian host the same number is stored most significant byte first.
    EXPECT_EQ(mapBytes(bigEndian), (std::vector<unsigned char>{0x00, 0x00, 0x04, 0x01}));
}

TEST(DriveMapTemplates, OffsetsOutsideTheReplyGiveAnEmptyMap)
{
    using DrivePresentMap =
        PhysicalDriveDriveMapTemplate3<Common::copy_ptr<_IDENTIFY_CONTROLLER>, 18u, 4u, 54u, 16u, 162u, 2u>;
    // 1000 physical drives need (1000 + 7) / 8 = 125 bytes of extended bitmap.
    const Maxima controller{1000, 32};
    std::vector<unsigned char> bytes = reply<_IDENTIFY_CONTROLLER>(100);
    struct Row {
        std::size_t offset;
        std::size_t held;
    };
    const Row rows[] = {
        {0xFFFF, bytes.size()}, // far beyond the reply
        {560, bytes.size()},    // starts inside, 125 bytes do not fit
        {512, 163},             // the offset field itself is cut off
        {512, 40},              // not even the normal forms are held
    };
    for (const Row& row : rows) {
        // Each row rewrites the offset field in the same buffer, while held is the length the map
        // is told the reply has.
        putLittleEndian(bytes, 162, row.offset, 2);
        const DrivePresentMap map(bytes.data(), row.held, controller.physical);
        EXPECT_EQ(map.getLength(), 0u) << row.offset << " " << row.held;
        EXPECT_EQ(map.getEntryCount(), 0u);
        EXPECT_FALSE(map.isSet(3));
    }
    const Maxima small{16, 32};
    // With 16 drives and 60 bytes held, the held bytes stop inside the big form at 54 to 70, and
    // the map is empty. A null reply of length 0 gives an empty map too.
    EXPECT_EQ(DrivePresentMap(bytes.data(), 60, small.physical).getLength(), 0u);
    EXPECT_EQ(DrivePresentMap(nullptr, 0, small.physical).getLength(), 0u);
}

TEST(DriveMapTemplates, StoreWritesTheMapBackWithinTheReply)
{
    using MaintenanceFlags =
        PhysicalDriveByteArrayTemplate2<Common::copy_ptr<_MAINTENANCE_OPERATION>, 8u, 256u, 264u, 2u>;
    using SpareToReplace = PhysicalDriveByteByteWordArrayTemplate3<Common::copy_ptr<_LOGICAL_DRIVE_STATUS>,
                                                                   499u, 32u, 843u, 128u, 1012u, 2u>;
    const Maxima extendedController{300, 32};

    // Extended form: written at the offset, the normal form cleared.
    std::vector<unsigned char> source = reply<_MAINTENANCE_OPERATION>(300);
    // For 300 physical drives the extended form at 512 is in use.
    putLittleEndian(source, 264, 512, 2);
    const MaintenanceFlags flags(source.data(), source.size(), extendedController.physical);
    // The 0xEE filler shows which bytes store() touched; the target's own offset field also points
    // at 512.
    std::vector<unsigned char> target(source.size(), 0xEE);
    putLittleEndian(target, 264, 512, 2);
    flags.store(target.data(), target.size());
    EXPECT_EQ(slice(target, 512, 300), slice(source, 512, 300));
    EXPECT_EQ(slice(target, 8, 256), std::vector<unsigned char>(256, 0));

    // The same map stored into a reply whose offset points beyond it writes nothing there.
    std::vector<unsigned char> shortTarget(600, 0xEE);
    // A 600-byte target leaves only 88 bytes after 512, fewer than the 300 the map holds, so that
    // region stays at 0xEE.
    putLittleEndian(shortTarget, 264, 512, 2);
    flags.store(shortTarget.data(), shortTarget.size());
    EXPECT_EQ(slice(shortTarget, 512, 88), std::vector<unsigned char>(88, 0xEE));

    // Big form in use: small form cleared, big form written, and the extended copy when there is one.
    const Maxima bigController{128, 32};
    source = reply<_LOGICAL_DRIVE_STATUS>(256);
    // At 128 physical drives the map is read from the big form at 843.
    const SpareToReplace spares(source.data(), source.size(), bigController.physical);
    target.assign(source.size(), 0xEE);
    // The target's offset field points at 1536, so the store also copies the 128 big-form bytes
    // there.
    putLittleEndian(target, 1012, 1536, 2);
    spares.store(target.data(), target.size());
    EXPECT_EQ(slice(target, 499, 32), std::vector<unsigned char>(32, 0));
    EXPECT_EQ(slice(target, 843, 128), slice(source, 843, 128));
    EXPECT_EQ(slice(target, 1536, 128), slice(source, 843, 128));
}

TEST(DriveMapTemplates, CopiesAreDeep)
{
    const Maxima controller{128, 32};
    std::vector<unsigned char> bytes = reply<_IDENTIFY_CONTROLLER>();
    const PhysicalDriveDriveMapTemplate3<Common::copy_ptr<_IDENTIFY_CONTROLLER>, 18u, 4u, 54u, 16u, 162u, 2u>
        map(bytes.data(), bytes.size(), controller.physical);
    // A PhysicalDriveMap given the map's length and a copy of its bytes, then copied into a
    // DriveMap below.
    PhysicalDriveMap copy(map.getLength());
    std::memcpy(copy.data(), map.data(), map.getLength());
    DriveMap second = copy;
    // Byte 1 covers drives 8 to 15, so 0x04 sets bit 10. The original's byte 1 keeps its value,
    // which shows the two maps do not share storage.
    second.data()[1] = 0x04;
    EXPECT_TRUE(second.isSet(10));
    EXPECT_NE(copy.data()[1], second.data()[1]);
    // 16 bytes give 16 * 8 = 128 entries.
    EXPECT_EQ(second.getEntryCount(), 128u);
}

} // namespace
