/*
 * Exercises the static dumpers of ReadDeviceDiagnosticInfo against scripted BMIC replies and
 * checks the attribute tree each one builds. Each test fills route.bmic with a reply or a failure
 * keyed by opcode. One test also queues one-off replies in route.bmicFirst. The test then calls a
 * dumper with the fixture's bmic() or controller() and reads back the single structure under a
 * fresh root through the DumpTest helpers name, key, children, entries and memberNamed. The string
 * builders below spell out the exact entry text an assertion expects, so any change in attribute
 * order or formatting in the dumpers has to be matched here. The fixture subclasses only change
 * the logical and physical drive maxima given to DumpFixture; those maxima decide how large the
 * per-drive arrays are and whether extended arrays are read.
 */
#include "DumpTestSupport.h"

#include "common/Clock.h"
#include "core/vocabulary/DiagnosticMod.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "structures/PayloadCatalogue.h"

#include <gtest/gtest.h>

// The dumpers of the controller's own structures, on hand-written replies.

using namespace DumpTest;
using Operations::ReadDeviceDiagnosticInfo;

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace AC = Interface::StorageMod::ArrayController;

// Status fragments exactly as they sit inside an entry's text, between the meta value and the
// value. Each keeps its trailing comma and space so it can be spliced into bit() and the status
// lambdas without extra separators.
const std::string INFO = "ATTR_NAME_STATUS=c\"ATTR_VALUE_STATUS_INFORMATIONAL\", ";
const std::string WARN = "ATTR_NAME_STATUS=c\"ATTR_VALUE_STATUS_WARNING\", ";
const std::string CRIT = "ATTR_NAME_STATUS=c\"ATTR_VALUE_STATUS_CRITICAL\", ";

// Builds the expected text of one bit entry: the position marker, then the meta value pair, then
// the optional status fragment, then the bit number as u8. bit(2, flag, X) ends in
// ATTR_NAME_VALUE=u8:2. An empty status leaves no fragment, which matches bits that carry no
// severity.
std::string bit(unsigned number, const std::string& name, const std::string& value, const std::string& status = "")
{
    return "ATTR_NAME_BIT_POSITION ATTR_NAME_META_VALUE=(" + name + ", \"" + value + "\"), " + status +
           "ATTR_NAME_VALUE=u8:" + std::to_string(number);
}

// Association text that ties an entry to a logical drive by number and type. It ends in a comma
// and space because entry strings splice it in just before the meta value.
std::string logicalKey(unsigned drive)
{
    return "ATTR_NAME_ASSOCIATION={ATTR_NAME_DRIVE_NUMBER=u16:" + std::to_string(drive) +
           ", ATTR_NAME_TYPE=c\"ATTR_VALUE_TYPE_LOGICAL_DRIVE\"}, ";
}

// The association for a physical device carries only the device number and no type, unlike
// logicalKey.
std::string physicalKey(unsigned drive)
{
    return "ATTR_NAME_ASSOCIATION={ATTR_NAME_DEVICE_NUMBER=u16:" + std::to_string(drive) + "}, ";
}

// The members of a structure, by name.
std::vector<std::string> memberNames(const NodePtr& structure)
{
    std::vector<std::string> names;
    // Keeps child order, so comparing the result with a list also fixes the order of the members,
    // not just their presence.
    for (const NodePtr& member : children(structure))
        names.push_back(name(member));
    return names;
}

// Fixture for the controller dumpers. With the default maxima of 32 logical and 128 physical
// drives, the tests expect the expansion-ability, cache and maintenance dumps to have no extended
// member.
class ControllerDumps : public DumpFixture {
protected:
    // Both maxima go straight to DumpFixture, so a subclass only needs to pick other numbers to
    // change how wide the per-drive arrays are.
    explicit ControllerDumps(unsigned short maxLogical = 32, unsigned short maxPhysical = 128)
        : DumpFixture(maxLogical, maxPhysical)
    {
    }

    // Turns drive-number texts into the list that dumpSenseExpansionAbility takes.
    CompoundValueList logicalDrives(std::initializer_list<const char*> numbers)
    {
        // Texts are added exactly as given, so malformed ones reach the dumper unchanged and the
        // tests can check that it ignores them.
        CompoundValueList list(false);
        for (const char* number : numbers)
            list.add(number);
        return list;
    }

    // Shared root for tests that make a single call. Tests that loop create their own root with
    // newRoot() on each pass so onlyStructure sees exactly one structure.
    NodePtr root = newRoot();
};

// With 64 logical and 238 physical drives, the expansion-ability extended array is read with 64
// entries and the erase-state physical array holds 238 words.
class WideControllerDumps : public ControllerDumps {
protected:
    WideControllerDumps() : ControllerDumps(64, 238) {}
};

} // namespace

// Each row pairs a dumper with the one opcode it sends. The loop gives only that opcode a failing
// reply and expects the dumper to still emit its named structure, with no size and nothing but
// error children.
TEST_F(ControllerDumps, EveryDumperLeavesOnlyTheCommandStatusWhenItsCommandFails)
{
    // Captureless lambdas convert to this plain function pointer, which lets one table hold
    // dumpers whose argument lists differ.
    typedef void (*Dumper)(ControllerDumps&, NodePtr&);
    const struct {
        std::uint8_t opcode;
        const char* structure;
        Dumper dump;
    } rows[] = {
        {0x73, "KEY_RECORDS", [](ControllerDumps& t, NodePtr& r) { ReadDeviceDiagnosticInfo::dumpKeyRecords(t.bmic(), r); }},
        {0x59, "SENSE_EXPANSION_ABILITY",
         [](ControllerDumps& t, NodePtr& r) { ReadDeviceDiagnosticInfo::dumpSenseExpansionAbility(t.bmic(), r, CompoundValueList(false)); }},
        {0xE5, "ERASE_STATE", [](ControllerDumps& t, NodePtr& r) { ReadDeviceDiagnosticInfo::dumpEraseState(t.bmic(), r); }},
        {0x64, "CONTROLLER_PARAMETERS",
         [](ControllerDumps& t, NodePtr& r) { ReadDeviceDiagnosticInfo::dumpControllerParameters(t.controller(), t.bmic(), r); }},
        {0xC1, "CACHE_CONFIG_STATUS",
         [](ControllerDumps& t, NodePtr& r) { ReadDeviceDiagnosticInfo::dumpCacheConfigStatus(t.bmic(), r); }},
        {0xEE, "GET_POWER_MODE", [](ControllerDumps& t, NodePtr& r) { ReadDeviceDiagnosticInfo::dumpPowerMode(t.bmic(), r); }},
        {0x70, "SURFACE_STATUS", [](ControllerDumps& t, NodePtr& r) { ReadDeviceDiagnosticInfo::dumpSurfaceStatus(t.bmic(), r); }},
        {0x66, "SUBSYSTEM_PARAMETERS",
         [](ControllerDumps& t, NodePtr& r) { ReadDeviceDiagnosticInfo::dumpSubsystemParameters(t.bmic(), r); }},
        {0x72, "MNP_STATUS", [](ControllerDumps& t, NodePtr& r) { ReadDeviceDiagnosticInfo::dumpMnpStatus(t.bmic(), r); }},
        {0x17, "MAINTENANCE_OPERATION",
         [](ControllerDumps& t, NodePtr& r) { ReadDeviceDiagnosticInfo::dumpMaintenanceOperation(t.bmic(), r); }},
    };
    addLogicalDrive(0);
    for (const auto& row : rows) {
        // Clearing first drops the previous row's failure, so each dumper meets only its own
        // opcode in the route.
        route.bmic.clear();
        // The failure's second value is the one the first error node shows, checked below as
        // 0x0004.
        route.bmic[row.opcode] = failure(0, 0x0004, 0, 0, 0, 0);
        NodePtr parent = newRoot();
        row.dump(*this, parent);
        const NodePtr structure = onlyStructure(parent);
        EXPECT_EQ("c\"" + std::string(row.structure) + "\"", name(structure));
        EXPECT_EQ("<absent>", key(structure, Tree::ATTR_NAME_SIZE)) << row.structure;
        const std::vector<NodePtr> errors = children(structure);
        // Five error nodes for each failure, every one keyed ATTR_NAME_ERROR, with no data members
        // mixed in.
        ASSERT_EQ(5u, errors.size()) << row.structure;
        EXPECT_EQ("\"0x0004\"", key(errors[0], Tree::ATTR_NAME_VALUE));
        for (const NodePtr& error : errors)
            EXPECT_EQ("ATTR_NAME_ERROR", error->first);
    }
}

// The key-records reply is dumped as plain members with no meanings or severities; its size of
// 1044 matches the length field of the single command sent.
TEST_F(ControllerDumps, KeyRecordsAreDumpedWithoutAnnotations)
{
    route.bmic[0x73] = replyOf(fixture("diagnostic-dumps/key-records-two"));
    ReadDeviceDiagnosticInfo::dumpKeyRecords(bmic(), root);
    const NodePtr structure = onlyStructure(root);
    EXPECT_EQ("u32:1044", key(structure, Tree::ATTR_NAME_SIZE));
    EXPECT_EQ(std::vector<std::string>({"c\"wListLength\"", "c\"record\""}), memberNames(structure));
    // Exactly one command is recorded, and its last field equals the structure size.
    EXPECT_EQ(std::vector<std::string>({"BMIC 73 00000000 0000 1044"}), route.sent);
}

// With 64 logical drives, the dumper reads both the base status array and the extended one. It
// annotates only the drives named in the list it is given.
TEST_F(WideControllerDumps, ExpansionAbilityNamesItsFlagsAndThePresentDrivesStatuses)
{
    route.bmic[0x59] = replyOf(fixture("diagnostic-dumps/expansion-ability"));
    ReadDeviceDiagnosticInfo::dumpSenseExpansionAbility(bmic(), root, logicalDrives({"0", "2", "5", "40", "007"}));
    const NodePtr structure = onlyStructure(root);
    const std::string flag = "ATTR_NAME_SUPPORT_FLAG";
    // Only the five low flag bits get named entries here, each reading as supported or applicable
    // and carrying no severity.
    EXPECT_EQ(std::vector<std::string>({bit(0, flag, "ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_SUPPORTED"),
                                        bit(1, flag, "ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_SUPPORTED"),
                                        bit(2, flag, "ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_SUPPORTED"),
                                        bit(3, flag, "ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_SUPPORTED"),
                                        bit(4, flag, "ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_APPLICABLE")}),
              entries(memberNamed(structure, "dwSupportFlags")));
    // Expected entry for one drive's status: the index marker, the drive's logical association,
    // the meaning, an optional severity, and the drive number as a u16 value.
    auto status = [](unsigned drive, const char* value, const std::string& severity) {
        return "ATTR_NAME_INDEX " + logicalKey(drive) + "ATTR_NAME_META_VALUE=(ATTR_NAME_TRANSFORMATION_CAPABILITY_STATUS, \"" +
               value + "\"), " + severity + "ATTR_NAME_VALUE=u16:" + std::to_string(drive);
    };
    // Drive 1 has no logical drive; "007" is not the text of any number.
    EXPECT_EQ(std::vector<std::string>({status(0, "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK", ""),
                                        status(2, "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_FAILED", INFO),
                                        status(5, "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK", "")}),
              entries(memberNamed(structure, "pbTransformationCapabilityStatus")));
    // Drive 40 appears only in the extended array, while drives 0, 2 and 5 appear in both. Each
    // array gives its own status and severity, so drive 2 is failed in one and OK in the other.
    const NodePtr extended = memberNamed(structure, "bExtendedTransformationCapabilityStatus");
    ASSERT_TRUE(extended);
    // The extended array is appended as the structure's last member.
    EXPECT_EQ(extended.get(), children(structure).back().get());
    EXPECT_EQ("u32:64", key(extended, Tree::ATTR_NAME_SIZE));
    // The offset comes from the reply. The patches in the next test show that bytes 40 and 41 hold
    // it and bytes 44 to 47 hold the reply's total length.
    EXPECT_EQ("u16:52", key(extended, "ATTR_NAME_OFFSET"));
    EXPECT_EQ("c\"BYTE []\"", key(extended, "ATTR_NAME_TYPE"));
    EXPECT_EQ(std::vector<std::string>({status(0, "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK", ""),
                                        status(2, "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK", ""),
                                        status(5, "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_OK", INFO),
                                        status(40, "ATTR_VALUE_TRANSFORMATION_CAPABILITY_STATUS_DRIVE_FAILED", INFO)}),
              entries(extended));
}

TEST_F(WideControllerDumps, ExpansionAbilityLeavesOutAnExtendedArrayItCannotPlace)
{
    const Bytes base = fixture("diagnostic-dumps/expansion-ability");
    // Worked cases. The fixture places the 64-byte array at offset 52, ending at 116, so a total
    // length of 0x73 = 115 falls one byte short. An offset of zero counts as no array. Offset
    // 0xFFF0 with a total of 0xFFFFFFFF lies far past the 512-byte reply.
    const struct {
        const char* what;
        std::map<std::size_t, Bytes> patch;
        std::size_t size;
    } rows[] = {
        {"announced beyond the total length", {{44, {0x73, 0, 0, 0}}}, 512},
        {"no offset", {{40, {0, 0}}}, 512},
        {"past the largest reply", {{40, {0xF0, 0xFF}}, {44, {0xFF, 0xFF, 0xFF, 0xFF}}}, 512},
    };
    for (const auto& row : rows) {
        Bytes bytes = base;
        // Each patch is copied over the fixture copy at its byte offset. The reply is then cut or
        // padded to the row's size.
        for (const auto& piece : row.patch)
            std::copy(piece.second.begin(), piece.second.end(), bytes.begin() + piece.first);
        bytes.resize(row.size);
        route.bmic[0x59] = replyOf(bytes);
        NodePtr parent = newRoot();
        ReadDeviceDiagnosticInfo::dumpSenseExpansionAbility(bmic(), parent, logicalDrives({"0"}));
        // In every row, only the extended member is expected to be absent.
        EXPECT_FALSE(memberNamed(onlyStructure(parent), "bExtendedTransformationCapabilityStatus")) << row.what;
    }
}

// Both flag words leave the five low bits clear: zero, and 0xFFFFFFE0, whose set upper bits have
// no named flag. Both therefore give the same list of not-supported meanings.
TEST_F(ControllerDumps, ExpansionAbilityMarksClearTransformationBitsAsNotSupported)
{
    const std::string flag = "ATTR_NAME_SUPPORT_FLAG";
    // Four of the cleared bits carry an informational severity. The memory-size bit only changes
    // its wording to not applicable and gets no severity.
    const std::vector<std::string> cleared = {
        bit(0, flag, "ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_NOT_SUPPORTED", INFO),
        bit(1, flag, "ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_NOT_SUPPORTED", INFO),
        bit(2, flag, "ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_NOT_SUPPORTED", INFO),
        bit(3, flag, "ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_NOT_SUPPORTED", INFO),
        bit(4, flag, "ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_NOT_APPLICABLE")};
    for (const Bytes& flags : {Bytes{0, 0, 0, 0}, Bytes{0xE0, 0xFF, 0xFF, 0xFF}}) {
        // Offset 0x34 = 52 and total 0x74 = 116 would fit a 64-byte extended array exactly, so the
        // array's absence here depends only on the fixture's logical-drive maximum.
        route.bmic[0x59] = replyOf(bytesAt(512, {{0, flags}, {8, {1, 9}}, {40, {0x34, 0}}, {44, {0x74, 0, 0, 0}}}));
        NodePtr parent = newRoot();
        ReadDeviceDiagnosticInfo::dumpSenseExpansionAbility(bmic(), parent, logicalDrives({"0", "1"}));
        const NodePtr structure = onlyStructure(parent);
        EXPECT_EQ(cleared, entries(memberNamed(structure, "dwSupportFlags")));
        const std::vector<std::string> statuses = entries(memberNamed(structure, "pbTransformationCapabilityStatus"));
        ASSERT_EQ(2u, statuses.size());
        EXPECT_EQ(std::string::npos, statuses[0].find("ATTR_NAME_STATUS")); // not configured: no severity
        // The second status is expected to read OK followed directly by the informational severity
        // fragment.
        EXPECT_NE(std::string::npos, statuses[1].find("STATUS_OK\"), " + INFO));
        // 32 logical devices: the extended array is not read whatever the offset says.
        EXPECT_FALSE(memberNamed(structure, "bExtendedTransformationCapabilityStatus"));
    }
}

// With 238 physical drives, the erase-state structure ends in the full physical and logical word
// arrays, and only drives whose word is non-zero get an entry.
TEST_F(WideControllerDumps, EraseStateListsTheDrivesWithANonZeroWord)
{
    route.bmic[0xE5] = replyOf(fixture("diagnostic-dumps/erase-state-238"));
    ReadDeviceDiagnosticInfo::dumpEraseState(bmic(), root);
    const NodePtr structure = onlyStructure(root);
    const std::vector<NodePtr> members = children(structure);
    ASSERT_EQ(10u, members.size()); // eight converted members, then the two arrays in this order
    EXPECT_EQ("c\"wPhysicalDriveEraseState\"", name(members[8]));
    EXPECT_EQ("c\"wLogicalDriveEraseState\"", name(members[9]));
    EXPECT_EQ("u32:238", key(members[8], Tree::ATTR_NAME_SIZE));
    EXPECT_EQ("u32:24", key(members[8], "ATTR_NAME_OFFSET"));
    EXPECT_EQ("c\"WORD []\"", key(members[8], "ATTR_NAME_TYPE"));
    // The raw value lists each word as 0xNNNN followed by a separating space. 238 words give 238 ×
    // 7 − 1 = 1665 characters once size() − 2 drops the surrounding quotes.
    EXPECT_EQ(238u * 7 - 1, key(members[8], Tree::ATTR_NAME_VALUE).size() - 2);
    // Physical entries use the device-number association and logical ones use the logical-drive
    // key. Each meaning is the drive's word written in hex.
    EXPECT_EQ(std::vector<std::string>({"ATTR_NAME_INDEX " + physicalKey(3) +
                                        "ATTR_NAME_META_VALUE=(ATTR_NAME_ERASE_STATUS, \"0x0002\"), ATTR_NAME_VALUE=u16:3"}),
              entries(members[8]));
    EXPECT_EQ(std::vector<std::string>(
                  {"ATTR_NAME_INDEX " + logicalKey(0) + "ATTR_NAME_META_VALUE=(ATTR_NAME_ERASE_STATUS, \"0x1A2B\"), ATTR_NAME_VALUE=u16:0",
                   "ATTR_NAME_INDEX " + logicalKey(5) + "ATTR_NAME_META_VALUE=(ATTR_NAME_ERASE_STATUS, \"0x000F\"), ATTR_NAME_VALUE=u16:5"}),
              entries(members[9]));
}

TEST_F(WideControllerDumps, EraseStateReadsNoWordBeyondTheArrayOrTheReply)
{
    // The reply's own bound claims more drives than the controller's count copied.
    Bytes bounded = fixture("diagnostic-dumps/erase-state-238");
    // Bytes 8 and 9 become 0xFFFF, yet the test still expects a single entry, so the number of
    // words read stays within the controller's 238 physical drives.
    bounded[8] = 0xFF;
    bounded[9] = 0xFF;
    route.bmic[0xE5] = replyOf(bounded);
    ReadDeviceDiagnosticInfo::dumpEraseState(bmic(), root);
    EXPECT_EQ(1u, entries(memberNamed(onlyStructure(root), "wPhysicalDriveEraseState")).size());

    // An offset that puts the array past the reply: the member is left out.
    Bytes past = fixture("diagnostic-dumps/erase-state-238");
    // Bytes 0 and 1 hold the physical array's offset, little-endian. The logical array's offset is
    // untouched, so only the physical member disappears.
    past[0] = 0x00;
    past[1] = 0x02; // 512: 238 words do not fit in the 628 bytes
    route.bmic[0xE5] = replyOf(past);
    NodePtr parent = newRoot();
    ReadDeviceDiagnosticInfo::dumpEraseState(bmic(), parent);
    EXPECT_FALSE(memberNamed(onlyStructure(parent), "wPhysicalDriveEraseState"));
    EXPECT_TRUE(memberNamed(onlyStructure(parent), "wLogicalDriveEraseState"));
}

// With the default maxima, both arrays are still listed, but with size 0, an empty quoted value
// and no entries, even though the fixture holds non-zero words.
TEST_F(ControllerDumps, EraseStateOfARegularControllerHasEmptyArrays)
{
    route.bmic[0xE5] = replyOf(fixture("diagnostic-dumps/erase-state-238"));
    ReadDeviceDiagnosticInfo::dumpEraseState(bmic(), root);
    const NodePtr structure = onlyStructure(root);
    for (const char* array : {"wPhysicalDriveEraseState", "wLogicalDriveEraseState"}) {
        const NodePtr member = memberNamed(structure, array);
        ASSERT_TRUE(member) << array;
        EXPECT_EQ("u32:0", key(member, Tree::ATTR_NAME_SIZE));
        EXPECT_EQ("\"\"", key(member, Tree::ATTR_NAME_VALUE));
        EXPECT_TRUE(entries(member).empty());
    }
    // The empty logical array still reports its offset, 500.
    EXPECT_EQ("u32:500", key(memberNamed(structure, "wLogicalDriveEraseState"), "ATTR_NAME_OFFSET"));
}

// An all-zero parameters reply, paired with an identity reply whose byte 0 is 2, gives 42 members
// with default meanings and no status on any of them.
TEST_F(ControllerDumps, ControllerParametersOfAZeroReply)
{
    route.bmic[0x11] = replyOf(bytesAt(512, {{0, {2}}}));
    route.bmic[0x64] = replyOf(Bytes(512, 0));
    ReadDeviceDiagnosticInfo::dumpControllerParameters(controller(), bmic(), root);
    const NodePtr structure = onlyStructure(root);
    EXPECT_EQ(42u, children(structure).size());
    const std::string config = "ATTR_NAME_CONTROLLER_CONFIGURATION_FLAG";
    // A zero flags byte still yields entries for bits 2 and 3, both reading as disabled. The other
    // bits of that byte get no entry.
    EXPECT_EQ(std::vector<std::string>(
                  {bit(2, config, "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_DISABLED"),
                   bit(3, config, "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED")}),
              entries(memberNamed(structure, "bControllerConfigurationFlags")));
    const struct {
        const char* member;
        std::string meaning;
    } meanings[] = {
        {"bElevatorState", "(ATTR_NAME_ELEVATOR_SORT, \"ATTR_VALUE_ELEVATOR_SORT_ENABLED\")"},
        {"bForcedTransferMode", "(ATTR_NAME_FORCED_TRANSFER_MODE, \"ATTR_VALUE_FORCED_TRANSFER_MODE_AUTOMATIC_DETECTION\")"},
        {"bForcedTransferWidth", "(ATTR_NAME_FORCED_TRANSFER_WIDTH, \"ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION\")"},
        {"bRebuildPriority", "(ATTR_NAME_REBUILD_PRIORITY, \"ATTR_VALUE_REBUILD_PRIORITY_LOW\")"},
        {"bExpandPriority", "(ATTR_NAME_EXPAND_PRIORITY, \"ATTR_VALUE_EXPAND_PRIORITY_LOW\")"},
        {"bDevicePathSelectionMethod",
         "(ATTR_NAME_DEVICE_PATH_SELECTION_METHOD, \"ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_AUTOMATIC\")"},
    };
    for (const auto& row : meanings) {
        EXPECT_EQ(row.meaning, key(memberNamed(structure, row.member), Tree::ATTR_NAME_META_VALUE)) << row.member;
        // Default settings carry no severity, so the status key must be absent.
        EXPECT_EQ("<absent>", key(memberNamed(structure, row.member), Tree::ATTR_NAME_STATUS)) << row.member;
    }
    // A clear bit 0 reads as automatic drive slamming disabled, with no severity.
    EXPECT_EQ(std::vector<std::string>({bit(0, "ATTR_NAME_AUTOMATIC_DRIVE_SLAMMING", "ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_DISABLED")}),
              entries(memberNamed(structure, "bAutomaticDriveSlamming")));
    const std::string drive = "ATTR_NAME_DRIVE_CONFIGURATION_FLAG";
    // Zero drive flags name bits 0, 2 and 3. Bits 1, 4 and 5 get entries only in the next test,
    // where the reply sets them.
    EXPECT_EQ(std::vector<std::string>(
                  {bit(0, drive, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_DISABLED"),
                   bit(2, drive, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_ENABLED"),
                   bit(3, drive, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_ENABLED")}),
              entries(memberNamed(structure, "bDriveConfigurationFlags")));
}

// Uses a flagged reply, an identity whose byte 0 is 0xFF and whose count at byte 154 is 40, and a
// controller that supports rapid rebuild. Together they turn each setting into a non-default
// meaning.
TEST_F(ControllerDumps, ControllerParametersNameEverySettingAwayFromItsDefault)
{
    route.bmic[0x11] = replyOf(bytesAt(512, {{0, {0xFF}}, {154, {40, 0}}})); // more than a byte counts: 40
    route.bmic[0x64] = replyOf(fixture("diagnostic-dumps/controller-parameters-flags"));
    // Rapid rebuild support changes how the rebuild priority byte is named, giving the
    // RAPID_MEDIUM_HIGH meaning checked below.
    controller().SetAttribute(
        Core::Attribute(AC::ATTR_NAME_RAPID_REBUILD_SUPPORTED, Core::AttributeValue(AC::ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE)));
    ReadDeviceDiagnosticInfo::dumpControllerParameters(controller(), bmic(), root);
    const NodePtr structure = onlyStructure(root);
    const std::string config = "ATTR_NAME_CONTROLLER_CONFIGURATION_FLAG";
    EXPECT_EQ(std::vector<std::string>(
                  {bit(2, config, "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_DISABLED"),
                   bit(3, config, "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED")}),
              entries(memberNamed(structure, "bControllerConfigurationFlags")));
    // Here the two forced-transfer members carry an informational status, even the width that
    // still reads automatic detection. The elevator, the priorities and the path selection carry
    // none.
    const struct {
        const char* member;
        std::string meaning;
        std::string status;
    } meanings[] = {
        {"bElevatorState", "(ATTR_NAME_ELEVATOR_SORT, \"ATTR_VALUE_ELEVATOR_SORT_DISABLED\")", "<absent>"},
        {"bForcedTransferMode", "(ATTR_NAME_FORCED_TRANSFER_MODE, \"ATTR_VALUE_FORCED_TRANSFER_MODE_ULTRA_SCSI_ENABLE\")",
         "c\"ATTR_VALUE_STATUS_INFORMATIONAL\""},
        {"bForcedTransferWidth",
         "(ATTR_NAME_FORCED_TRANSFER_WIDTH, \"ATTR_VALUE_FORCED_TRANSFER_WIDTH_AUTOMATIC_DETECTION\")",
         "c\"ATTR_VALUE_STATUS_INFORMATIONAL\""},
        {"bRebuildPriority", "(ATTR_NAME_REBUILD_PRIORITY, \"ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH\")", "<absent>"},
        {"bExpandPriority", "(ATTR_NAME_EXPAND_PRIORITY, \"ATTR_VALUE_EXPAND_PRIORITY_HIGH\")", "<absent>"},
        {"bDevicePathSelectionMethod",
         "(ATTR_NAME_DEVICE_PATH_SELECTION_METHOD, \"ATTR_VALUE_DEVICE_PATH_SELECTION_METHOD_UNKNOWN\")", "<absent>"},
    };
    for (const auto& row : meanings) {
        EXPECT_EQ(row.meaning, key(memberNamed(structure, row.member), Tree::ATTR_NAME_META_VALUE)) << row.member;
        EXPECT_EQ(row.status, key(memberNamed(structure, row.member), Tree::ATTR_NAME_STATUS)) << row.member;
    }
    // Enabled drive slamming and an enabled drive write cache are the two settings marked as
    // warnings.
    EXPECT_EQ(std::vector<std::string>(
                  {bit(0, "ATTR_NAME_AUTOMATIC_DRIVE_SLAMMING", "ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_ENABLED", WARN)}),
              entries(memberNamed(structure, "bAutomaticDriveSlamming")));
    const std::string drive = "ATTR_NAME_DRIVE_CONFIGURATION_FLAG";
    EXPECT_EQ(std::vector<std::string>(
                  {bit(0, drive, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_ENABLED", WARN),
                   bit(1, drive, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_QUOLA_POST_PROMPT_DISABLED"),
                   bit(2, drive, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_DISABLED"),
                   bit(3, drive, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_DISABLED"),
                   bit(4, drive, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIPPING_READ_BUT_NEVER_WRITTEN_REGIONS"),
                   bit(5, drive, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DISABLE_FIRMWARE_ENABLEMENT_OF_DRIVE_WRITE_CACHE")}),
              entries(memberNamed(structure, "bDriveConfigurationFlags")));
}

// When the identity command fails, the dumper reports elevator sort enabled and medium priorities
// even though the reply is the flagged one.
TEST_F(ControllerDumps, ControllerParametersWithoutLogicalDrivesReadTheDefaults)
{
    route.bmic[0x11] = failure(5); // no identity: no logical drives counted
    route.bmic[0x64] = replyOf(fixture("diagnostic-dumps/controller-parameters-flags"));
    ReadDeviceDiagnosticInfo::dumpControllerParameters(controller(), bmic(), root);
    const NodePtr structure = onlyStructure(root);
    EXPECT_EQ("(ATTR_NAME_ELEVATOR_SORT, \"ATTR_VALUE_ELEVATOR_SORT_ENABLED\")",
              key(memberNamed(structure, "bElevatorState"), Tree::ATTR_NAME_META_VALUE));
    EXPECT_EQ("(ATTR_NAME_REBUILD_PRIORITY, \"ATTR_VALUE_REBUILD_PRIORITY_MEDIUM\")",
              key(memberNamed(structure, "bRebuildPriority"), Tree::ATTR_NAME_META_VALUE));
    EXPECT_EQ("(ATTR_NAME_EXPAND_PRIORITY, \"ATTR_VALUE_EXPAND_PRIORITY_MEDIUM\")",
              key(memberNamed(structure, "bExpandPriority"), Tree::ATTR_NAME_META_VALUE));
}

// Logical drives 0 and 2 are present. The cache-disabled map is annotated only for them, and its
// 512-byte structure has no extended map.
TEST_F(ControllerDumps, CacheConfigurationNamesCodesSizesAndThePresentDrivesCaches)
{
    addLogicalDrive(0);
    addLogicalDrive(2);
    route.bmic[0xC1] = replyOf(fixture("diagnostic-dumps/cache-config-status"));
    ReadDeviceDiagnosticInfo::dumpCacheConfigStatus(bmic(), root);
    const NodePtr structure = onlyStructure(root);
    EXPECT_EQ("u32:512", key(structure, Tree::ATTR_NAME_SIZE));
    // Expected entry for one logical drive's bit in the disabled map. The disabled argument picks
    // between the two accelerator meanings.
    auto accelerator = [](unsigned drive, bool disabled) {
        return "ATTR_NAME_BIT_POSITION " + logicalKey(drive) + "ATTR_NAME_META_VALUE=(ATTR_NAME_ARRAY_ACCELERATOR, \"" +
               (disabled ? "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED" : "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED") +
               "\"), ATTR_NAME_VALUE=u16:" + std::to_string(drive);
    };
    EXPECT_EQ(std::vector<std::string>({accelerator(0, false), accelerator(2, true)}),
              entries(memberNamed(structure, "dwCacheDisabledMap")));
    // Cache sizes appear as decimal text, and total and available memory share one attribute name.
    // The disable flag is informational, while the low-voltage code and the NVRAM checksum error
    // are warnings.
    const struct {
        const char* member;
        std::string meaning;
        std::string status;
    } meanings[] = {
        {"wReadCacheSize", "(ATTR_NAME_CACHE_SIZE_READ, \"6144\")", "<absent>"},
        {"wWriteCacheSize", "(ATTR_NAME_CACHE_SIZE_WRITE, \"2048\")", "<absent>"},
        {"bDisableFlag", "(ATTR_NAME_CACHE_BOARD, \"ATTR_VALUE_CACHE_BOARD_DISABLED\")", "c\"ATTR_VALUE_STATUS_INFORMATIONAL\""},
        {"wCacheDisableCode",
         "(ATTR_NAME_CACHE_DISABLE_CODE, \"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_BATTERY_LOW_VOLTAGE\")",
         "c\"ATTR_VALUE_STATUS_WARNING\""},
        {"wTotalMemorySize", "(ATTR_NAME_CACHE_SIZE_TOTAL, \"8192\")", "<absent>"},
        {"wNonBatteryBackedMemorySize", "(ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, \"4096\")", "<absent>"},
        {"wTotalAvailableMemorySize", "(ATTR_NAME_CACHE_SIZE_TOTAL, \"8192\")", "<absent>"},
        {"bNVRAMLoadStatus", "(ATTR_NAME_NVRAM_LOAD_STATUS, \"ATTR_VALUE_NVRAM_LOAD_STATUS_CHECKSUM_ERROR\")",
         "c\"ATTR_VALUE_STATUS_WARNING\""},
    };
    for (const auto& row : meanings) {
        EXPECT_EQ(row.meaning, key(memberNamed(structure, row.member), Tree::ATTR_NAME_META_VALUE)) << row.member;
        EXPECT_EQ(row.status, key(memberNamed(structure, row.member), Tree::ATTR_NAME_STATUS)) << row.member;
    }
    const std::string flag = "ATTR_NAME_CACHE_FLAG";
    EXPECT_EQ(std::vector<std::string>(
                  {bit(0, flag, "ATTR_VALUE_CACHE_FLAG_CONFIGURED_AND_ENABLED_FOR_AT_LEAST_ONE_LOGICAL_DRIVE"),
                   bit(1, flag, "ATTR_VALUE_CACHE_FLAG_TEMPORARILY_DISABLED", WARN)}),
              entries(memberNamed(structure, "dwCacheFlags")));
    // 32 logical devices: no extended map.
    EXPECT_FALSE(memberNamed(structure, "bExtendedCacheDisabledMap"));
}

// Varies the flags word at offset 32 and the disable code at offset 36, with byte 216 fixed at
// 0x80, and checks the code's meaning and severity and which flag bits get entries.
TEST_F(ControllerDumps, CacheDisableCodesAndFlagsCarryTheirSeverities)
{
    // With neither bit 1 nor bit 2 set, the code gets no meaning (code 9, and 0xBFFC0000). Bit 2
    // with code 0 names a known code as critical. The unknown codes 32 and 14 differ in severity.
    // Under bit 1, code 19 is a warning and code 27 is critical. 0xFFFFFFFF lists bits 0 to 17, 19
    // and 30, so bits 18, 20 to 29 and 31 never get entries.
    const struct {
        std::uint32_t flags;
        std::uint16_t code;
        std::string meaning; // on wCacheDisableCode
        std::string status;
        std::vector<unsigned> bits;
    } rows[] = {
        {0x0, 9, "<absent>", "<absent>", {}},
        {0x4, 0, "\"ATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_CONFIG_SIGNATURE_MISMATCH\"", "ATTR_VALUE_STATUS_CRITICAL", {2}},
        {0x4, 32, "\"ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN\"", "ATTR_VALUE_STATUS_CRITICAL", {2}},
        {0x4, 14, "\"ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN\"", "ATTR_VALUE_STATUS_WARNING", {2}},
        {0x2, 40, "\"ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN\"", "ATTR_VALUE_STATUS_WARNING", {1}},
        {0x2, 19, "\"ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_DISABLED_UNTIL_NEXT_SET_CONFIG\"",
         "ATTR_VALUE_STATUS_WARNING", {1}},
        {0x2, 27, "\"ATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_LUMTRA_BACKUP_OPERATION_FAILED\"",
         "ATTR_VALUE_STATUS_CRITICAL", {1}},
        {0xBFFC0000, 0, "<absent>", "<absent>", {19}},
        {0xFFFFFFFF, 65535, "\"ATTR_VALUE_CACHE_DISABLE_CODE_UNKNOWN\"", "ATTR_VALUE_STATUS_WARNING",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 30}},
    };
    for (const auto& row : rows) {
        // Both the flags word and the code are written little-endian, one byte at a time.
        route.bmic[0xC1] = replyOf(bytesAt(512, {{32, {static_cast<std::uint8_t>(row.flags), static_cast<std::uint8_t>(row.flags >> 8),
                                                     static_cast<std::uint8_t>(row.flags >> 16), static_cast<std::uint8_t>(row.flags >> 24)}},
                                              {36, {static_cast<std::uint8_t>(row.code), static_cast<std::uint8_t>(row.code >> 8)}},
                                              {216, {0x80}}}));
        NodePtr parent = newRoot();
        ReadDeviceDiagnosticInfo::dumpCacheConfigStatus(bmic(), parent);
        const NodePtr structure = onlyStructure(parent);
        const NodePtr code = memberNamed(structure, "wCacheDisableCode");
        const std::string meaning = key(code, Tree::ATTR_NAME_META_VALUE);
        EXPECT_EQ(row.meaning == "<absent>" ? row.meaning : "(ATTR_NAME_CACHE_DISABLE_CODE, " + row.meaning + ")", meaning)
            << row.flags << " " << row.code;
        EXPECT_EQ(row.status == "<absent>" ? row.status : "c\"" + row.status + "\"", key(code, Tree::ATTR_NAME_STATUS));
        std::vector<unsigned> bits;
        for (const NodePtr& node : children(memberNamed(structure, "dwCacheFlags")))
            bits.push_back(static_cast<unsigned>(std::stoul(key(node, Tree::ATTR_NAME_VALUE).substr(3))));
        EXPECT_EQ(row.bits, bits) << row.flags;
        // Byte 216 = 0x80 reads as an NVRAM failure with critical status in every row.
        EXPECT_EQ("(ATTR_NAME_NVRAM_LOAD_STATUS, \"ATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE\")",
                  key(memberNamed(structure, "bNVRAMLoadStatus"), Tree::ATTR_NAME_META_VALUE));
        EXPECT_EQ("c\"ATTR_VALUE_STATUS_CRITICAL\"", key(memberNamed(structure, "bNVRAMLoadStatus"), Tree::ATTR_NAME_STATUS));
        // Shift factor 0: sizes count in units of two.
        EXPECT_EQ("(ATTR_NAME_CACHE_SIZE_READ, \"0\")", key(memberNamed(structure, "wReadCacheSize"), Tree::ATTR_NAME_META_VALUE));
    }
}

// With 40 logical drives, past the 32 at which the tests see no extended cache map, the extended
// map is expected.
class ExtendedCacheDumps : public ControllerDumps {
protected:
    ExtendedCacheDumps() : ControllerDumps(40, 128) {}
};

TEST_F(ExtendedCacheDumps, CacheConfigurationAddsTheExtendedMapOfEveryLogicalDrive)
{
    for (unsigned short drive : {2, 32, 39})
        addLogicalDrive(drive);
    route.bmic[0xC1] = replyOf(fixture("diagnostic-dumps/cache-config-status"));
    ReadDeviceDiagnosticInfo::dumpCacheConfigStatus(bmic(), root);
    const NodePtr structure = onlyStructure(root);
    const NodePtr map = children(structure).back();
    EXPECT_EQ("c\"bExtendedCacheDisabledMap\"", name(map));
    EXPECT_EQ("u32:40", key(map, Tree::ATTR_NAME_SIZE));
    EXPECT_EQ("u16:512", key(map, "ATTR_NAME_OFFSET"));
    // Forty bits fill five bytes. Drive 2 sets 0x04 in byte 0, and drives 32 and 39 set bits 0 and
    // 7 of byte 4, which gives 0x81.
    EXPECT_EQ("\"0x04 0x00 0x00 0x00 0x81\"", key(map, Tree::ATTR_NAME_VALUE));
    std::vector<std::string> disabled;
    for (const std::string& entry : entries(map))
        disabled.push_back(entry.substr(entry.rfind("u16:")) + (entry.find("_DISABLED") != std::string::npos ? " off" : " on"));
    EXPECT_EQ(std::vector<std::string>({"u16:2 off", "u16:32 off", "u16:39 off"}), disabled);
    EXPECT_EQ(1u, entries(memberNamed(structure, "dwCacheDisabledMap")).size()); // drive 2 again, from the base map
    // Two commands are sent: the first for 512 bytes, then a second for 517 = 512 + 5, which holds
    // the five-byte map placed at offset 512.
    EXPECT_EQ(std::vector<std::string>({"BMIC C1 00000000 0000 512", "BMIC C1 00000000 0000 517"}), route.sent);

    // A map that would reach past the reply is left out.
    Bytes cut = fixture("diagnostic-dumps/cache-config-status");
    cut[9] = 0xFE; // offset 510: five bytes do not fit in 517
    route.bmic[0xC1] = replyOf(cut);
    NodePtr parent = newRoot();
    ReadDeviceDiagnosticInfo::dumpCacheConfigStatus(bmic(), parent);
    EXPECT_FALSE(memberNamed(onlyStructure(parent), "bExtendedCacheDisabledMap"));
}

// Both mode words are named only from bits 0 to 2 of their low byte. Higher bits, even a full set
// of upper three bytes, give no entries, and the warning map byte 0xFF gives none either.
TEST_F(ControllerDumps, PowerModesAreNamedForTheSetBitsOfTheLowByte)
{
    const struct {
        std::uint32_t operational;
        std::uint32_t configured;
        std::vector<std::string> pending;
        std::vector<std::string> current;
    } rows[] = {
        {4, 1, {bit(2, "Pending Power Mode", "ATTR_VALUE_POWER_MODE_PERFORMANT")}, {bit(0, "Current Power Mode", "ATTR_VALUE_POWER_MODE_LOW")}},
        {7, 0,
         {bit(0, "Pending Power Mode", "ATTR_VALUE_POWER_MODE_LOW"), bit(1, "Pending Power Mode", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED"),
          bit(2, "Pending Power Mode", "ATTR_VALUE_POWER_MODE_PERFORMANT")},
         {}},
        {0xF8, 0xFFFFFF00, {}, {}},
    };
    for (const auto& row : rows) {
        // A 12-byte reply: the operational byte at offset 0, the configured word at offset 4 and
        // the warning map at offset 8.
        route.bmic[0xEE] = replyOf(bytesAt(12, {{0, {static_cast<std::uint8_t>(row.operational)}},
                                             {4, {static_cast<std::uint8_t>(row.configured), static_cast<std::uint8_t>(row.configured >> 8),
                                                  static_cast<std::uint8_t>(row.configured >> 16), static_cast<std::uint8_t>(row.configured >> 24)}},
                                             {8, {0xFF}}}));
        NodePtr parent = newRoot();
        ReadDeviceDiagnosticInfo::dumpPowerMode(bmic(), parent);
        const NodePtr structure = onlyStructure(parent);
        // The structure has three members whatever the bits are.
        EXPECT_EQ(3u, children(structure).size());
        // The operational word's entries are labelled Pending Power Mode and the configured word's
        // entries Current Power Mode.
        EXPECT_EQ(row.pending, entries(memberNamed(structure, "dwPowerModeOperational")));
        EXPECT_EQ(row.current, entries(memberNamed(structure, "dwPowerModeConfigured")));
        EXPECT_TRUE(entries(memberNamed(structure, "dwWarningMap")).empty());
    }
}

// Firmware revision text sits at byte 1224 and option ROM text at byte 1240 of a 2048-byte reply.
// A leading zero gives empty text, and sixteen non-zero bytes give all sixteen characters.
TEST_F(ControllerDumps, SubsystemRevisionsAreReadAsTextUpToTheirFirstZero)
{
    const struct {
        Bytes firmware;
        Bytes rom;
        std::string firmwareText;
        std::string romText;
    } rows[] = {
        {{'1', '.', '0', '4'}, {0, '9'}, "1.04", ""},
        {Bytes(16, 'A'), {'R'}, std::string(16, 'A'), "R"},
    };
    for (const auto& row : rows) {
        route.bmic[0x66] = replyOf(bytesAt(2048, {{1224, row.firmware}, {1240, row.rom}}));
        NodePtr parent = newRoot();
        ReadDeviceDiagnosticInfo::dumpSubsystemParameters(bmic(), parent);
        const NodePtr structure = onlyStructure(parent);
        EXPECT_EQ("(ATTR_NAME_PRASK_HBA_FIRMWARE_REV, \"" + row.firmwareText + "\")",
                  key(memberNamed(structure, "sHBAFirmwareRev"), Tree::ATTR_NAME_META_VALUE));
        EXPECT_EQ("(ATTR_NAME_PRASK_HBA_MODE_OPTION_ROM_REV, \"" + row.romText + "\")",
                  key(memberNamed(structure, "sHBAModeOptionROMRev"), Tree::ATTR_NAME_META_VALUE));
        // Here the type text has no c prefix, unlike the array members in the earlier tests, and
        // the revision carries no status.
        EXPECT_EQ("\"BYTE []\"", key(memberNamed(structure, "sHBAFirmwareRev"), "ATTR_NAME_TYPE"));
        EXPECT_EQ("<absent>", key(memberNamed(structure, "sHBAFirmwareRev"), Tree::ATTR_NAME_STATUS));
        // The nested arrays: eight port records of twelve bytes.
        const NodePtr ports = memberNamed(structure, "internalPortInfo");
        ASSERT_TRUE(ports);
        EXPECT_EQ("ATTR_NAME_MEMBER_STRUCTURE", ports->first);
        EXPECT_EQ(8u, children(ports).size());
    }
}

TEST_F(ControllerDumps, MnpStatusHasItsThreeWords)
{
    // Only wMNPDelay is set, to 0x3C at offset 4. The other two words stay zero, and the name list
    // fixes their order.
    route.bmic[0x72] = replyOf(bytesAt(512, {{4, {0x3C, 0}}}));
    ReadDeviceDiagnosticInfo::dumpMnpStatus(bmic(), root);
    const NodePtr structure = onlyStructure(root);
    EXPECT_EQ(std::vector<std::string>({"c\"wCurrentDrive\"", "c\"wTimerRemaining\"", "c\"wMNPDelay\""}), memberNames(structure));
    EXPECT_EQ("u32:4", key(memberNamed(structure, "wMNPDelay"), "ATTR_NAME_OFFSET"));
    EXPECT_EQ("\"0x003C\"", key(memberNamed(structure, "wMNPDelay"), Tree::ATTR_NAME_VALUE));
}

TEST_F(ControllerDumps, ARetryableStatusIsAskedAgainAfterAPauseOnTheClock)
{
    // The fake clock, installed for this scope, records pauses instead of sleeping, so the retry
    // loop costs no real time.
    Common::FakeClock clock(1425737109);
    Common::ScopedClock installed(clock);
    // The two failures are given ahead of the standing reply. That makes three sends and two
    // pauses totalling 4000 ms before wMNPDelay is read.
    route.bmicFirst[0x72] = {failure(0, 0, 2, 0x06, 0x29), failure(0, 0, 2, 0x02, 0x04, 0x01)};
    route.bmic[0x72] = replyOf(bytesAt(512, {{4, {0x3C, 0}}}));
    ReadDeviceDiagnosticInfo::dumpMnpStatus(bmic(), root);
    const NodePtr structure = onlyStructure(root);
    EXPECT_EQ("\"0x003C\"", key(memberNamed(structure, "wMNPDelay"), Tree::ATTR_NAME_VALUE));
    EXPECT_EQ(3u, route.sent.size());
    EXPECT_EQ(2u, clock.sleepCount());
    EXPECT_EQ(4000u, clock.sleptMilliseconds());
}

// When the failure keeps coming back, the dumper stops after sixty retries and dumps the final
// failure's values as error nodes.
TEST_F(ControllerDumps, AControllerThatStaysNotReadyGivesTheLastStatus)
{
    Common::FakeClock clock(1425737109);
    Common::ScopedClock installed(clock);
    route.bmic[0x72] = failure(0, 0, 2, 0x05, 0x04, 0x02);
    ReadDeviceDiagnosticInfo::dumpMnpStatus(bmic(), root);
    const NodePtr structure = onlyStructure(root);
    const std::vector<NodePtr> errors = children(structure);
    ASSERT_EQ(5u, errors.size());
    // Error nodes one to three carry the failure's third to fifth values: 0x02, 0x05 and 0x04.
    EXPECT_EQ("\"0x02\"", key(errors[1], Tree::ATTR_NAME_VALUE));
    EXPECT_EQ("\"0x05\"", key(errors[2], Tree::ATTR_NAME_VALUE));
    EXPECT_EQ("\"0x04\"", key(errors[3], Tree::ATTR_NAME_VALUE));
    EXPECT_EQ(61u, route.sent.size()); // the first send and sixty retries
    // As many pauses as sends: 61 of each.
    EXPECT_EQ(route.sent.size(), clock.sleepCount());
}

TEST_F(ControllerDumps, MaintenanceMarksEachDriveWithFlags)
{
    // The per-drive flag bytes start at offset 8, so byte 8 + n belongs to device n. Devices 5, 6,
    // 7 and 255 are set.
    route.bmic[0x17] = replyOf(bytesAt(512, {{8 + 5, {0x07}}, {8 + 6, {0xFF}}, {8 + 7, {0x08}}, {8 + 255, {0x02}}}));
    ReadDeviceDiagnosticInfo::dumpMaintenanceOperation(bmic(), root);
    const NodePtr structure = onlyStructure(root);
    // Seven members and no extended flags with the default 128 physical drives.
    EXPECT_EQ(7u, children(structure).size());
    const NodePtr flags = memberNamed(structure, "pbMaintenanceFlags");
    const std::vector<NodePtr> drives = children(flags);
    ASSERT_EQ(4u, drives.size());
    const std::vector<std::string> all = {bit(0, "ATTR_NAME_MAINTENANCE_FLAGS", "ATTR_VALUE_MAINTENANCE_FLAGS_BLINKING"),
                                          bit(1, "ATTR_NAME_MAINTENANCE_FLAGS", "ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_A_RUNNING"),
                                          bit(2, "ATTR_NAME_MAINTENANCE_FLAGS", "ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_B_RUNNING")};
    EXPECT_EQ("u16:5", key(drives[0], Tree::ATTR_NAME_VALUE));
    EXPECT_EQ("{ATTR_NAME_DEVICE_NUMBER=u16:5}", key(drives[0], Tree::ATTR_NAME_ASSOCIATION));
    // 0x07 and 0xFF both give the three named bits 0 to 2. The other bits of 0xFF add nothing.
    EXPECT_EQ(all, entries(drives[0]));
    EXPECT_EQ(all, entries(drives[1]));
    // Device 7's 0x08 sets only bit 3, which has no name, yet the device still gets a node.
    EXPECT_TRUE(entries(drives[2]).empty()); // only bits without a meaning
    EXPECT_EQ("u16:255", key(drives[3], Tree::ATTR_NAME_VALUE));
    EXPECT_FALSE(memberNamed(structure, "bExtendedMaintenanceFlags"));
}

class ExtendedMaintenance : public ControllerDumps {
protected:
    // 129 physical drives make the dumper look for the extended flags and size them at 129.
    ExtendedMaintenance() : ControllerDumps(32, 129) {}
};

TEST_F(ExtendedMaintenance, MaintenanceAddsTheExtendedFlagsWhenTheReplyHoldsThem)
{
    const std::size_t offset = 512;
    // The word at 264 is the extended offset (0x0200 = 512), and the dword at 268 is the total
    // length (0x281 = 641 = 512 + 129). Devices 5 and 128 are set in the extended array, and only
    // device 5 is set in the base array.
    route.bmic[0x17] = replyOf(bytesAt(offset + 129, {{8 + 5, {0x01}}, {264, {0x00, 0x02}}, {268, {0x81, 0x02, 0, 0}},
                                                    {offset + 5, {0x01}}, {offset + 128, {0x04}}}));
    ReadDeviceDiagnosticInfo::dumpMaintenanceOperation(bmic(), root);
    const NodePtr structure = onlyStructure(root);
    const NodePtr extended = memberNamed(structure, "bExtendedMaintenanceFlags");
    ASSERT_TRUE(extended);
    EXPECT_EQ("u32:129", key(extended, Tree::ATTR_NAME_SIZE));
    EXPECT_EQ("u16:512", key(extended, "ATTR_NAME_OFFSET"));
    std::vector<std::string> drives;
    for (const NodePtr& drive : children(extended))
        drives.push_back(key(drive, Tree::ATTR_NAME_VALUE));
    EXPECT_EQ(std::vector<std::string>({"u16:5", "u16:128"}), drives);
    EXPECT_EQ(1u, children(memberNamed(structure, "pbMaintenanceFlags")).size());

    // An offset that leaves the array past the reply: left out.
    route.bmic[0x17] = replyOf(bytesAt(offset + 129, {{264, {0x01, 0x02}}, {268, {0x81, 0x02, 0, 0}}}));
    NodePtr parent = newRoot();
    ReadDeviceDiagnosticInfo::dumpMaintenanceOperation(bmic(), parent);
    EXPECT_FALSE(memberNamed(onlyStructure(parent), "bExtendedMaintenanceFlags"));
}

namespace {

// The index values of an array member's nodes, each with the device number its key names.
std::vector<std::string> keyedIndexes(const NodePtr& array)
{
    std::vector<std::string> list;
    // Strips the u16: prefix from each value and takes the digits after u16: in the association up
    // to the next comma or brace. The result reads index>device, such as 7>16.
    for (const NodePtr& node : children(array)) {
        const std::string association = key(node, Tree::ATTR_NAME_ASSOCIATION);
        const std::size_t number = association.find("u16:");
        list.push_back(key(node, Tree::ATTR_NAME_VALUE).substr(4) + ">" +
                       association.substr(number + 4, association.find_first_of(",}", number) - number - 4));
    }
    return list;
}

void supportExtendedDriveMaps(Schema::ArrayController& controller)
{
    // Feeds the controller a zeroed identity reply with only bMoreControllerFlags = 0x40 set. The
    // surface-status test expects wCurrentVolume to gain a logical-drive association afterwards.
    _IDENTIFY_CONTROLLER identify = {};
    identify.bMoreControllerFlags = 0x40;
    _IDENTIFY_CONTROLLER* reply = &identify;
    controller.UpdateIdentifyFlags(reply);
}

} // namespace

// Three logical and three physical drives with 16 drives per port. The reply's only set field is
// the word at 1390, 0x0005, which shows up as the current volume.
TEST_F(ControllerDumps, SurfaceStatusTiesThePresentDrivesEntriesToThem)
{
    for (unsigned short drive : {0, 5, 9})
        addLogicalDrive(drive);
    for (unsigned short drive : {2, 16, 100})
        addPhysicalDrive(drive);
    controller().SetAttribute(Core::Attribute(AC::ATTR_NAME_DRIVES_PER_PORT, Core::AttributeValue("16")));
    route.bmic[0x70] = replyOf(bytesAt(8192, {{1390, {0x05, 0x00}}}));
    ReadDeviceDiagnosticInfo::dumpSurfaceStatus(bmic(), root);
    const NodePtr structure = onlyStructure(root);
    // 33 members with no extended arrays under the default maxima.
    EXPECT_EQ(33u, children(structure).size());
    // Indexes 0 to 31 count seven drives per port: index 7 is device 16.
    EXPECT_EQ(std::vector<std::string>({"2>2", "7>16"}), keyedIndexes(memberNamed(structure, "pdwCurrentBlock")));
    EXPECT_EQ(std::vector<std::string>({"0>0", "5>5"}), keyedIndexes(memberNamed(structure, "pdwInconsistentBlock")));
    for (const char* array : {"pdwSurfaceAnalysisPassTime", "pdwSurfaceAnalysisPassCount", "pwControllerResets",
                              "pdwBlocksReassigned", "pdwBigInconsistentBlock"})
        EXPECT_EQ(std::vector<std::string>({"0>0", "5>5", "9>9"}), keyedIndexes(memberNamed(structure, array))) << array;
    // The big current-block array is indexed by device number, so device 100 appears here even
    // though it is absent from the smaller array above.
    EXPECT_EQ(std::vector<std::string>({"2>2", "16>16", "100>100"}), keyedIndexes(memberNamed(structure, "pdwBigCurrentBlock")));
    // These arrays get no per-drive entries at all.
    for (const char* plain : {"pbCurrentHead", "pwCurrentCylinder", "pbSurfaceAnalysisStatus", "pbBigSurfaceAnalysisStatus"})
        EXPECT_TRUE(children(memberNamed(structure, plain)).empty()) << plain;
    // Without extended drive maps the current volume is a plain number.
    EXPECT_EQ("<absent>", key(memberNamed(structure, "wCurrentVolume"), Tree::ATTR_NAME_ASSOCIATION));

    // After the identify flags are updated, the same reply's volume word is tied to logical drive
    // 5 and keeps its hex value.
    supportExtendedDriveMaps(controller());
    NodePtr parent = newRoot();
    ReadDeviceDiagnosticInfo::dumpSurfaceStatus(bmic(), parent);
    EXPECT_EQ("{ATTR_NAME_DRIVE_NUMBER=u16:5, ATTR_NAME_TYPE=c\"ATTR_VALUE_TYPE_LOGICAL_DRIVE\"}",
              key(memberNamed(onlyStructure(parent), "wCurrentVolume"), Tree::ATTR_NAME_ASSOCIATION));
    EXPECT_EQ("\"0x0005\"", key(memberNamed(onlyStructure(parent), "wCurrentVolume"), Tree::ATTR_NAME_VALUE));
}

class ExtendedSurfaceStatus : public ControllerDumps {
protected:
    // 40 logical and 129 physical drives, so the surface-status reply's seven extended arrays are
    // expected.
    ExtendedSurfaceStatus() : ControllerDumps(40, 129) {}
};

TEST_F(ExtendedSurfaceStatus, SurfaceStatusAddsEveryExtendedArrayItsReplyHolds)
{
    addLogicalDrive(33);
    addPhysicalDrive(128);
    // Arrays from 8192 in the order of their offset fields; the current-block array last.
    const std::uint32_t widths[] = {2, 4, 4, 2, 4, 8};
    std::map<std::size_t, Bytes> fields;
    std::uint32_t at = 8192;
    // Each of the six offset fields at 1394 + 4i gets the running position, and arrays of 40
    // entries follow back to back: 8192, 8272, 8432, 8592, 8672 and 8832. That leaves the
    // current-block array at 9152.
    for (unsigned i = 0; i < 6; ++i) {
        fields[1394 + 4 * i] = {static_cast<std::uint8_t>(at), static_cast<std::uint8_t>(at >> 8), 0, 0};
        at += 40 * widths[i];
    }
    fields[1418] = {static_cast<std::uint8_t>(at), static_cast<std::uint8_t>(at >> 8), 0, 0};
    // The total is 9152 + 129 × 8 = 10184, written at 1422 as the reply's length.
    const std::uint32_t total = at + 129 * 8;
    fields[1422] = {static_cast<std::uint8_t>(total), static_cast<std::uint8_t>(total >> 8), 0, 0};
    // 8192 + 80 is the start of the pass-time array; adding 33 × 4 gives byte 8404.
    fields[8192 + 80 + 33 * 4] = {0x78, 0x56, 0x34, 0x12}; // pass time of drive 33
    route.bmic[0x70] = replyOf(bytesAt(total, fields));
    ReadDeviceDiagnosticInfo::dumpSurfaceStatus(bmic(), root);
    const NodePtr structure = onlyStructure(root);
    const std::vector<NodePtr> members = children(structure);
    // The 33 base members are followed by the seven extended ones in offset order.
    ASSERT_EQ(40u, members.size());
    const struct {
        const char* name;
        const char* type;
        unsigned count;
        unsigned digits;
        std::vector<std::string> indexes;
    } rows[] = {
        {"wExtendedSurfaceAnalysisStatus", "WORD []", 40, 4, {}},
        {"dwExtendedSurfaceAnalysisPassTime", "DWORD []", 40, 8, {"33>33"}},
        {"dwExtendedSurfaceAnalysisPassCount", "DWORD []", 40, 8, {"33>33"}},
        {"wExtendedControllerResets", "WORD []", 40, 4, {"33>33"}},
        {"dwExtendedBlocksReassigned", "DWORD []", 40, 8, {"33>33"}},
        {"qwExtendedInconsistentBlock", "QWORD []", 40, 16, {"33>33"}},
        {"qwExtendedCurrentBlock", "QWORD []", 129, 16, {"128>128"}},
    };
    for (unsigned i = 0; i < 7; ++i) {
        const NodePtr member = members[33 + i];
        EXPECT_EQ("c\"" + std::string(rows[i].name) + "\"", name(member));
        EXPECT_EQ("c\"" + std::string(rows[i].type) + "\"", key(member, "ATTR_NAME_TYPE"));
        EXPECT_EQ("u32:" + std::to_string(rows[i].count), key(member, Tree::ATTR_NAME_SIZE));
        // Each value is 0x plus the digits plus a space per entry, minus the last space. 40 words
        // give 40 × 7 − 1 = 279 characters.
        EXPECT_EQ(rows[i].count * (rows[i].digits + 3) - 1, key(member, Tree::ATTR_NAME_VALUE).size() - 2) << rows[i].name;
        EXPECT_EQ(rows[i].indexes, keyedIndexes(member)) << rows[i].name;
    }
    EXPECT_EQ("u32:8192", key(members[33], "ATTR_NAME_OFFSET"));
    // The little-endian bytes written for drive 33 read back as 0x12345678 in the pass-time array.
    EXPECT_NE(std::string::npos, key(members[34], Tree::ATTR_NAME_VALUE).find("0x12345678"));

    // An array whose offset leaves it past the reply is left out; the others stay.
    fields[1418] = {static_cast<std::uint8_t>(total - 8), static_cast<std::uint8_t>((total - 8) >> 8), 0, 0};
    route.bmic[0x70] = replyOf(bytesAt(total, fields));
    NodePtr parent = newRoot();
    ReadDeviceDiagnosticInfo::dumpSurfaceStatus(bmic(), parent);
    EXPECT_FALSE(memberNamed(onlyStructure(parent), "qwExtendedCurrentBlock"));
    EXPECT_TRUE(memberNamed(onlyStructure(parent), "qwExtendedInconsistentBlock"));
}
