/*
 * Exercises the controller side of ReadDeviceDiagnosticInfo on a DumpFixture whose route maps BMIC
 * and SCSI opcodes to canned replies and records each send. dumpLocalNvram is called directly with
 * a board number to see which local NVRAM image is read and how it is laid out. Whole visits
 * through PerformOperation show the order of the controller's structures, the identification's
 * annotations and what a failed identification drops. An enclosure visit shows which SEP is asked
 * for versions. structures() reduces a result tree to names for comparison.
 */
#include "DumpTestSupport.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "schema/DriveCage.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/EnclosureNames.h"

#include <gtest/gtest.h>

// The controller visit's own steps: the annotated identification, the local NVRAM image chosen
// by firmware family and board, and the enclosure visit's choice of the processor it asks.

using namespace DumpTest;

namespace {

namespace AC = Interface::StorageMod::ArrayController;
typedef SchemaTest::DevicePtr DevicePtr;

// A listed board as the identification reply carries it: subsystem device in the upper half.
const Bytes LISTED_BOARD = {0x3C, 0x10, 0x10, 0x1A};     // 0x103C1A10
const Bytes UNLISTED_IN_RANGE = {0x3C, 0x10, 0x15, 0x1A}; // 0x103C1A15

// maxPhysical defaults to 128; WideControllerVisit passes 129 to take the path the tests treat as
// more than 128 devices.
class ControllerVisit : public DumpFixture {
public:
    explicit ControllerVisit(unsigned short maxPhysical = 128) : DumpFixture(32, maxPhysical) {}

    Core::OperationReturn run(const DevicePtr& device) { return device->PerformOperation(m_operation); }

    // The structures of a tree in order, a failed one marked "!".
    std::vector<std::string> structures(const NodePtr& root)
    {
        std::vector<std::string> names;
        for (const NodePtr& structure : children(root)) {
            const std::vector<NodePtr> members = children(structure);
            // A structure counts as failed when its first child is an ATTR_NAME_ERROR node; the
            // empty check guards members[0].
            const bool failed = !members.empty() && members[0]->first == std::string("ATTR_NAME_ERROR");
            const std::string text = name(structure);
            // Names print as c"NAME", so substr(2, size - 3) drops the leading c" and the closing
            // quote: c"KEY_RECORDS" becomes KEY_RECORDS.
            names.push_back(text.substr(2, text.size() - 3) + (failed ? "!" : ""));
        }
        return names;
    }

    void setFamily(const char* family)
    {
        controllerDevice()->SetAttribute(Core::Attribute(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, Core::AttributeValue(family)));
    }

    std::vector<std::string> nvramSent() const
    {
        std::vector<std::string> sent;
        for (const std::string& line : route.sent)
            if (line.compare(0, 7, "BMIC 43") == 0)
                sent.push_back(line);
        return sent;
    }

private:
    // One operation object serves every run() of a fixture.
    Common::shared_ptr<Core::DeviceOperation> m_operation{new Operations::ReadDeviceDiagnosticInfo};
};

class WideControllerVisit : public ControllerVisit {
public:
    WideControllerVisit() : ControllerVisit(129) {}
};

std::uint32_t boardOf(const Bytes& reported)
{
    // Little-endian, with byte 0 lowest. The top byte is cast before the shift by 24, because a
    // promoted int could not hold a byte of 0x80 or more in that position.
    return reported[0] | reported[1] << 8 | reported[2] << 16 | static_cast<std::uint32_t>(reported[3]) << 24;
}

} // namespace

TEST_F(ControllerVisit, TheImageFollowsTheBoardFirstThenTheFamily)
{
    // One zero reply serves every image read in the table.
    route.bmic[0x43] = replyOf(Bytes(8192, 0));
    // With a listed board, FELLOK or an unknown family gives VANDRI_LOCAL_NVRAM, but NDX_ZUBIN
    // gives nothing. With an unlisted board in range, or board 0, ASTRIV, TURNEL or BRELLIX gives
    // FELLOK_LOCAL_NVRAM, and an unknown family gives nothing.
    const struct {
        const char* family;
        Bytes board;
        std::vector<std::string> expected;
    } rows[] = {
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_NDX_ZUBIN, LISTED_BOARD, {}},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FELLOK, LISTED_BOARD, {"VANDRI_LOCAL_NVRAM"}},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN", LISTED_BOARD, {"VANDRI_LOCAL_NVRAM"}},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ASTRIV, UNLISTED_IN_RANGE, {"FELLOK_LOCAL_NVRAM"}},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL, Bytes(4, 0), {"FELLOK_LOCAL_NVRAM"}},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BRELLIX, Bytes(4, 0), {"FELLOK_LOCAL_NVRAM"}},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN", UNLISTED_IN_RANGE, {}},
        // The board as PCI order would give it is not the reported order: not listed.
        {"", {0x10, 0x1A, 0x3C, 0x10}, {}},
    };
    for (const auto& row : rows) {
        setFamily(row.family);
        NodePtr root = newRoot();
        // Cleared per row so nvramSent() counts one read per expected image and none when no image
        // is chosen.
        route.sent.clear();
        Operations::ReadDeviceDiagnosticInfo::dumpLocalNvram(controller(), bmic(), root, boardOf(row.board));
        EXPECT_EQ(row.expected, structures(root)) << row.family;
        EXPECT_EQ(row.expected.size(), nvramSent().size()) << row.family;
    }
}

TEST_F(ControllerVisit, AnImageIsDumpedByItsLayoutThenWholeAsHexadecimal)
{
    Bytes image(1024, 0);
    image[2] = 0x0A; // dwBoardID's first byte
    image[1023] = 0xFF;
    route.bmic[0x43] = replyOf(image);
    NodePtr root = newRoot();
    Operations::ReadDeviceDiagnosticInfo::dumpLocalNvram(controller(), bmic(), root, boardOf(LISTED_BOARD));
    EXPECT_EQ(std::vector<std::string>({"BMIC 43 00000000 0000 1024"}), nvramSent());
    const NodePtr structure = onlyStructure(root);
    EXPECT_EQ("u32:1024", key(structure, "ATTR_NAME_SIZE"));
    const NodePtr raw = children(structure).back();
    EXPECT_EQ("c\"bNVRAMRawHexDump\"", name(raw));
    EXPECT_EQ("c\"BYTE []\"", key(raw, "ATTR_NAME_TYPE"));
    EXPECT_EQ("u32:1024", key(raw, "ATTR_NAME_SIZE"));
    EXPECT_EQ("u32:0", key(raw, "ATTR_NAME_OFFSET"));
    const std::string text = key(raw, "ATTR_NAME_VALUE");
    // Each byte prints as four characters "0xNN", joined by 1023 spaces: 1024 * 4 + 1023 = 5119,
    // plus the two quotes.
    ASSERT_EQ(2u + 5119u, text.size());
    // The quote, four byte texts and three spaces make 20 characters, showing 0x0A at offset 2.
    EXPECT_EQ("\"0x00 0x00 0x0A 0x00", text.substr(0, 20));
    EXPECT_EQ("0x00 0xFF\"", text.substr(text.size() - 10));

    // A failed read: its record only.
    route.bmic[0x43] = failure(5);
    root = newRoot();
    setFamily(AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TURNEL);
    // Board 0 under TURNEL selects FELLOK_LOCAL_NVRAM; the failed read leaves only its error
    // record, one child, marked "!".
    Operations::ReadDeviceDiagnosticInfo::dumpLocalNvram(controller(), bmic(), root, 0);
    EXPECT_EQ(std::vector<std::string>({"FELLOK_LOCAL_NVRAM!"}), structures(root));
    EXPECT_EQ(1u, children(children(root)[0]).size());
}

TEST_F(ControllerVisit, TheVisitAnnotatesItsIdentificationAndReadsTheImageBeforeTheKeys)
{
    // A 512-byte identification carrying LISTED_BOARD at offset 26, so the image read is
    // VANDRI_LOCAL_NVRAM. The two VPD pages have no scripted reply and show as failed.
    Bytes identify = bytesAt(512, {{26, LISTED_BOARD}, {30, {0x04}}, {54, {0x01}}, {115, {0x08}}});
    route.bmic[0x11] = replyOf(identify);
    for (std::uint8_t opcode : {0x17, 0x59, 0x64, 0x66, 0x70, 0x72, 0x73, 0xC1})
        route.bmic[opcode] = replyOf(Bytes(opcode == 0x70 ? 8192 : opcode == 0x66 ? 2048 : 512, 0));
    route.bmic[0x43] = replyOf(Bytes(1024, 0));
    const NodePtr root = DiagnosticTest::diagnosticRoot(run(controllerDevice()));
    EXPECT_EQ(std::vector<std::string>({"IDENTIFY_CONTROLLER", "CACHE_CONFIG_STATUS", "CONTROLLER_PARAMETERS",
                                        "MAINTENANCE_OPERATION", "MNP_STATUS", "SUBSYSTEM_PARAMETERS", "SURFACE_STATUS",
                                        "SENSE_EXPANSION_ABILITY", "VPD_PAGE_80!", "VPD_PAGE_83!", "VANDRI_LOCAL_NVRAM",
                                        "KEY_RECORDS"}),
              structures(root));
    const NodePtr identification = children(root)[0];
    EXPECT_EQ(1u, children(memberNamed(identification, "bSwappedCableFlags")).size());
    EXPECT_EQ(1u, children(memberNamed(identification, "pbBigDrivePresentMap")).size());
    EXPECT_EQ(2u, children(memberNamed(identification, "bLicenseKeyStatus")).size());
    // 128 devices: no extended maps.
    EXPECT_FALSE(memberNamed(identification, "bExtendedDrivePresentMap"));

    // A failed identification: no board, so no listed image; no key records.
    route.bmic[0x11] = failure(5);
    // The earlier list, with the identification marked failed and its last two structures gone.
    EXPECT_EQ(std::vector<std::string>({"IDENTIFY_CONTROLLER!", "CACHE_CONFIG_STATUS", "CONTROLLER_PARAMETERS",
                                        "MAINTENANCE_OPERATION", "MNP_STATUS", "SUBSYSTEM_PARAMETERS", "SURFACE_STATUS",
                                        "SENSE_EXPANSION_ABILITY", "VPD_PAGE_80!", "VPD_PAGE_83!"}),
              structures(DiagnosticTest::diagnosticRoot(run(controllerDevice()))));
}

TEST_F(WideControllerVisit, AControllerOfMoreThan128DevicesShowsItsExtendedMapsAndEncryption)
{
    // 512 bytes plus three 129-bit maps of ceil(129 / 8) = 17 bytes each. 0x80 at 512 + 16 sets
    // bit 7 of the map's seventeenth byte: 16 * 8 + 7 = 135, the one drive the present map lists.
    Bytes identify = bytesAt(512 + 3 * 17, {{162, {0x00, 0x02}}, {164, {0x11, 0x02}}, {166, {0x22, 0x02}},
                                            {196, {0x33, 0x02}}, {282, {0x01}}, {512 + 16, {0x80}}});
    route.bmic[0x11] = replyOf(identify);
    const NodePtr identification = children(DiagnosticTest::diagnosticRoot(run(controllerDevice())))[0];
    const std::vector<NodePtr> members = children(identification);
    ASSERT_GE(members.size(), 3u);
    // bExtendedNonDiskMap is the last member.
    EXPECT_EQ("c\"bExtendedNonDiskMap\"", name(members.back()));
    const NodePtr present = memberNamed(identification, "bExtendedDrivePresentMap");
    ASSERT_TRUE(present);
    EXPECT_EQ(1u, children(present).size()); // drive 135
    EXPECT_EQ("u16:135", key(children(present)[0], "ATTR_NAME_VALUE"));
    EXPECT_EQ(1u, children(memberNamed(identification, "dwEncryptionStatus")).size());
}

TEST_F(ControllerVisit, TheEnclosureAsksOnlyItsFirstProcessorInTreeOrder)
{
    // The cage, with its SEP, is added before the direct SEP, so the nested SEP comes first in
    // tree order and is the only one asked.
    const DevicePtr enclosure = SchemaTest::add(controllerDevice(), SchemaTest::make(new Schema::StorageEnclosure(0, "E", "E0", 0)));
    const DevicePtr cage = SchemaTest::add(enclosure, SchemaTest::make(new Schema::DriveCage(1, 2, "1I", PhysicalDriveMap(16))));
    const DevicePtr nested = SchemaTest::add(cage, SchemaTest::make(new Schema::SEP("")));
    const DevicePtr direct = SchemaTest::add(enclosure, SchemaTest::make(new Schema::SEP("")));
    route.scsi[{0x3C, 0xD0}] = replyOf(fixture("enclosure-components/records"));
    const char* const PRODUCT = Interface::StorageMod::StorageEnclosure::ATTR_NAME_PRODUCT_ID;
    direct->SetAttribute(Core::Attribute(PRODUCT, Core::AttributeValue(std::string("QVE-12 BAYS"))));

    // The processor below the cage comes first; without a product it gives no versions, and the
    // one that has a product is not asked.
    EXPECT_TRUE(structures(DiagnosticTest::diagnosticRoot(run(enclosure))).empty());
    nested->SetAttribute(Core::Attribute(PRODUCT, Core::AttributeValue(std::string("QVE-12 BAYS"))));
    // Cleared so the size check counts only the second visit's one send.
    route.sent.clear();
    EXPECT_EQ(std::vector<std::string>({"SUBCOMPONENT_VERSIONS"}), structures(DiagnosticTest::diagnosticRoot(run(enclosure))));
    EXPECT_EQ(1u, route.sent.size());
}
