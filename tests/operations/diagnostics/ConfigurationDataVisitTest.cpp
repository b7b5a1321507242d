#include "DumpTestSupport.h"

#include "operations/diagnostics/ReadConfigurationData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The configuration-data read of a controller on hand-written replies: which drives its
// identify reply marks present, and how their reserved-information areas are read.

using namespace DumpTest;

namespace {

const Bytes MARK = {'Q', 'V', 'R', 'A', '_', 'R', 'I', 'S'};
const Bytes CREATOR = {'Q', 'V', 'C', '0', 'E', 'X', 'T', 'E', 'N', 'D', 'E', 'D', 0, 0, 0, 0};

Bytes littleEndian(std::uint64_t value, std::size_t width)
{
    Bytes bytes;
    for (std::size_t i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return bytes;
}

// A drive's identify reply that places its area of `blocks` blocks at `lba`.
Bytes driveStatus(std::uint64_t lba, std::uint32_t blocks)
{
    return bytesAt(2560, {{130, littleEndian(lba, 8)}, {138, littleEndian(blocks, 4)}});
}

// The answer to every eight-block read of an area: the mark at 8, and at 96 what the second
// chunk carries at area offset 4192, the creation ID.
Bytes areaChunk()
{
    return bytesAt(4096, {{8, MARK}, {96, CREATOR}});
}

class ConfigurationDataVisit : public DumpFixture {
public:
    ConfigurationDataVisit() : DumpFixture(64, 256) {}

    // The structures the read publishes, each as the tree text writes it.
    std::vector<std::string> run()
    {
        Operations::ReadConfigurationData operation;
        const Core::OperationReturn result = operation.visit(controller());
        EXPECT_TRUE(result.IsSuccess());
        std::vector<std::string> texts;
        const NodePtr root = DiagnosticTest::diagnosticRoot(result);
        if (root)
            for (const NodePtr& structure : children(root))
                texts.push_back(DiagnosticTest::treeText(structure));
        return texts;
    }

    std::vector<std::string> sentStarting(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        std::copy_if(route.sent.begin(), route.sent.end(), std::back_inserter(lines),
                     [&prefix](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; });
        return lines;
    }
};

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// A controller beyond 128 drives keeps its drive-present map in the extended form, past the
// first 512 bytes of its identify reply: the map is read from the whole reply. Drive 5, present
// but not in the tree, stands unlocated; drive 3, in the tree but outside the map, is left out.
TEST_F(ConfigurationDataVisit, TheExtendedMapIsReadPastTheFirst512Bytes)
{
    addPhysicalDrive(3);
    addPhysicalDrive(200);
    route.bmic[0x11] = replyOf(fixture("identify-controller/extended-present-map"));
    route.bmic[0x15] = replyOf(driveStatus(0x2000, 16));
    route.scsi[{0x28, 0x00}] = replyOf(areaChunk());

    const std::vector<std::string> structures = run();
    ASSERT_EQ(3u, structures.size());
    EXPECT_TRUE(has(structures[0], "\"DeviceNumber 200 controller creation ID\"")) << structures[0];
    EXPECT_FALSE(has(structures[0], "\"DeviceNumber 3 controller creation ID\"")) << structures[0];
    EXPECT_TRUE(has(structures[1], "ATTR_NAME_VALUE=\"0x0005\"")) << structures[1];
    EXPECT_TRUE(has(structures[2], "ATTR_NAME_VALUE=\"0x00C8\"")) << structures[2].substr(0, 400);
    EXPECT_TRUE(has(structures[2], "ATTR_NAME_VALUE=\"QVRA_RIS\"")) << structures[2].substr(0, 400);

    // The identify reply read whole (it states 544 bytes), drive 200 identified and its area
    // read in two chunks; drive 3 is never asked.
    EXPECT_EQ((std::vector<std::string>{"BMIC 11 00000000 0000 512", "BMIC 11 00000000 0000 544"}),
              sentStarting("BMIC 11"));
    EXPECT_EQ((std::vector<std::string>{"BMIC 15 C8000000 0000 2560"}), sentStarting("BMIC 15"));
    EXPECT_EQ((std::vector<std::string>{"SCSI 28000000200000000800 4096", "SCSI 28000000200800000800 4096"}),
              sentStarting("SCSI"));
}

// The map is bounded by the reply: an extended map that the reply does not hold marks nothing,
// and a controller of this size never falls back on the 16-byte form.
TEST_F(ConfigurationDataVisit, AnExtendedMapPastTheReplyMarksNothing)
{
    addPhysicalDrive(3);
    Bytes identify = fixture("identify-controller/extended-present-map");
    identify.resize(512); // the map's bytes did not arrive
    identify[196] = 0x00, identify[197] = 0x02; // and the reply states no more
    route.bmic[0x11] = replyOf(identify);

    const std::vector<std::string> structures = run();
    ASSERT_EQ(1u, structures.size());
    EXPECT_TRUE(has(structures[0], "CREATED_BY_DATA")) << structures[0];
    EXPECT_TRUE(sentStarting("BMIC 15").empty());
    EXPECT_TRUE(sentStarting("SCSI").empty());
}

// One read size for a whole area: READ(10) while every block lies within its 32-bit reach,
// READ(16) for all of an area that reaches past block 2^32 - 1, even one that starts below, so
// that its tail is not read from the start of the drive.
TEST_F(ConfigurationDataVisit, AnAreaAcrossBlock2To32IsReadWholeWithRead16)
{
    const struct {
        const char* what;
        std::uint64_t lba;
        std::vector<std::string> reads;
    } cases[] = {
        {"below", 0xFFFFFFF0ull,
         {"SCSI 2800FFFFFFF000000800 4096", "SCSI 2800FFFFFFF800000800 4096"}},
        {"across", 0xFFFFFFF8ull,
         {"SCSI 880000000000FFFFFFF8000000080000 4096", "SCSI 88000000000100000000000000080000 4096"}},
        {"above", 0x100000000ull,
         {"SCSI 88000000000100000000000000080000 4096", "SCSI 88000000000100000008000000080000 4096"}},
    };
    addPhysicalDrive(200);
    route.bmic[0x11] = replyOf(fixture("identify-controller/extended-present-map"));
    route.scsi[{0x28, 0xFF}] = replyOf(areaChunk());
    route.scsi[{0x88, 0x00}] = replyOf(areaChunk());
    for (const auto& c : cases) {
        route.sent.clear();
        route.bmic[0x15] = replyOf(driveStatus(c.lba, 16));
        const std::vector<std::string> structures = run();
        ASSERT_EQ(3u, structures.size()) << c.what;
        EXPECT_TRUE(has(structures[0], "\"DeviceNumber 200 controller creation ID\"")) << c.what;
        EXPECT_EQ(c.reads, sentStarting("SCSI")) << c.what;
    }
}
