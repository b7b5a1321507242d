/*
 * Exercises the diagnostic dump engine with replies built in memory: dumpStructure turning raw
 * bytes into a tree of member nodes by a registered layout, findChild, the association key maps,
 * dumpCommandStatus and the hexadecimal formatters. Each dump goes through the helper dumped,
 * which prepares the registry and a fresh root node; the expectations are then read back with key,
 * children and memberNamed. Several tests dump the same layout more than once to show that every
 * dump yields its own independent members. The test of formatter registration runs in a separate
 * process so that no earlier test in the binary has registered the formatters first.
 */
#include "DumpTestSupport.h"

#include "commands/SCSIStatus.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "operations/diagnostics/engine/CommandStatusDump.h"
#include "operations/diagnostics/engine/DiagnosticTree.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/engine/TypeFormatters.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "structures/HexFormat.h"
#include "structures/StructureRegistry.h"
#include "structures/TypeProxyFactory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// The tree's converter, its child search, the association keys, the command-status node and the
// hexadecimal texts of every element width.

using namespace DumpTest;
using Operations::ReadDeviceDiagnosticInfo;

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;

// Builds a root structure node with no keys and converts the bytes into it by the named layout;
// the byte count is narrowed to 32 bits, which every reply used here fits.
NodePtr dumped(const char* structure, const Bytes& bytes)
{
    prepareRegistry();
    NodePtr node = DiagnosticTree::newNode(Tree::ATTR_NAME_STRUCTURE, Core::AttributeMap());
    ReadDeviceDiagnosticInfo::dumpStructure(structure, bytes.data(), static_cast<std::uint32_t>(bytes.size()), node);
    return node;
}

} // namespace

TEST(DumpStructure, KeyRecordsGiveEveryRegisteredElementWithReservedMembersLeftOut)
{
    // The registered size 1044 is a 4-byte head plus eight 130-byte records (1040 bytes); the
    // record array starts at offset 4, after the two-byte count.
    const NodePtr node = dumped("KEY_RECORDS", fixture("diagnostic-dumps/key-records-two"));
    EXPECT_EQ("u32:1044", key(node, Tree::ATTR_NAME_SIZE));
    const std::vector<NodePtr> members = children(node);
    ASSERT_EQ(2u, members.size()); // wListLength and the records; the reserved member has no node
    EXPECT_EQ("ATTR_NAME_MEMBER ATTR_NAME_NAME=c\"wListLength\", ATTR_NAME_OFFSET=u32:0, ATTR_NAME_SIZE=u32:2, "
              "ATTR_NAME_TYPE=\"WORD\", ATTR_NAME_VALUE=\"0x0104\"\n",
              DiagnosticTest::treeText(members[0]));
    EXPECT_EQ("ATTR_NAME_MEMBER_STRUCTURE", members[1]->first);
    EXPECT_EQ("\"KEY_RECORD_WITH_STATUS []\"", key(members[1], "ATTR_NAME_TYPE"));
    EXPECT_EQ("u32:1040", key(members[1], Tree::ATTR_NAME_SIZE));
    EXPECT_EQ("u32:4", key(members[1], "ATTR_NAME_OFFSET"));
    // All eight records, used or not, each an instance at its own offset.
    const std::vector<NodePtr> records = children(members[1]);
    ASSERT_EQ(8u, records.size());
    for (unsigned i = 0; i < 8; ++i)
        EXPECT_EQ("u32:" + std::to_string(130 * i), key(records[i], "ATTR_NAME_OFFSET")) << i;
    const NodePtr first = records[0];
    // A char-array member renders printable bytes as themselves and every other byte as an escaped
    // \x00, keeping each byte of the member in the text.
    EXPECT_EQ("\"KEY1\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
              "\\x00\\x00\\x00\\x00\"",
              key(memberNamed(first, "sLicenseKey"), "ATTR_NAME_VALUE"));
    // The dword's value text is the whole element in hexadecimal, most significant byte first.
    EXPECT_EQ("\"0x04030201\"", key(memberNamed(first, "dwKeyEntryDate"), "ATTR_NAME_VALUE"));
    EXPECT_EQ("\"0x05\"", key(memberNamed(first, "bFirmwareStatus"), "ATTR_NAME_VALUE"));
    // At 128 the word fills the last two bytes of the 130-byte record.
    EXPECT_EQ("u32:128", key(memberNamed(first, "wKeyStatus"), "ATTR_NAME_OFFSET"));
    EXPECT_EQ("\"0x0010\"", key(memberNamed(first, "wKeyStatus"), "ATTR_NAME_VALUE"));
    EXPECT_FALSE(memberNamed(first, "reserved"));
    // Eight named members per record, with the reserved one left out.
    EXPECT_EQ(8u, children(first).size());
}

TEST(DumpStructure, ValueTextsFollowTheMembersTypes)
{
    // "IDENTIFY_CONTROLLER" has members of every basic type; a few of them with telling bytes.
    const NodePtr node = dumped("IDENTIFY_CONTROLLER", bytesAt(512, {{0, {0xFF}},
                                                                     {1, {0x78, 0x56, 0x34, 0x12}},
                                                                     {5, {'A', 'B', 0, 0}},
                                                                     {40, {'Z'}},
                                                                     {54, {0x01, 0x02, 0xFF}}}));
    EXPECT_EQ("\"0xFF\"", key(memberNamed(node, "bConfiguredLogicalDrives"), "ATTR_NAME_VALUE"));
    EXPECT_EQ("\"0x12345678\"", key(memberNamed(node, "dwConfigurationSignature"), "ATTR_NAME_VALUE"));
    EXPECT_EQ("\"AB\\x00\\x00\"", key(memberNamed(node, "sRAMFirmwareRev"), "ATTR_NAME_VALUE"));
    EXPECT_EQ("\"char\"", key(memberNamed(node, "cMarketingRevision"), "ATTR_NAME_TYPE"));
    EXPECT_EQ("\"Z\"", key(memberNamed(node, "cMarketingRevision"), "ATTR_NAME_VALUE"));
    // An array member shows every element in hex, including the trailing zeros up to its full 16
    // bytes.
    EXPECT_EQ("\"0x01 0x02 0xFF 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00\"",
              key(memberNamed(node, "pbBigDrivePresentMap"), "ATTR_NAME_VALUE"));
    // Children stand in the registered order: offsets only grow.
    std::uint32_t last = 0;
    for (const NodePtr& member : children(node)) {
        // Offset keys read "u32:N"; substr(4) drops the "u32:" prefix before parsing the number.
        const std::uint32_t offset = static_cast<std::uint32_t>(std::stoul(key(member, "ATTR_NAME_OFFSET").substr(4)));
        EXPECT_LE(last, offset);
        last = offset;
    }
}

// Only 3 bytes are held against a 512-byte layout: the size key still reports 512 and members past
// the held bytes get an empty value.
TEST(DumpStructure, ConvertsOnlyTheBytesHeldAndKeepsTheRegisteredSize)
{
    prepareRegistry();
    const Bytes bytes = bytesAt(3, {{0, {0x05, 0x01, 0x02}}});
    NodePtr node = DiagnosticTree::newNode(Tree::ATTR_NAME_STRUCTURE, Core::AttributeMap());
    ReadDeviceDiagnosticInfo::dumpStructure("MNP_STATUS", bytes.data(), 3, node);
    EXPECT_EQ("u32:512", key(node, Tree::ATTR_NAME_SIZE));
    // Bytes 05 01 at offset 0 read as the word 0x0105.
    EXPECT_EQ("\"0x0105\"", key(memberNamed(node, "wCurrentDrive"), "ATTR_NAME_VALUE"));
    EXPECT_EQ("\"\"", key(memberNamed(node, "wTimerRemaining"), "ATTR_NAME_VALUE")); // one byte held: no whole word
    EXPECT_EQ("\"\"", key(memberNamed(node, "wMNPDelay"), "ATTR_NAME_VALUE"));
    // A second conversion appends a second set of members.
    ReadDeviceDiagnosticInfo::dumpStructure("MNP_STATUS", bytes.data(), 3, node);
    // MNP_STATUS yields three member nodes per dump, so two dumps into one node leave six; the
    // node is not cleared first.
    EXPECT_EQ(6u, children(node).size());
}

// Members of one layout holding the same common text share their key map: annotating one of
// them, or changing its value, leaves every other tree and member as it was.
TEST(DumpStructure, AMemberChangedAfterTheDumpLeavesTheOtherMembersOfItsTextAlone)
{
    const Bytes bytes = bytesAt(512, {{0, {0x05}}});
    const NodePtr first = dumped("IDENTIFY_CONTROLLER", bytes);
    const NodePtr second = dumped("IDENTIFY_CONTROLLER", bytes);
    const std::string untouched = DiagnosticTest::treeText(second);
    const NodePtr member = memberNamed(first, "bConfiguredLogicalDrives");
    ASSERT_TRUE(member);
    // Annotating sets the meta value and status on this member only; the checks below show its
    // value and every other member stay as they were.
    DiagnosticTree::annotate(member, DiagnosticTree::constantText("five drives"), Tree::ATTR_VALUE_STATUS_WARNING);
    Core::AttributeMap value;
    value[Tree::ATTR_NAME_VALUE] = Core::AttributeValue("0x06");
    DiagnosticTree::setKeys(memberNamed(first, "bHardwareRevision"), value);

    EXPECT_EQ("c\"five drives\"", key(member, Tree::ATTR_NAME_META_VALUE));
    EXPECT_EQ("\"0x05\"", key(member, Tree::ATTR_NAME_VALUE));
    EXPECT_EQ("\"0x06\"", key(memberNamed(first, "bHardwareRevision"), Tree::ATTR_NAME_VALUE));
    // Both a tree dumped earlier and one dumped afterwards render exactly as before the changes to
    // the first tree.
    EXPECT_EQ(untouched, DiagnosticTest::treeText(second));
    EXPECT_EQ(untouched, DiagnosticTest::treeText(dumped("IDENTIFY_CONTROLLER", bytes)));
}

// Any short text a member held before shares its key map too (a word, a string); each dump must
// still read its own values, whichever dump came first, and a change to one leaves the others.
TEST(DumpStructure, MembersOfTextsSeenBeforeReadTheirOwnValues)
{
    // One dump's varying bytes: the dword's low byte, the map's first byte and the two firmware
    // characters.
    struct Case {
        std::uint8_t signature;
        std::uint8_t firstMapByte; // the long array text is never shared
        const char* firmware;
    };
    // Signatures and firmware texts recur in different combinations, so a value leaking from any
    // earlier dump of an equal text would show; the second round repeats every case after all of
    // them have been seen.
    const Case cases[] = {{0x11, 0x01, "AB"}, {0x22, 0x02, "CD"}, {0x11, 0x03, "AB"}, {0x22, 0x01, "AB"}};
    std::vector<NodePtr> trees;
    std::vector<std::string> texts;
    for (int round = 0; round < 2; ++round)
        for (const Case& one : cases) {
            const NodePtr node = dumped("IDENTIFY_CONTROLLER",
                                        bytesAt(512, {{1, {one.signature, 0x56, 0x34, 0x12}},
                                                      {5, {static_cast<std::uint8_t>(one.firmware[0]),
                                                           static_cast<std::uint8_t>(one.firmware[1])}},
                                                      {54, {one.firstMapByte}}}));
            // The case's index, from the pointer difference within cases, labels failures.
            const std::string where = std::to_string(&one - cases);
            char signature[16];
            // Bytes 1-4 are signature, 56, 34, 12, so the expected text puts the signature byte
            // lowest: 0x11 gives "0x12345611".
            std::snprintf(signature, sizeof signature, "\"0x123456%02X\"", one.signature);
            EXPECT_EQ(signature, key(memberNamed(node, "dwConfigurationSignature"), "ATTR_NAME_VALUE")) << where;
            EXPECT_EQ("\"" + std::string(one.firmware) + "\\x00\\x00\"",
                      key(memberNamed(node, "sRAMFirmwareRev"), "ATTR_NAME_VALUE"))
                << where;
            char map[8];
            std::snprintf(map, sizeof map, "\"0x%02X ", one.firstMapByte);
            // find(map) == 0 checks only the start of the long array text, i.e. its first element.
            EXPECT_EQ(0u, key(memberNamed(node, "pbBigDrivePresentMap"), "ATTR_NAME_VALUE").find(map)) << where;
            trees.push_back(node);
            texts.push_back(DiagnosticTest::treeText(node));
        }
    // Annotating a member of the first tree must change that tree's text and leave the seven other
    // trees' texts unchanged.
    DiagnosticTree::annotate(memberNamed(trees[0], "dwConfigurationSignature"), DiagnosticTree::constantText("seen"));
    for (std::size_t tree = 1; tree < trees.size(); ++tree)
        EXPECT_EQ(texts[tree], DiagnosticTest::treeText(trees[tree])) << tree;
    EXPECT_NE(texts[0], DiagnosticTest::treeText(trees[0]));
}

// What the converter learns of a layout is learnt again once a formatter is added: a member of a
// type without one reads "[unknown]" in hexadecimal, then by the new formatter.
TEST(DumpStructure, AFormatterAddedLaterChangesTheNextConversions)
{
    prepareRegistry();
    // A layout with one 2-byte member whose type has no formatter yet.
    registerStructure("LATE_FORMATTER_LAYOUT");
    registerMember("LATE_FORMATTER_LAYOUT", "sLateText", 0, 2, "LATE_FORMATTER_TEXT");
    setStructureSize("LATE_FORMATTER_LAYOUT", 2);
    const Bytes bytes = {'O', 'K'};
    for (int round = 0; round < 2; ++round) {
        const NodePtr node = dumped("LATE_FORMATTER_LAYOUT", bytes);
        // Without a formatter the type reads "[unknown]" and the bytes 'O' 'K' read as 0x4F 0x4B;
        // the second round shows this stays until a formatter is added.
        EXPECT_EQ("\"[unknown]\"", key(memberNamed(node, "sLateText"), "ATTR_NAME_TYPE"));
        EXPECT_EQ("\"0x4F 0x4B\"", key(memberNamed(node, "sLateText"), "ATTR_NAME_VALUE"));
    }
    // The formatter is added through a temporary factory object, and the very next dump already
    // uses it for both the type name and the value.
    TypeProxyFactory().addTypeProxy(Common::shared_ptr<TypeProxy>(new StringTypeProxy("LATE_FORMATTER_TEXT")));
    const NodePtr node = dumped("LATE_FORMATTER_LAYOUT", bytes);
    EXPECT_EQ("\"LATE_FORMATTER_TEXT\"", key(memberNamed(node, "sLateText"), "ATTR_NAME_TYPE"));
    EXPECT_EQ("\"OK\"", key(memberNamed(node, "sLateText"), "ATTR_NAME_VALUE"));
}

TEST(FindChild, FindsTheFirstDirectChildOfTheNameOrADetachedNode)
{
    NodePtr parent = DiagnosticTree::newNode(Tree::ATTR_NAME_STRUCTURE, Core::AttributeMap());
    Core::AttributeMap named;
    named[Tree::ATTR_NAME_NAME] = Core::AttributeValue(std::string("wanted"));
    const NodePtr first = DiagnosticTree::addNode(parent, Tree::ATTR_NAME_MEMBER, named);
    const NodePtr second = DiagnosticTree::addNode(parent, Tree::ATTR_NAME_MEMBER, named);
    DiagnosticTree::addNode(first, Tree::ATTR_NAME_MEMBER, Core::AttributeMap()); // a grandchild is not searched
    // The first of the two children named "wanted" is returned; the grandchild is never
    // considered.
    EXPECT_EQ(first.get(), ReadDeviceDiagnosticInfo::findChild(parent, "wanted").get());
    const NodePtr missing = ReadDeviceDiagnosticInfo::findChild(parent, "absent");
    // An absent name yields a non-null node that is neither child, so callers can write to it
    // without checking.
    ASSERT_TRUE(missing);
    EXPECT_NE(first.get(), missing.get());
    EXPECT_NE(second.get(), missing.get());
    DiagnosticTree::addBit(missing, 1, DiagnosticTree::meaning("A", "B"));
    EXPECT_EQ(2u, children(parent).size()); // what lands on the detached node stays out of the tree
}

namespace {

// Exits 0 when a formatter registered before the first diagnostic operation stays, and the
// operation registers all the others; otherwise says what is wrong and exits 1.
void registerOnceInAFreshProcess()
{
    // A string formatter takes the "BYTE" name before any diagnostic operation has been
    // constructed.
    TypeProxyFactory factory;
    factory.addTypeProxy(Common::shared_ptr<TypeProxy>(new StringTypeProxy("BYTE")));
    { Operations::ReadDeviceDiagnosticInfo first; }
    Operations::ReadDeviceDiagnosticInfo second;
    const unsigned char byte = 'A';
    const unsigned size = 1;
    std::string text;
    // A string formatter renders the byte 'A' as "A"; a hex formatter replacing it would give
    // "0x41".
    factory.getTypeProxy("BYTE")->toString(&byte, &size, text);
    bool sound = text == "A";
    if (!sound)
        std::fprintf(stderr, "BYTE gave \"%s\" instead of \"A\"\n", text.c_str());
    for (const char* name : {"WORD", "DWORD", "QWORD", "BYTE []", "WORD []", "DWORD []", "QWORD []", "char", "char []",
                             "RESERVED", "RESERVED []"}) {
        if (!factory.getTypeProxy(name)) {
            std::fprintf(stderr, "no formatter for %s\n", name);
            sound = false;
        }
    }
    // Besides the formatters, the operation must report its name with type and mask both zero.
    if (second.name() != "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO" || second.type() != 0 || second.mask() != 0) {
        std::fprintf(stderr, "the operation is %s, type %d, mask %d\n", second.name().c_str(), second.type(),
                     second.mask());
        sound = false;
    }
    // The result leaves the child process as its exit code, which EXPECT_EXIT checks; stderr
    // explains any failure.
    std::exit(sound ? 0 : 1);
}

} // namespace

// The formatters are registered once a process: the test needs a process in which no test
// registered them before, which the threadsafe style of a death test starts afresh.
TEST(TypeFormatters, RegisterOnceAndKeepAFormatterRegisteredBefore)
{
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    // The empty pattern accepts any stderr output; only the exit code decides.
    EXPECT_EXIT(registerOnceInAFreshProcess(), ::testing::ExitedWithCode(0), "");
}

class AssociationTest : public DumpFixture {};

TEST_F(AssociationTest, KeysNameTheirDevices)
{
    // The unique-ID association holds just the device's key.
    EXPECT_EQ("{ATTR_NAME_UNIQUE_ID=\"" + controllerDevice()->GetKey() + "\"}",
              DiagnosticTest::valueText(Core::AttributeValue(makeUniqueIdAssociation(controller()))));
    // A logical drive whose unique-ID attribute was removed still gets the key, with an empty
    // text.
    SchemaTest::DevicePtr bare = SchemaTest::make(new Schema::LogicalDrive(3, ""));
    bare->RemoveAttribute(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID);
    EXPECT_EQ("{ATTR_NAME_UNIQUE_ID=\"\"}", DiagnosticTest::valueText(Core::AttributeValue(makeUniqueIdAssociation(*bare))));
    // The logical-drive association carries the number as a 16-bit value plus the logical-drive
    // type constant.
    EXPECT_EQ("{ATTR_NAME_DRIVE_NUMBER=u16:7, ATTR_NAME_TYPE=c\"ATTR_VALUE_TYPE_LOGICAL_DRIVE\"}",
              DiagnosticTest::valueText(Core::AttributeValue(makeLogicalDriveAssociation(7))));
    EXPECT_EQ("{ATTR_NAME_DEVICE_NUMBER=u16:300}",
              DiagnosticTest::valueText(Core::AttributeValue(makePhysicalDriveAssociation(300))));
}

TEST_F(AssociationTest, DeviceIndexesCountSevenDrivesPerPort)
{
    namespace AC = Interface::StorageMod::ArrayController;
    const struct {
        // The drives-per-port attribute text for the row.
        const char* perPort; // null: the controller does not tell
        unsigned short index;
        unsigned short number;
    } rows[] = {
        {"16", 9, 18}, {"16", 6, 6}, {"16", 14, 32}, {nullptr, 9, 9}, {nullptr, 14, 14}, {"A16", 9, 2},
        {"65535", 65534, static_cast<unsigned short>((65534 / 7) * 65535u + 65534 % 7)},
    };
    for (const auto& row : rows) {
        // Removed every row so a previous row's value never carries over.
        controllerDevice()->RemoveAttribute(AC::ATTR_NAME_DRIVES_PER_PORT);
        if (row.perPort != nullptr)
            controllerDevice()->SetAttribute(Core::Attribute(AC::ATTR_NAME_DRIVES_PER_PORT, Core::AttributeValue(row.perPort)));
        EXPECT_EQ(row.number, convertDeviceIndex(row.index, controllerDevice())) << row.index;
        EXPECT_EQ("{ATTR_NAME_DEVICE_NUMBER=u16:" + std::to_string(row.number) + "}",
                  DiagnosticTest::valueText(
                      Core::AttributeValue(makePhysicalDriveAssociationByIndex(row.index, controllerDevice()))));
    }
}

namespace {

// A command status as execute leaves it.
class RecordedStatus : public SCSIStatus {
public:
    RecordedStatus(std::int32_t lowLevel, std::uint16_t command, std::uint8_t scsi, std::uint8_t key, std::uint8_t code,
                   std::uint8_t qualifier)
    {
        // The cast keeps the bit pattern: a low-level status of -1 is stored as 0xFFFFFFFF, which
        // the second row of the test below expects.
        completion.lowLevel = static_cast<std::uint32_t>(lowLevel);
        completion.commandStatus = command;
        completion.scsiStatus = scsi;
        completion.senseKey = key;
        completion.asc = code;
        completion.ascq = qualifier;
    }
};

} // namespace

// A nonzero low-level status gives one i32LowLevelStatus node and hides the command fields even
// when they are set (first row); zero gives the five command fields, all of them zero included;
// the variation key appears only when one is passed.
TEST(CommandStatusDump, OneRecordForALowLevelStatusElseFive)
{
    const struct {
        RecordedStatus status;
        const char* variation;
        std::string text;
    } rows[] = {
        {RecordedStatus(22, 0x1234, 2, 5, 0x24, 0), nullptr,
         "ATTR_NAME_STRUCTURE ATTR_NAME_NAME=c\"KEY_RECORDS\"\n"
         "  ATTR_NAME_ERROR ATTR_NAME_NAME=c\"i32LowLevelStatus\", ATTR_NAME_TYPE=c\"INT32\", ATTR_NAME_VALUE=\"0x00000016\"\n"},
        {RecordedStatus(-1, 0, 0, 0, 0, 0), nullptr,
         "ATTR_NAME_STRUCTURE ATTR_NAME_NAME=c\"KEY_RECORDS\"\n"
         "  ATTR_NAME_ERROR ATTR_NAME_NAME=c\"i32LowLevelStatus\", ATTR_NAME_TYPE=c\"INT32\", ATTR_NAME_VALUE=\"0xFFFFFFFF\"\n"},
        {RecordedStatus(0, 0x1234, 2, 5, 0x24, 0), Tree::ATTR_VALUE_VARIATION_MNP_SINCE_RESET,
         "ATTR_NAME_STRUCTURE ATTR_NAME_NAME=c\"KEY_RECORDS\", ATTR_NAME_VARIATION=c\"ATTR_VALUE_VARIATION_MNP_SINCE_RESET\"\n"
         "  ATTR_NAME_ERROR ATTR_NAME_NAME=c\"wCommandStatus\", ATTR_NAME_TYPE=c\"WORD\", ATTR_NAME_VALUE=\"0x1234\"\n"
         "  ATTR_NAME_ERROR ATTR_NAME_NAME=c\"bScsiStatus\", ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x02\"\n"
         "  ATTR_NAME_ERROR ATTR_NAME_NAME=c\"bSenseKey\", ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x05\"\n"
         "  ATTR_NAME_ERROR ATTR_NAME_NAME=c\"bASC\", ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x24\"\n"
         "  ATTR_NAME_ERROR ATTR_NAME_NAME=c\"bASCQ\", ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x00\"\n"},
        {RecordedStatus(0, 0, 0, 0, 0, 0), nullptr,
         "ATTR_NAME_STRUCTURE ATTR_NAME_NAME=c\"KEY_RECORDS\"\n"
         "  ATTR_NAME_ERROR ATTR_NAME_NAME=c\"wCommandStatus\", ATTR_NAME_TYPE=c\"WORD\", ATTR_NAME_VALUE=\"0x0000\"\n"
         "  ATTR_NAME_ERROR ATTR_NAME_NAME=c\"bScsiStatus\", ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x00\"\n"
         "  ATTR_NAME_ERROR ATTR_NAME_NAME=c\"bSenseKey\", ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x00\"\n"
         "  ATTR_NAME_ERROR ATTR_NAME_NAME=c\"bASC\", ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x00\"\n"
         "  ATTR_NAME_ERROR ATTR_NAME_NAME=c\"bASCQ\", ATTR_NAME_TYPE=c\"BYTE\", ATTR_NAME_VALUE=\"0x00\"\n"},
    };
    for (const auto& row : rows) {
        NodePtr parent = DiagnosticTree::newNode(Tree::ATTR_NAME_DIAGNOSTIC_DATA, Core::AttributeMap());
        // A child already present shows that the status structure is appended after it.
        DiagnosticTree::addStructure(parent, "EARLIER");
        dumpCommandStatus(row.status, "KEY_RECORDS", parent, row.variation);
        const std::vector<NodePtr> nodes = children(parent);
        ASSERT_EQ(2u, nodes.size()); // appended after what the parent held
        EXPECT_EQ(row.text, DiagnosticTest::treeText(nodes[1]));
    }
}

TEST(HexFormatters, EveryElementWidthWritesWholeElementsMostSignificantFirst)
{
    // Little-endian pairs: 01 00 is 0x0001 and 34 12 is 0x1234; the last byte 0x80 ends up most
    // significant in the second quadword.
    const unsigned char bytes[16] = {0x01, 0x00, 0x34, 0x12, 0xFF, 0xFF, 0x01, 0x00,
                                     0xAB, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80};
    const struct {
        unsigned width;
        unsigned size;
        std::string text;
    } rows[] = {
        {1, 3, "0x01 0x00 0x34"},
        {1, 0, ""},
        {2, 6, "0x0001 0x1234 0xFFFF"},
        {2, 5, "0x0001 0x1234"},
        {4, 4, "0x12340001"},
        {4, 7, "0x12340001"},
        {4, 12, "0x12340001 0x0001FFFF 0x000012AB"},
        {4, 3, ""},
        {8, 8, "0x0001FFFF12340001"},
        {8, 16, "0x0001FFFF12340001 0x80000000000012AB"},
        {8, 7, ""},
        {8, 0, ""},
    };
    for (const auto& row : rows) {
        std::string text;
        switch (row.width) {
        case 1: text = formatHexArray(bytes, &row.size); break;
        case 2: text = formatHexArray(reinterpret_cast<const unsigned short*>(bytes), &row.size); break;
        case 4: text = formatHexArray(reinterpret_cast<const unsigned int*>(bytes), &row.size); break;
        default: text = formatHexArray(reinterpret_cast<const unsigned long long*>(bytes), &row.size); break;
        }
        EXPECT_EQ(row.text, text) << row.width << " " << row.size;
        // The registered formatters of the scalar and the array type write the same text.
        registerDiagnosticTypeFormatters();
        const char* const names[][2] = {{"BYTE", "BYTE []"}, {"WORD", "WORD []"}, {"DWORD", "DWORD []"}, {"QWORD", "QWORD []"}};
        // Widths 1, 2, 4 and 8 select rows 0 to 3 of names.
        const unsigned slot = row.width == 1 ? 0 : row.width == 2 ? 1 : row.width == 4 ? 2 : 3;
        for (const char* name : names[slot]) {
            // The initial text shows that toString replaces the output rather than appending to
            // it.
            std::string formatted = "left over";
            TypeProxyFactory().getTypeProxy(name)->toString(bytes, &row.size, formatted);
            EXPECT_EQ(row.text, formatted) << name << " " << row.size;
        }
    }
    const unsigned all = 8;
    const unsigned char ones[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // All-ones elements print at full width with no sign, as two dwords and as one quadword.
    EXPECT_EQ("0xFFFFFFFF 0xFFFFFFFF", formatHexArray(reinterpret_cast<const unsigned int*>(ones), &all));
    EXPECT_EQ("0xFFFFFFFFFFFFFFFF", formatHexArray(reinterpret_cast<const unsigned long long*>(ones), &all));
}
