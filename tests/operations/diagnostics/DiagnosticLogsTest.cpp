/*
 * Tests the decoders of the diagnostic logs on replies built in memory: RISGroups, which groups
 * drives' reserved areas by content once per-drive bytes are cleared and builds a tree of the
 * groups; risSignature and hasRISMark; presentDeviceNumbers, reading the drive-present bitmap from
 * an identify reply; the workload log and device-statistics decoders with publishWorkloadFigures;
 * and the performance-monitoring sample tree whose records and fields depend on the sample's
 * version. The helpers area, workloadRecord and sample place known bytes at known offsets so each
 * expected value can be traced by hand.
 */
#include <gtest/gtest.h>

#include "DiagnosticTreeText.h"

#include "core/AttributeSource.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "operations/diagnostics/ReadConfigurationData.h"
#include "operations/diagnostics/ReadPMSData.h"
#include "operations/diagnostics/ReadPhysicalDriveExtInfo.h"
#include "schema/vocabulary/PhysicalDriveNames.h"
#include "structures/PayloadByteOrder.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

// The decoders of the diagnostic logs on hand-written replies: reserved-area grouping, the
// drive workload logs and the performance-monitoring sample.

namespace {

namespace Workload = Interface::DiagnosticMod::PhysicalDrive;
namespace Diag = Interface::DiagnosticMod::ArrayController;

typedef std::vector<std::uint8_t> Bytes;

// An area of the given blocks with a kind's mark, the creation ID at 4192 and a fill byte.
std::string area(std::size_t blocks, const char* mark, std::size_t markOffset, char fill, const char* creationId)
{
    // Blocks of 512 fill bytes, the mark copied at markOffset without its terminator.
    std::string bytes(blocks * 512, fill);
    std::memcpy(&bytes[markOffset], mark, std::strlen(mark));
    // The creation ID takes exactly 16 bytes at 4192, inside the ninth block (8 × 512 = 4096), so
    // an area needs nine blocks to hold it; the callers pass 16-character literals, some with
    // embedded zeros.
    std::memcpy(&bytes[4192], creationId, 16);
    return bytes;
}

// A bare attribute holder standing in for a drive that receives the published figures.
class AttributeBag : public Core::AttributeSource {};

TEST(RISGroupsTest, IdenticalAreasFormOneGroupOnceTheirPerDriveBytesAreCleared)
{
    Operations::RISGroups groups;
    for (std::uint16_t n = 0; n < 4; ++n) {
        std::string bytes = area(9, "QVRA_RIS", 8, 'x', "CREATOR-0000\0\0\0A");
        bytes[0] = static_cast<char>(n);                 // drive index
        bytes[bytes.size() - 1] = static_cast<char>(n);  // and the area's own tail
        groups.addArea(n, bytes);
    }
    // The four areas differ only in byte 0 and the last byte, so once those are cleared they form
    // one group of drives 0 to 3.
    ASSERT_EQ(1u, groups.groups().size());
    EXPECT_EQ((std::vector<std::uint16_t>{0, 1, 2, 3}), groups.groups().begin()->second);
    // Creation IDs are kept per drive, including the embedded zero bytes.
    EXPECT_EQ(std::string("CREATOR-0000\0\0\0A", 16), groups.creationIds().at(2));

    const std::string text = DiagnosticTest::treeText(groups.tree());
    EXPECT_NE(std::string::npos, text.find("ATTR_NAME_NAME=\"DeviceNumber 3 controller creation ID\"")) << text;
    EXPECT_NE(std::string::npos, text.find("ATTR_NAME_VALUE=\"0x0000 0x0001 0x0002 0x0003\"")) << text;
    EXPECT_NE(std::string::npos, text.find("ATTR_NAME_SIZE=u32:8")) << text;
    EXPECT_NE(std::string::npos, text.find("ATTR_NAME_VALUE=\"QVRA_RIS\"")) << text;
    // The group's dump starts with byte 0 cleared, then the fill 'x' (0x78) up to offset 8, where
    // the mark's 'Q' and 'V' begin.
    EXPECT_NE(std::string::npos, text.find("\"0x00 0x78 0x78 0x78 0x78 0x78 0x78 0x78 0x51 0x56")) << text;
}

// Drives read one after another into one buffer: each group keeps the area as it was when the
// group began, whatever the buffer holds afterwards, and an area equal to a group's joins it.
TEST(RISGroupsTest, AreasReadIntoOneBufferGroupAsTheyWereRead)
{
    Operations::RISGroups groups;
    std::string buffer;
    const struct {
        std::uint16_t drive;
        char fill;
    } reads[] = {{0, 'a'}, {1, 'b'}, {2, 'a'}, {3, 'b'}};
    for (const auto& read : reads) {
        buffer = area(9, "QVRA_RIS", 8, read.fill, "ID-ID-ID-ID-ID-0");
        // Byte 0 differs for every drive, so only clearing it lets equal fills join one group.
        buffer[0] = static_cast<char>(read.drive + 1);
        groups.addReadArea(read.drive, buffer);
    }
    // Overwriting the buffer after all reads shows each group kept its own copy of the area.
    buffer.assign(buffer.size(), 'z');
    const std::map<char, std::vector<std::uint16_t>> drivesOfFill = {{'a', {0, 2}}, {'b', {1, 3}}};
    ASSERT_EQ(2u, groups.groups().size());
    for (const auto& group : groups.groups()) {
        // Byte 100 lies past the mark and before the creation ID, so it is always the fill byte.
        const char fill = group.first[100];
        std::string expected = area(9, "QVRA_RIS", 8, fill, "ID-ID-ID-ID-ID-0");
        // The stored area has byte 0 and its last two bytes cleared.
        expected[0] = expected[expected.size() - 1] = expected[expected.size() - 2] = 0;
        EXPECT_EQ(expected, group.first) << fill;
        EXPECT_EQ(drivesOfFill.at(fill), group.second) << fill;
    }
}

// The signature member is the whole text of a kind; a mark alone gets none. Unlocated drives
// come first, with an empty dump, and areas too short for the creation ID count as unlocated.
TEST(RISGroupsTest, SignaturesUnlocatedDrivesAndShortAreas)
{
    const struct {
        const char* mark;
        std::size_t offset;
        std::string signature;
    } rows[] = {{"QVRA_RIS", 8, "QVRA_RIS"}, {"PELOR", 1, "PELOR"}, {"DRIFTON", 1, "DRIFTON"}, {"QVRA_XX", 8, ""}};
    for (const auto& row : rows) {
        const std::string bytes = area(9, row.mark, row.offset, 'y', "ID-ID-ID-ID-ID-1");
        EXPECT_EQ(row.signature, Operations::risSignature(bytes)) << row.mark;
        EXPECT_TRUE(Operations::hasRISMark(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    // 512 zero bytes carry no mark.
    const Bytes unmarked(512, 0);
    EXPECT_FALSE(Operations::hasRISMark(unmarked.data(), unmarked.size()));

    Operations::RISGroups groups;
    groups.addArea(7, area(9, "PELOR", 1, 'z', "ID-ID-ID-ID-ID-7"));
    groups.addUnlocated(5);
    groups.addArea(6, std::string(8 * 512, 'Q')); // eight blocks end before the creation ID
    const std::string text = DiagnosticTest::treeText(groups.tree());
    // Unlocated drive 5 and drive 6, whose eight blocks end before 4192, share the group with an
    // empty dump, listed before drive 7's.
    const std::size_t empty = text.find("ATTR_NAME_VALUE=\"0x0005 0x0006\"");
    const std::size_t pelor = text.find("ATTR_NAME_VALUE=\"0x0007\"");
    ASSERT_NE(std::string::npos, empty) << text;
    ASSERT_NE(std::string::npos, pelor) << text;
    EXPECT_LT(empty, pelor);
    EXPECT_NE(std::string::npos, text.find("ATTR_NAME_SIZE=u32:0")) << text;
    // Only drive 7's area was long enough to give a creation ID.
    EXPECT_EQ(1u, groups.creationIds().size());
}

TEST(RISGroupsTest, PresentDrivesComeFromTheMapTheControllerSizeCalls)
{
    Bytes identify(512, 0);
    // Bits are read least significant first: 0x05 sets drives 0 and 2, and bit 7 of byte 54 + 15
    // is drive 15 × 8 + 7 = 127.
    identify[54] = 0x05;      // drives 0 and 2
    identify[54 + 15] = 0x80; // drive 127
    EXPECT_EQ((std::vector<std::uint16_t>{0, 2, 127}), Operations::presentDeviceNumbers(identify.data(), 512, 128));

    identify[162] = 0x00;
    // Bytes 162-163 are a little-endian offset, 0x0100 = 256; with 256 drives the map there is
    // read instead of the one at 54, so drives 0, 2 and 127 no longer show.
    identify[163] = 0x01; // the extended map at 256
    // Bit 0 of byte 25 of that map is drive 25 × 8 = 200.
    identify[256 + 25] = 0x01; // drive 200
    EXPECT_EQ((std::vector<std::uint16_t>{200}), Operations::presentDeviceNumbers(identify.data(), 512, 256));

    // A map that runs past the reply reads clear there: all bits set up to the end, no more.
    identify.assign(512, 0xFF);
    identify[162] = 0xF0;
    identify[163] = 0x01; // 496: 16 bytes of the reply left
    // Offset 0x01F0 = 496 leaves 16 bytes, i.e. 128 drives with every bit set; the bits past the
    // reply are not counted.
    EXPECT_EQ(128u, Operations::presentDeviceNumbers(identify.data(), 512, 1024).size());
    identify[163] = 0xFF;
    // Offset 0xFFF0 lies wholly past the reply, so no drive is present.
    EXPECT_TRUE(Operations::presentDeviceNumbers(identify.data(), 512, 1024).empty());
}

Bytes workloadRecord()
{
    Bytes record(512, 0);
    // Big-endian: 01 02 is 258.
    record[18] = 0x01, record[19] = 0x02;       // 258 hours
    record[21] = 0x00, record[22] = 0x00;       // no rating
    // 04 D2 is 1234, published as 12.34 %.
    record[26] = 0x04, record[27] = 0xD2;       // 12.34 %
    for (int i = 36; i < 44; ++i)
        record[i] = 0xFF;                       // 2^64 - 1 blocks read
    return record;
}

TEST(WorkloadLogTest, TheWorkloadRecordIsBigEndianAndTheRatingComesFromTheModelWhenAbsent)
{
    const Bytes record = workloadRecord();
    Operations::WorkloadLogFigures figures;
    ASSERT_TRUE(Operations::decodeWorkloadLog(record.data(), record.size(), figures));
    // 51 bytes are too short for the record, so decoding fails.
    EXPECT_FALSE(Operations::decodeWorkloadLog(record.data(), 51, figures));
    AttributeBag drive;
    drive.SetAttribute(Core::Attribute(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_MODEL,
                                       Core::AttributeValue(std::string("XX ST3000NC002-1"))));
    // The record's rating is zero, so the rating comes from the drive model text; this one, with a
    // prefix before the part number, gives 180.
    figures.ratedTbPerYear = Operations::ratedWorkloadOfModel(drive);
    Operations::publishWorkloadFigures(drive, figures);
    EXPECT_EQ("258", drive.GetAttributeString(Workload::ATTR_NAME_WLL_POWER_ON_HOURS));
    EXPECT_EQ("12.340000", drive.GetAttributeString(Workload::ATTR_NAME_WLL_SSD_UTILIZATION));
    EXPECT_EQ("180", drive.GetAttributeString(Workload::ATTR_NAME_WLL_MAX_RATED_TB_PER_YEAR));
    EXPECT_EQ("18446744073709551615", drive.GetAttributeString(Workload::ATTR_NAME_WLL_TOTAL_LBA_READ));
    // A zero written count is still published, as "0".
    EXPECT_EQ("0", drive.GetAttributeString(Workload::ATTR_NAME_WLL_TOTAL_LBA_WRITTEN));

    const struct {
        const char* model; // nullptr: no attribute
        std::uint32_t rating;
    } rows[] = {{"ST3000DM001", 55}, {"QVD-1200S", 0}, {nullptr, 0}};
    for (const auto& row : rows) {
        AttributeBag other;
        if (row.model)
            other.SetAttribute(Core::Attribute(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_MODEL,
                                               Core::AttributeValue(std::string(row.model))));
        EXPECT_EQ(row.rating, Operations::ratedWorkloadOfModel(other));
    }
}

TEST(WorkloadLogTest, DeviceStatisticsTakeOnlyTheirSixByteCountsAndGiveNoUtilization)
{
    Bytes page(512, 0);
    // Little-endian: 10 27 is 0x2710 = 10000 hours.
    page[16] = 0x10, page[17] = 0x27;                 // 10000 hours
    for (int i = 24; i < 32; ++i)
        page[i] = 0x01;                               // bytes 30-31 are no part of the count
    for (int i = 40; i < 48; ++i)
        page[i] = 0xFF;                               // nor are 46-47
    Operations::WorkloadLogFigures figures;
    ASSERT_TRUE(Operations::decodeDeviceStatistics(page.data(), page.size(), figures));
    AttributeBag drive;
    Operations::publishWorkloadFigures(drive, figures);
    EXPECT_EQ("10000", drive.GetAttributeString(Workload::ATTR_NAME_WLL_POWER_ON_HOURS));
    // Only bytes 24-29 count, six bytes of 0x01; bytes 30-31 are left out.
    EXPECT_EQ(std::to_string(0x010101010101ull), drive.GetAttributeString(Workload::ATTR_NAME_WLL_TOTAL_LBA_WRITTEN));
    EXPECT_EQ(std::to_string(0xFFFFFFFFFFFFull), drive.GetAttributeString(Workload::ATTR_NAME_WLL_TOTAL_LBA_READ));
    // Device statistics give no utilization, so that attribute is never set.
    EXPECT_FALSE(drive.HasAttribute(Workload::ATTR_NAME_WLL_SSD_UTILIZATION));
}

// A sample in the controller's (little-endian) order: the header, volume records 0-2 and
// physical records 0-1 where the version puts them, each counter (record + 1) * 1000 + field.
Bytes sample(std::uint32_t version, std::size_t volumeSize, std::size_t volumeOffset)
{
    Bytes bytes(4096, 0);
    // Writes a 32-bit value at the offset in the host's byte order.
    auto put = [&bytes](std::size_t at, std::uint32_t value) { std::memcpy(&bytes[at], &value, 4); };
    put(0, 60);
    put(4, version);
    // The physical records follow the three volume records directly, each 52 bytes.
    const std::size_t physicalOffset = volumeOffset + 3 * volumeSize;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t k = 0; k < volumeSize; k += 4)
            put(volumeOffset + i * volumeSize + k, static_cast<std::uint32_t>((i + 1) * 1000 + k / 4));
    for (std::size_t j = 0; j < 2; ++j)
        for (std::size_t k = 0; k < 52; k += 4)
            put(physicalOffset + j * 52 + k, static_cast<std::uint32_t>((j + 1) * 100 + k / 4));
    // Versions above 104 give the volume and physical offsets at 80 and 84; versions above 102
    // give the sample's total size at 72.
    if (version > 104) {
        put(80, static_cast<std::uint32_t>(volumeOffset));
        put(84, static_cast<std::uint32_t>(physicalOffset));
    }
    if (version > 102)
        put(72, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

Common::shared_ptr<Core::AttributeComposite> tree(Bytes& bytes, std::size_t length)
{
    const PMSSampleLayout layout = convertPMSSample(bytes.data(), length, true, 3, 2);
    Operations::PMSSampleScope scope;
    // The third logical number is left empty.
    scope.logicalNumbers = {"0", "2", ""};
    scope.physicalNumbers = {"0", "1"};
    scope.maxLogical = 3;
    scope.maxPhysical = 2;
    return Operations::pmsSampleTree(bytes.data(), length, layout, scope);
}

std::size_t keysOf(const Core::AttributeComposite& node)
{
    // Counts the node's own keys, or 0 when its value is not a map.
    const Core::AttributeMap* map = node.second.GetAs<Core::AttributeMap>();
    return map ? map->size() : 0;
}

std::vector<Common::shared_ptr<Core::AttributeComposite>> childrenOf(const Common::shared_ptr<Core::AttributeComposite>& node)
{
    return std::vector<Common::shared_ptr<Core::AttributeComposite>>(node->ChildrenBegin(), node->ChildrenEnd());
}

TEST(PMSSampleTreeTest, VersionsDecideWhichRecordsAndFieldsArePublished)
{
    const struct {
        std::uint32_t version;
        std::size_t volumeSize, volumeOffset;
        std::size_t volumeKeys, physicalChildren, physicalKeys;
    } rows[] = {
        {100, 64, 88, 2 + 8, 0, 0},   {101, 64, 88, 2 + 14, 2, 2 + 3},  {104, 64, 88, 2 + 14, 2, 2 + 5},
        {107, 64, 104, 2 + 16, 2, 2 + 6}, {108, 96, 104, 2 + 21, 2, 2 + 6}, {110, 320, 104, 2 + 22 + 56, 2, 2 + 7},
    };
    for (const auto& row : rows) {
        Bytes bytes = sample(row.version, row.volumeSize, row.volumeOffset);
        const Common::shared_ptr<Core::AttributeComposite> root = tree(bytes, bytes.size());
        const auto children = childrenOf(root);
        ASSERT_EQ(2 + row.physicalChildren, children.size()) << row.version;
        EXPECT_EQ(std::string(Diag::ATTR_NAME_PMS_VOLUME_DATA), children[0]->first);
        EXPECT_EQ(row.volumeKeys, keysOf(*children[0])) << row.version;
        const std::string volume = DiagnosticTest::treeText(children[1]);
        // The second child is volume record 2, whose first counter is 3000.
        EXPECT_NE(std::string::npos, volume.find("ATTR_NAME_LOGICAL_WRITES=\"3000\"")) << volume; // record 2
        if (row.physicalChildren != 0) {
            EXPECT_EQ(row.physicalKeys, keysOf(*children[2])) << row.version;
        }
        const std::string header = DiagnosticTest::treeText(root);
        // Up to 104 the last two header figures are bytes 92 and 96, inside volume record 0.
        if (row.version <= 104) {
            // Volume record 0 starts at 88, so byte 96 is its field 2, counter 1002.
            EXPECT_NE(std::string::npos, header.find("ATTR_NAME_AVG_DIRTY_CACHE_LINES=\"1002\"")) << row.version;
        }
    }
}

TEST(PMSSampleTreeTest, RecordsPastTheSampleAreLeftOut)
{
    Bytes bytes = sample(110, 320, 104);
    // The sample says it ends inside volume record 1: records 0 only, no physical records.
    std::uint32_t total = 104 + 320 + 100;
    std::memcpy(&bytes[72], &total, 4);
    Common::shared_ptr<Core::AttributeComposite> root = tree(bytes, bytes.size());
    EXPECT_EQ(1u, childrenOf(root).size());

    // Offsets far past the buffer, and a buffer cut before the header ends.
    bytes = sample(110, 320, 104);
    const std::uint32_t far = 0xFFFFFF00u;
    std::memcpy(&bytes[80], &far, 4);
    std::memcpy(&bytes[84], &far, 4);
    root = tree(bytes, bytes.size());
    // Offsets near 2^32 lie past the buffer and produce no records.
    EXPECT_EQ(0u, childrenOf(root).size());
    bytes = sample(110, 320, 104);
    // A 50-byte reply ends before the header does, so no records are produced; the version at
    // bytes 4-7 is still within it and still published.
    root = tree(bytes, 50);
    EXPECT_EQ(0u, childrenOf(root).size());
    EXPECT_NE(std::string::npos, DiagnosticTest::treeText(root).find("ATTR_NAME_STRUCTURE_VERSION=\"110\""));
}

} // namespace
