/*
 * Checks what the diagnostic visit of one logical drive builds from replies that each test writes
 * byte by byte. A test puts bytes into the route's table by opcode (0x10, 0x50, 0x12 and 0x5D
 * here), runs the visit with run(), picks a structure out of the dumped root by name, and compares
 * one member's entries or one key with strings built by the helpers below. Those helpers spell the
 * tree text of bit, drive-map and index nodes, so expected lines can be written by number. The
 * configuration reply (0x50) also decides which drives count as members for the remap and
 * mirror-pair lists, so the tests of those lists set it first.
 */
#include "DumpTestSupport.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "structures/payloads/IdentifyControllerPayload.h"

#include <gtest/gtest.h>

// The logical drive's visit on hand-written replies: its steps and their conditions, and the
// annotations of its identification, configuration, status and mirror-pair replies.

using namespace DumpTest;

namespace {

namespace Tree = Interface::DiagnosticMod::AttributeComposite;
namespace LD = Interface::StorageMod::LogicalDrive;

typedef SchemaTest::DevicePtr DevicePtr;

// The status part of an entry line, including its trailing separator. An empty string stands for a
// node without a status key, because the tree text writes the status between the meaning and the
// value.
const std::string INFO = "ATTR_NAME_STATUS=c\"ATTR_VALUE_STATUS_INFORMATIONAL\", ";
const std::string WARN = "ATTR_NAME_STATUS=c\"ATTR_VALUE_STATUS_WARNING\", ";
const std::string CRIT = "ATTR_NAME_STATUS=c\"ATTR_VALUE_STATUS_CRITICAL\", ";

// For example, bit(5, "ATTR_NAME_READ_PROTECT", "ATTR_VALUE_READ_PROTECT_ENABLED", WARN) is a
// bit-position node whose meaning is that pair, whose status is warning and whose value is u8:5.
// Without a status, the line goes straight from the meaning to the value.
std::string bit(unsigned number, const std::string& name, const std::string& value, const std::string& status = "")
{
    return "ATTR_NAME_BIT_POSITION ATTR_NAME_META_VALUE=(" + name + ", \"" + value + "\"), " + status +
           "ATTR_NAME_VALUE=u8:" + std::to_string(number);
}

// The association prefix shared by drive-map and index lines: the device number as u16, followed
// by the separator.
std::string association(unsigned number)
{
    return "ATTR_NAME_ASSOCIATION={ATTR_NAME_DEVICE_NUMBER=u16:" + std::to_string(number) + "}, ";
}

// A set bit of a drive map. The bit number is the device number, so bit 7 of the map's second byte
// reads as drive(15). The value is written as u16, where bit() writes u8.
std::string drive(unsigned number)
{
    return "ATTR_NAME_BIT_POSITION " + association(number) + "ATTR_NAME_VALUE=u16:" + std::to_string(number);
}

// An index node of a list. The value is the position in the list and the association is the device
// found there; for example, indexed(31, 9) is a byte list whose entry 31 holds 9.
std::string indexed(unsigned index, unsigned number, const std::string& status = "")
{
    return "ATTR_NAME_INDEX " + association(number) + status + "ATTR_NAME_VALUE=u16:" + std::to_string(index);
}

// Writes the word low byte first at offset and offset + 1, which must both lie within bytes. Only
// the low 16 bits survive, so 1041 becomes 0x11 then 0x04. The vector is taken by value, so calls
// can nest to write several words into one copy.
Bytes withWord(Bytes bytes, std::size_t offset, unsigned word)
{
    bytes[offset] = static_cast<std::uint8_t>(word);
    bytes[offset + 1] = static_cast<std::uint8_t>(word >> 8);
    return bytes;
}

// A controller allowing 32 logical drives and maxPhysical physical ones, with logical drive 3
// below it. Each run() visits that drive afresh with whatever replies the route holds at that
// moment.
class LogicalDriveDump : public DumpFixture {
public:
    explicit LogicalDriveDump(unsigned short maxPhysical = 128) : DumpFixture(32, maxPhysical)
    {
        addLogicalDrive(3);
        // The controller's last child is taken as the drive under test, so the drive added just
        // above must be its last child.
        m_drive = *(--controllerDevice()->ChildrenEnd());
        // RAID 1 by default. With mirror pairs supported, this level gets the mirror-pair step, as
        // the first test shows.
        setLevel(LD::ATTR_VALUE_RAID_1);
    }

    void setLevel(const char* level) { m_drive->SetAttribute(Core::Attribute(LD::ATTR_NAME_RAID, Core::AttributeValue(level))); }
    // Hands the controller an identify reply that is all zeros except bMoreControllerFlags, whose
    // 0x10 bit is set or clear. The tests use this to turn the mirror-pair step on or off.
    void supportMirrorPairs(bool supported)
    {
        _IDENTIFY_CONTROLLER identify = {};
        identify.bMoreControllerFlags = supported ? 0x10 : 0x00;
        _IDENTIFY_CONTROLLER* reply = &identify;
        controller().UpdateIdentifyFlags(reply);
    }

    // The operation is expected to succeed even when every command fails, as the first test's
    // all-failed structures show. A failed reply therefore shows as an error inside its structure,
    // not here.
    NodePtr run()
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::ReadDeviceDiagnosticInfo);
        const Core::OperationReturn result = m_drive->PerformOperation(operation);
        EXPECT_TRUE(result.IsSuccess());
        return DiagnosticTest::diagnosticRoot(result);
    }
    // The names of the root's structures, a failed one marked "!".
    std::vector<std::string> structures(const NodePtr& root)
    {
        std::vector<std::string> names;
        for (const NodePtr& structure : children(root)) {
            const std::vector<NodePtr> members = children(structure);
            // A structure counts as failed when its first child is an error node; an empty
            // structure does not.
            const bool failed = !members.empty() && members[0]->first == Tree::ATTR_NAME_ERROR;
            const std::string text = name(structure);
            // Names come as c"NAME". Dropping the first two characters and the closing quote
            // leaves NAME; for example, c"VPD_PAGE_80" gives VPD_PAGE_80.
            names.push_back(text.substr(2, text.size() - 3) + (failed ? "!" : ""));
        }
        return names;
    }
    NodePtr structure(const NodePtr& root, const std::string& wanted)
    {
        for (const NodePtr& node : children(root))
            if (name(node) == "c\"" + wanted + "\"")
                return node;
        // A missing structure fails the test and hands back an empty pointer.
        ADD_FAILURE() << wanted;
        return NodePtr();
    }
    // The member's entries once the visit ran with these replies.
    std::vector<std::string> entriesOf(const char* structureName, const char* member)
    {
        // Each call runs the whole visit again, so it sees any reply changed since the last run.
        return entries(memberNamed(structure(run(), structureName), member));
    }

private:
    DevicePtr m_drive;
};

// 129 physical devices, one past 128. At that count the configuration, status and mirror-pair
// replies gain extended maps and lists sized for 129 drives (17-byte maps, 129-word lists), which
// the plain fixture never shows.
class WideLogicalDriveDump : public LogicalDriveDump {
public:
    WideLogicalDriveDump() : LogicalDriveDump(129) {}
};

} // namespace

TEST_F(LogicalDriveDump, StepsComeInOrderAndFailuresDoNotStopTheVisit)
{
    supportMirrorPairs(true);
    // With no reply in the route every command fails, yet all six structures still appear in
    // order, each holding its error.
    EXPECT_EQ(std::vector<std::string>({"IDENTIFY_LOGICAL_DRIVE!", "LOGICAL_DRIVE_CONFIG!", "LOGICAL_DRIVE_STATUS!",
                                        "MIRROR_DRIVE_PAIR_INFO!", "VPD_PAGE_80!", "VPD_PAGE_83!"}),
              structures(run()));
    // The fourth command is the mirror-pair request (opcode 0x5D), with the drive's number 3 as
    // index and a length of 1024 bytes.
    EXPECT_EQ("BMIC 5D 00000000 0003 1024", route.sent[3]);

    // Each row gives the level set on the drive, whether the controller reports mirror-pair
    // support, and whether the sixth structure, the mirror pairs, is expected. Here only RAID 50,
    // 60 and 10 with support add it; RAID 0, RAID 5, RAID 1 without support and a drive with no
    // level do not.
    const struct {
        const char* level; // null: no RAID attribute
        bool supported;
        bool mirror;
    } rows[] = {{LD::ATTR_VALUE_RAID_5, true, false},  {LD::ATTR_VALUE_RAID_50, true, true},
                {LD::ATTR_VALUE_RAID_60, true, true},  {LD::ATTR_VALUE_RAID_10, true, true},
                {LD::ATTR_VALUE_RAID_0, true, false},  {LD::ATTR_VALUE_RAID_1, false, false},
                {nullptr, true, false}};
    for (const auto& row : rows) {
        supportMirrorPairs(row.supported);
        if (row.level != nullptr)
            setLevel(row.level);
        else
            (*(--controllerDevice()->ChildrenEnd()))->RemoveAttribute(LD::ATTR_NAME_RAID);
        const std::vector<std::string> names = structures(run());
        // Five structures without mirror pairs, six with them.
        EXPECT_EQ(row.mirror ? 6u : 5u, names.size()) << (row.level ? row.level : "none");
    }
}

// Byte 24 of the identification reply holds the flag. Only bit 0 counts, so 0xFE reads as enabled,
// and only the disabled state carries an informational status.
TEST_F(LogicalDriveDump, IdentificationNamesTheBootSupportOfBitZero)
{
    const struct {
        std::uint8_t flag;
        std::string expected;
    } rows[] = {{0x01, bit(0, "ATTR_NAME_BOOT_SUPPORT", "ATTR_VALUE_BOOT_SUPPORT_DISABLED", INFO)},
                {0x00, bit(0, "ATTR_NAME_BOOT_SUPPORT", "ATTR_VALUE_BOOT_SUPPORT_ENABLED")},
                {0xFE, bit(0, "ATTR_NAME_BOOT_SUPPORT", "ATTR_VALUE_BOOT_SUPPORT_ENABLED")}};
    for (const auto& row : rows) {
        // Each row overwrites the 0x10 reply, so every run sees only that row's flag.
        route.bmic[0x10] = replyOf(bytesAt(512, {{24, {row.flag}}}));
        const NodePtr root = run();
        EXPECT_EQ(std::vector<std::string>({row.expected}),
                  entries(memberNamed(structure(root, "IDENTIFY_LOGICAL_DRIVE"), "bBIOSDisableFlag")));
        EXPECT_EQ("u32:512", key(structure(root, "IDENTIFY_LOGICAL_DRIVE"), Tree::ATTR_NAME_SIZE));
    }
}

// All zeros: the surface bits still each get a meaning (bit 6 has none at all), while the
// configuration flags and the four cache members stay bare.
TEST_F(LogicalDriveDump, ConfigurationOfZerosGivesTheDefaultMeanings)
{
    route.bmic[0x50] = replyOf(Bytes(1024, 0));
    const NodePtr config = structure(run(), "LOGICAL_DRIVE_CONFIG");
    EXPECT_EQ("(ATTR_NAME_DATA_DISTRIBUTION_MODE, \"ATTR_VALUE_DATA_DISTRIBUTION_MODE_OS_MAPPING\")",
              key(memberNamed(config, "bDataDistributionMode"), Tree::ATTR_NAME_META_VALUE));
    EXPECT_EQ(std::vector<std::string>(
                  {bit(0, "ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY", "ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_ENABLED"),
                   bit(1, "ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY_REPAIR",
                       "ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_REPAIR_ENABLED"),
                   bit(2, "ATTR_NAME_SURFACE_ANALYSIS", "ATTR_VALUE_SURFACE_ANALYSIS_ENABLED"),
                   bit(3, "ATTR_NAME_QUICK_REBUILD", "ATTR_VALUE_QUICK_REBUILD_ENABLED"),
                   bit(4, "ATTR_NAME_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS",
                       "ATTR_VALUE_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS_ENABLED"),
                   bit(5, "ATTR_NAME_READ_PROTECT", "ATTR_VALUE_READ_PROTECT_DISABLED"),
                   bit(7, "ATTR_NAME_WRITE_PROTECT", "ATTR_VALUE_WRITE_PROTECT_DISABLED")}),
              entries(memberNamed(config, "bSurfaceAnalysisControl")));
    // A fault tolerance mode of zero reads as RAID 0.
    EXPECT_EQ("(ATTR_NAME_RAID, \"ATTR_VALUE_RAID_0\")", key(memberNamed(config, "wFaultToleranceMode"), Tree::ATTR_NAME_META_VALUE));
    EXPECT_TRUE(entries(memberNamed(config, "bConfigurationFlags")).empty());
    EXPECT_EQ(std::vector<std::string>({bit(0, "ATTR_NAME_BOOT_SUPPORT", "ATTR_VALUE_BOOT_SUPPORT_ENABLED")}),
              entries(memberNamed(config, "bBIOSDisableFlag")));
    EXPECT_TRUE(entries(memberNamed(config, "pbBigDriveAssignmentMap")).empty());
    EXPECT_EQ("(ATTR_NAME_DRIVE_TYPE_MIXING, \"ATTR_VALUE_DRIVE_TYPE_MIXING_NOT_ALLOWED\")",
              key(memberNamed(config, "bDriveTypeMixFlag"), Tree::ATTR_NAME_META_VALUE));
    for (const char* cache : {"bLUCacheBits", "bLUCacheState", "bLUCacheCachingAlgorithm", "bLUCacheWritePolicy"}) {
        EXPECT_TRUE(entries(memberNamed(config, cache)).empty()) << cache;
        EXPECT_EQ("<absent>", key(memberNamed(config, cache), Tree::ATTR_NAME_META_VALUE)) << cache;
    }
}

TEST_F(LogicalDriveDump, ConfigurationFlagsLevelsDrivesAndCache)
{
    // 0x05 then 0x80 at 98 set drives 0, 2 and 15 in the big drive map, and 0x04 at 114 sets spare
    // 2. The byte 0xFF at 7 sets every surface bit.
    route.bmic[0x50] = replyOf(bytesAt(1024, {{7, {0xFF}}, {12, {0x02, 0x01}}, {14, {0x01, 0x00}}, {57, {0x01}},
                                              {73, {0x01}}, {98, {0x05, 0x80}}, {114, {0x04}}, {268, {0xFF, 0x81}},
                                              {273, {0x05, 0x03}}}));
    const NodePtr config = structure(run(), "LOGICAL_DRIVE_CONFIG");
    const std::vector<std::string> surface = entries(memberNamed(config, "bSurfaceAnalysisControl"));
    // Seven entries although every bit is set: bit 6 has no record, so surface[5] is bit 5 and
    // surface[6] is bit 7.
    ASSERT_EQ(7u, surface.size());
    EXPECT_EQ(bit(0, "ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY", "ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_DISABLED"),
              surface[0]);
    EXPECT_EQ(bit(5, "ATTR_NAME_READ_PROTECT", "ATTR_VALUE_READ_PROTECT_ENABLED", WARN), surface[5]);
    EXPECT_EQ(bit(7, "ATTR_NAME_WRITE_PROTECT", "ATTR_VALUE_WRITE_PROTECT_ENABLED", WARN), surface[6]);
    // Only the low byte of the mode counts; one drive for fault tolerance makes it RAID 1.
    EXPECT_EQ("(ATTR_NAME_RAID, \"ATTR_VALUE_RAID_1\")", key(memberNamed(config, "wFaultToleranceMode"), Tree::ATTR_NAME_META_VALUE));
    EXPECT_EQ(std::vector<std::string>({bit(0, "ATTR_NAME_STATE", "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP", CRIT)}),
              entries(memberNamed(config, "bConfigurationFlags")));
    // This is the same boot bit as in the identification reply, but here the disabled state
    // carries no status.
    EXPECT_EQ(std::vector<std::string>({bit(0, "ATTR_NAME_BOOT_SUPPORT", "ATTR_VALUE_BOOT_SUPPORT_DISABLED")}),
              entries(memberNamed(config, "bBIOSDisableFlag")));
    EXPECT_EQ(std::vector<std::string>({drive(0), drive(2), drive(15)}), entries(memberNamed(config, "pbBigDriveAssignmentMap")));
    EXPECT_EQ(std::vector<std::string>({drive(2)}), entries(memberNamed(config, "pbBigSpareAssignmentMap")));
    // 0xFF yields only bits 0 to 2, because the other cache bits get no records. The state byte
    // 0x81 yields bits 0 and 7.
    EXPECT_EQ(std::vector<std::string>({bit(0, "ATTR_NAME_LU_CACHE_FLAGS", "ATTR_VALUE_LU_CACHE_FLAGS_CACHE_LU"),
                                        bit(1, "ATTR_NAME_LU_CACHE_FLAGS", "ATTR_VALUE_LU_CACHE_FLAGS_PRIMARY_LU"),
                                        bit(2, "ATTR_NAME_LU_CACHE_FLAGS", "ATTR_VALUE_LU_CACHE_FLAGS_DIRTY_DATA")}),
              entries(memberNamed(config, "bLUCacheBits")));
    EXPECT_EQ(std::vector<std::string>({bit(0, "ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_GOOD"),
                                        bit(7, "ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_CONFIG_FAILED")}),
              entries(memberNamed(config, "bLUCacheState")));
    // The caching algorithm gets no meaning from this reply. The write policy of 3 is named, and
    // its raw value is kept as text.
    EXPECT_EQ("<absent>", key(memberNamed(config, "bLUCacheCachingAlgorithm"), Tree::ATTR_NAME_META_VALUE));
    EXPECT_EQ("(ATTR_NAME_LU_CACHE_WRITE_POLICY, \"ATTR_VALUE_LU_CACHE_WRITE_WRITE_BACK_SAFE\")",
              key(memberNamed(config, "bLUCacheWritePolicy"), Tree::ATTR_NAME_META_VALUE));
    EXPECT_EQ("\"0x03\"", key(memberNamed(config, "bLUCacheWritePolicy"), Tree::ATTR_NAME_VALUE));
    EXPECT_FALSE(memberNamed(config, "bExtendedDriveAssignmentMap")); // 128 devices: no extended maps
}

TEST_F(WideLogicalDriveDump, ExtendedAssignmentMapsFollowTheirOffsetsWithinTheReply)
{
    // 129 devices: 17-byte maps at 1024 and 1041; drive 3 and drive 130 assigned.
    Bytes config = bytesAt(1058, {{98, {0x08}}, {1024, {0x08}}, {1040, {0x04}}, {1041 + 16, {0x01}}});
    // The words at 250 and 252 give the offsets of the extended drive and spare maps, and the word
    // at 256 gives the reply's total length. 0x08 at 1024 sets drive 3, 0x04 at 1040 (byte 16 of
    // the map) sets drive 16 * 8 + 2 = 130, and 0x01 at 1057 sets spare 128.
    config = withWord(withWord(config, 250, 1024), 252, 1041);
    config = withWord(config, 256, 1058);
    route.bmic[0x50] = replyOf(config);
    NodePtr node = structure(run(), "LOGICAL_DRIVE_CONFIG");
    const NodePtr drives = memberNamed(node, "bExtendedDriveAssignmentMap");
    ASSERT_TRUE(drives);
    EXPECT_EQ("c\"BYTE []\"", key(drives, "ATTR_NAME_TYPE"));
    EXPECT_EQ("u32:136", key(drives, Tree::ATTR_NAME_SIZE));
    EXPECT_EQ("u16:1024", key(drives, "ATTR_NAME_OFFSET"));
    EXPECT_EQ(std::vector<std::string>({drive(3), drive(130)}), entries(drives));
    EXPECT_EQ(std::vector<std::string>({drive(128)}), entries(memberNamed(node, "bExtendedSpareAssignmentMap")));

    // A map past the bytes held, past the stated total or at offset 0 is left out.
    const struct {
        unsigned offset;
        unsigned total;
    } hostile[] = {{1050, 0}, {1024, 1030}, {0, 0}, {0xFFFF, 0}};
    // Each row rewrites only the drive map's offset and the total, on a copy of config that keeps
    // its 1058 bytes. 1050 + 17 runs past those bytes, a total of 1030 ends before the map at 1024
    // does, offset 0 is never taken, and 0xFFFF lies far past the bytes.
    for (const auto& row : hostile) {
        route.bmic[0x50] = replyOf(withWord(withWord(config, 250, row.offset), 256, row.total));
        node = structure(run(), "LOGICAL_DRIVE_CONFIG");
        EXPECT_FALSE(memberNamed(node, "bExtendedDriveAssignmentMap")) << row.offset;
        // A total of zero sets no bound, so the spare map at 1041 stays. Only the row with a total
        // of 1030 also cuts the spare map off.
        EXPECT_EQ(row.total == 0, bool(memberNamed(node, "bExtendedSpareAssignmentMap"))) << row.offset;
    }
}

TEST_F(LogicalDriveDump, StatusCodesSparesAndFlags)
{
    // Unit status 5 is at byte 0, and device 7 is written at 425, 987 and in the word at 1002 for
    // the three rebuilding members. 0x3F at 498 sets six spare-status bits. 0x80 at 1028 + 15 is
    // bit 15 * 8 + 7 = 127 of the big redundant-path failure map.
    route.bmic[0x12] = replyOf(bytesAt(1536, {{0, {5}}, {425, {7}}, {498, {0x3F}}, {535, {0xFE, 0x01, 0x81, 0x1F}},
                                              {987, {7}}, {1002, {7, 0}}, {1026, {0x21, 0x07}}, {1028 + 15, {0x80}}}));
    const NodePtr status = structure(run(), "LOGICAL_DRIVE_STATUS");
    const NodePtr unit = memberNamed(status, "bUnitStatus");
    // The unit status keeps its raw code as the meaning and, for code 5, gets a warning.
    EXPECT_EQ("(ATTR_NAME_STATUS, u8:5)", key(unit, Tree::ATTR_NAME_META_VALUE));
    EXPECT_EQ("c\"ATTR_VALUE_STATUS_WARNING\"", key(unit, Tree::ATTR_NAME_STATUS));
    for (const char* rebuilding : {"bDriveRebuilding", "bBigDriveRebuilding", "wExtendedDriveRebuilding"})
        EXPECT_EQ("{ATTR_NAME_DEVICE_NUMBER=u16:7}", key(memberNamed(status, rebuilding), Tree::ATTR_NAME_ASSOCIATION))
            << rebuilding;
    const std::vector<std::string> spares = entries(memberNamed(status, "bSpareStatus"));
    ASSERT_EQ(6u, spares.size());
    EXPECT_EQ(bit(1, "ATTR_NAME_SPARE_STATUS", "ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_REBUILDING", WARN), spares[1]);
    EXPECT_EQ(bit(3, "ATTR_NAME_SPARE_STATUS", "ATTR_VALUE_SPARE_STATUS_ACTIVATED_SPARE_FAILED", CRIT), spares[3]);
    EXPECT_EQ(bit(4, "ATTR_NAME_SPARE_STATUS", "ATTR_VALUE_SPARE_STATUS_ONE_OR_MORE_SPARES_ACTIVATED", INFO), spares[4]);
    // Only bit 0 gets a record, and it reads as not ready.
    EXPECT_EQ(std::vector<std::string>({bit(0, "ATTR_NAME_MEDIA_EXCHANGE_READY", "ATTR_VALUE_MEDIA_EXCHANGE_READY_FALSE")}),
              entries(memberNamed(status, "bMediaExchanged")));
    EXPECT_EQ(std::vector<std::string>(
                  {bit(0, "ATTR_NAME_FAILED_FROM_CACHE_DATA_LOSS", "ATTR_VALUE_FAILED_FROM_CACHE_DATA_LOSS_TRUE", CRIT)}),
              entries(memberNamed(status, "bCacheFailure")));
    EXPECT_EQ("(ATTR_NAME_EXPAND_FAILURE_REASON, \"ATTR_VALUE_EXPAND_FAILURE_REASON_CACHE_BOARD_MISSING\")",
              key(memberNamed(status, "bExpandFailure"), Tree::ATTR_NAME_META_VALUE));
    EXPECT_EQ("c\"ATTR_VALUE_STATUS_CRITICAL\"", key(memberNamed(status, "bExpandFailure"), Tree::ATTR_NAME_STATUS));
    // Severities differ bit by bit; bit 2 carries a warning.
    const std::vector<std::string> flags = entries(memberNamed(status, "bUnitFlags"));
    ASSERT_EQ(5u, flags.size());
    EXPECT_EQ(bit(2, "ATTR_NAME_UNIT_FLAGS", "ATTR_VALUE_UNIT_FLAGS_FAILED_DURING_PREVIOUS_POWER_CYCLE", WARN), flags[2]);
    EXPECT_EQ(std::vector<std::string>({bit(0, "ATTR_NAME_ENCRYPTION_FLAGS", "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED"),
                                        bit(5, "ATTR_NAME_ENCRYPTION_FLAGS", "ATTR_VALUE_ENCRYPTION_FLAGS_ENCODE_RUNNING")}),
              entries(memberNamed(status, "bEncryptionFlags")));
    EXPECT_EQ(std::vector<std::string>(
                  {bit(0, "ATTR_NAME_REDUNDANT_CABLING_FLAGS", "ATTR_VALUE_REDUNDANT_CABLING_FLAGS_FULLY_PATH_REDUNDANT"),
                   bit(1, "ATTR_NAME_REDUNDANT_CABLING_FLAGS", "ATTR_VALUE_REDUNDANT_CABLING_FLAGS_DEGRADED_PATH_REDUNDANCY", WARN),
                   bit(2, "ATTR_NAME_REDUNDANT_CABLING_FLAGS",
                       "ATTR_VALUE_REDUNDANT_CABLING_FLAGS_PATH_REDUNDANCY_CHECK_DISABLED", WARN)}),
              entries(memberNamed(status, "bRedundantCablingFlags")));
    EXPECT_EQ(std::vector<std::string>({drive(127)}), entries(memberNamed(status, "pbBigRedundantPathFailureMap")));
}

TEST_F(LogicalDriveDump, RebuildingDriveAndUnitStatusSeverities)
{
    // Each row gives the unit status code, the extended rebuilding word, the expected severity,
    // and which of the three rebuilding members carries an association.
    const struct {
        std::uint8_t unit;
        unsigned extended;
        const char* severity;
        bool narrow, big, wide;
    } rows[] = {{5, 300, "c\"ATTR_VALUE_STATUS_WARNING\"", true, false, true},
                {5, 0xFFFF, "c\"ATTR_VALUE_STATUS_WARNING\"", true, false, false},
                {3, 7, "c\"ATTR_VALUE_STATUS_WARNING\"", false, false, false},
                {0, 7, "<absent>", false, false, false},
                {13, 7, "c\"ATTR_VALUE_STATUS_CRITICAL\"", false, false, false},
                {15, 7, "c\"ATTR_VALUE_STATUS_INFORMATIONAL\"", false, false, false},
                {18, 7, "<absent>", false, false, false}};
    for (const auto& row : rows) {
        // Only byte 0 and the word at 1002 change from row to row. Every other byte is zero, so
        // the narrow and big rebuilding bytes both name drive 0.
        route.bmic[0x12] = replyOf(withWord(bytesAt(1536, {{0, {row.unit}}}), 1002, row.extended));
        const NodePtr status = structure(run(), "LOGICAL_DRIVE_STATUS");
        EXPECT_EQ(row.severity, key(memberNamed(status, "bUnitStatus"), Tree::ATTR_NAME_STATUS)) << unsigned(row.unit);
        // With unit status 5, the narrow member is associated even with drive 0, and the word
        // member unless it reads 0xFFFF, while the big member at 0 is not. Every other code gives
        // none of the three, and codes 0 and 18 give no severity.
        EXPECT_EQ(row.narrow, key(memberNamed(status, "bDriveRebuilding"), Tree::ATTR_NAME_ASSOCIATION) != "<absent>");
        EXPECT_EQ(row.big, key(memberNamed(status, "bBigDriveRebuilding"), Tree::ATTR_NAME_ASSOCIATION) != "<absent>");
        EXPECT_EQ(row.wide, key(memberNamed(status, "wExtendedDriveRebuilding"), Tree::ATTR_NAME_ASSOCIATION) != "<absent>");
    }
}

TEST_F(LogicalDriveDump, StatusDriveMapsAndTheMemberDrivesRemapCounts)
{
    // Member drives come from the configuration's big drive map: 0x01 at 98 and 0x04 at 99.
    route.bmic[0x50] = replyOf(bytesAt(1024, {{98, {0x01, 0x04}}})); // members 0 and 10
    Bytes status = bytesAt(1536, {{494, {0x01, 0x00, 0x00, 0x80}}, {499, {5}}, {499 + 31, {9}}, {539, {0x01}},
                                  {539 + 15, {0x80}}, {827, {0x08}}, {971, {0x02}}});
    // Remap counts are words from 555, one per drive: 3 for drive 10 and 4 for drive 20.
    status = withWord(withWord(status, 555 + 2 * 10, 3), 555 + 2 * 20, 4); // drive 20 is no member
    route.bmic[0x12] = replyOf(status);
    const NodePtr node = structure(run(), "LOGICAL_DRIVE_STATUS");
    // The spare-to-replace list holds a device per index: 5 at index 0 and 9 at index 31, from
    // bytes 499 and 530.
    EXPECT_EQ(std::vector<std::string>({indexed(0, 5), indexed(31, 9)}), entries(memberNamed(node, "bSpareToReplaceMap")));
    EXPECT_EQ(std::vector<std::string>({drive(0), drive(127)}), entries(memberNamed(node, "pbBigDriveFailureMap")));
    // Only member drives get remap entries: drive 0 with a count of zero and no status, and drive
    // 10 with 3 and a warning. Drive 20's count is dropped.
    EXPECT_EQ(std::vector<std::string>({indexed(0, 0), indexed(10, 10, WARN)}), entries(memberNamed(node, "pwBigRemapCount")));
    EXPECT_EQ(std::vector<std::string>({drive(3)}), entries(memberNamed(node, "pbBigActiveSpareMap")));
    // Only active spares get entries. Spare 3, set by 0x08 at 827, replaces drive 0 because its
    // list byte is zero.
    EXPECT_EQ(std::vector<std::string>({indexed(3, 0)}), entries(memberNamed(node, "pbBigSpareToReplaceMap")));
    EXPECT_EQ(std::vector<std::string>({drive(1)}), entries(memberNamed(node, "pbBigReplacedMarkedOKMap")));

    // With the configuration failed there are no members, so the remap list yields nothing even
    // though the status reply is unchanged.
    route.bmic[0x50] = failure(5); // no member drives: no remap entries
    EXPECT_TRUE(entriesOf("LOGICAL_DRIVE_STATUS", "pwBigRemapCount").empty());
}

TEST_F(WideLogicalDriveDump, ExtendedStatusMapsAndLists)
{
    // 0x04 at 99 makes drive 10 the only member.
    route.bmic[0x50] = replyOf(bytesAt(1024, {{98, {0x00, 0x04}}})); // member 10
    // Five 17-byte maps from 1536, then the spare-to-replace and remap lists of 129 words.
    Bytes status(1536 + 5 * 17 + 2 * 258, 0);
    // Each map takes 17 bytes for 129 drives and each list takes 258 bytes for 129 words, so the
    // remap list starts at 1621 + 258 = 1879.
    const unsigned failureMap = 1536, replacement = 1553, active = 1570, markedOk = 1587, paths = 1604;
    const unsigned spares = 1621, remaps = 1879;
    // The words at 1004 to 1014 and at 1024 point at the maps and lists in the order of offsets[].
    // The path map's word comes last, although its bytes sit before the lists.
    const std::size_t words[] = {1004, 1006, 1008, 1010, 1012, 1014, 1024};
    const unsigned offsets[] = {failureMap, replacement, active, markedOk, spares, remaps, paths};
    for (unsigned i = 0; i < 7; ++i)
        status = withWord(status, words[i], offsets[i]);
    // 1536 + 5 * 17 + 2 * 258 = 2137 bytes.
    status = withWord(status, 1020, static_cast<unsigned>(status.size())); // the total length
    status[failureMap + 16] = 0x02; // drive 129
    // 0x20 is bit 5.
    status[active] = 0x20;          // spare 5 replaces drive 300
    status = withWord(status, spares + 2 * 5, 300);
    status = withWord(status, spares + 2 * 6, 301); // no active spare 6: no entry
    status = withWord(withWord(status, remaps + 2 * 10, 3), remaps + 2 * 128, 9);
    route.bmic[0x12] = replyOf(status);
    const NodePtr node = structure(run(), "LOGICAL_DRIVE_STATUS");
    const NodePtr failures = memberNamed(node, "bExtendedDriveFailureMap");
    ASSERT_TRUE(failures);
    EXPECT_EQ("u32:17", key(failures, Tree::ATTR_NAME_SIZE));
    EXPECT_EQ("u16:1536", key(failures, "ATTR_NAME_OFFSET"));
    EXPECT_EQ(std::vector<std::string>({drive(129)}), entries(failures));
    EXPECT_EQ(std::vector<std::string>({indexed(5, 300)}), entries(memberNamed(node, "wExtendedSpareToReplaceMap")));
    const NodePtr remapList = memberNamed(node, "wExtendedRemapCount");
    EXPECT_EQ("c\"WORD []\"", key(remapList, "ATTR_NAME_TYPE"));
    EXPECT_EQ("u32:129", key(remapList, Tree::ATTR_NAME_SIZE));
    EXPECT_EQ(std::vector<std::string>({indexed(10, 10, WARN)}), entries(remapList)); // drive 128 is no member
    EXPECT_TRUE(memberNamed(node, "bExtendedRedundantPathFailureMap"));
    const std::vector<NodePtr> members = children(node);
    // The path map lies at 1604, ahead of both lists, yet comes last in the structure, so member
    // order does not follow the offsets.
    EXPECT_EQ("c\"bExtendedRedundantPathFailureMap\"", name(members.back()));

    // An offset past the reply leaves that member out and keeps the others.
    route.bmic[0x12] = replyOf(withWord(status, 1004, 0xFFF0));
    const NodePtr cut = structure(run(), "LOGICAL_DRIVE_STATUS");
    EXPECT_FALSE(memberNamed(cut, "bExtendedDriveFailureMap"));
    EXPECT_TRUE(memberNamed(cut, "bExtendedReplacementDriveMap"));
}

TEST_F(LogicalDriveDump, MirrorPairsNamePartnersOrParityGroupsOfMemberDrives)
{
    supportMirrorPairs(true);
    // 0x13 sets bits 0, 1 and 4.
    route.bmic[0x50] = replyOf(bytesAt(1024, {{98, {0x13}}})); // members 0, 1 and 4
    // Pair words start at offset 0, one per drive: drive 0's partner is 1, drive 1's is 0, and
    // drive 4's is 2 (the word at 8). Each member's entry is indexed by its own number and names
    // its partner as the meaning.
    route.bmic[0x5D] = replyOf(withWord(withWord(withWord(Bytes(1024, 0), 0, 1), 2, 0), 8, 2));
    EXPECT_EQ(std::vector<std::string>(
                  {"ATTR_NAME_INDEX " + association(0) + "ATTR_NAME_META_VALUE=(ATTR_NAME_ASSOCIATION, "
                   "{ATTR_NAME_DEVICE_NUMBER=u16:1}), ATTR_NAME_VALUE=u16:0",
                   "ATTR_NAME_INDEX " + association(1) + "ATTR_NAME_META_VALUE=(ATTR_NAME_ASSOCIATION, "
                   "{ATTR_NAME_DEVICE_NUMBER=u16:0}), ATTR_NAME_VALUE=u16:1",
                   "ATTR_NAME_INDEX " + association(4) + "ATTR_NAME_META_VALUE=(ATTR_NAME_ASSOCIATION, "
                   "{ATTR_NAME_DEVICE_NUMBER=u16:2}), ATTR_NAME_VALUE=u16:4"}),
              entriesOf("MIRROR_DRIVE_PAIR_INFO", "pwPairedDrive"));
    // Under RAID 50, the same words read as parity group numbers, written as text.
    setLevel(LD::ATTR_VALUE_RAID_50);
    const std::vector<std::string> groups = entriesOf("MIRROR_DRIVE_PAIR_INFO", "pwPairedDrive");
    ASSERT_EQ(3u, groups.size());
    EXPECT_EQ("ATTR_NAME_INDEX " + association(4) + "ATTR_NAME_META_VALUE=(ATTR_NAME_PARITY_GROUP, \"2\"), ATTR_NAME_VALUE=u16:4",
              groups[2]);

    // Above 512 drives per unit the list shows again as words; with 128 devices, the fixed list.
    route.bmic[0x5D] = replyOf(withWord(withWord(Bytes(1024, 0), 514, 600), 512, 77));
    // The level is still RAID 50 from above. The word at 514 (600, above 512) makes the extended
    // list appear at the offset held in the word at 512. With 128 devices it is 256 words long,
    // with entries for the three members.
    const NodePtr node = structure(run(), "MIRROR_DRIVE_PAIR_INFO");
    const NodePtr extended = memberNamed(node, "wExtendedPairedDrive");
    ASSERT_TRUE(extended);
    EXPECT_EQ("u32:256", key(extended, Tree::ATTR_NAME_SIZE));
    EXPECT_EQ("u16:77", key(extended, "ATTR_NAME_OFFSET"));
    EXPECT_EQ(3u, entries(extended).size());
    // 512 is not above 512, so no extended list appears.
    route.bmic[0x5D] = replyOf(withWord(Bytes(1024, 0), 514, 512));
    EXPECT_FALSE(memberNamed(structure(run(), "MIRROR_DRIVE_PAIR_INFO"), "wExtendedPairedDrive"));
}

TEST_F(WideLogicalDriveDump, ExtendedPairedDrivesLieAtTheirOffset)
{
    supportMirrorPairs(true);
    route.bmic[0x50] = replyOf(bytesAt(1024, {{98, {0x01}}}));
    // The word at 512 holds offset 1024 and the word at 516 holds total 1282. The 129-word list
    // fills bytes 1024 to 1281, and its first word, 130, is member 0's partner.
    Bytes pairs = withWord(withWord(Bytes(1024 + 258, 0), 514, 600), 512, 1024);
    pairs = withWord(pairs, 516, 1024 + 258); // the total length
    pairs = withWord(pairs, 1024, 130);
    route.bmic[0x5D] = replyOf(pairs);
    const NodePtr extended = memberNamed(structure(run(), "MIRROR_DRIVE_PAIR_INFO"), "wExtendedPairedDrive");
    ASSERT_TRUE(extended);
    EXPECT_EQ("u32:129", key(extended, Tree::ATTR_NAME_SIZE));
    EXPECT_EQ(std::vector<std::string>({"ATTR_NAME_INDEX " + association(0) +
                                        "ATTR_NAME_META_VALUE=(ATTR_NAME_ASSOCIATION, {ATTR_NAME_DEVICE_NUMBER=u16:130}), "
                                        "ATTR_NAME_VALUE=u16:0"}),
              entries(extended));
    // 1100 + 258 = 1358, which lies past the 1282 bytes held.
    route.bmic[0x5D] = replyOf(withWord(pairs, 512, 1100)); // past the reply: left out
    EXPECT_FALSE(memberNamed(structure(run(), "MIRROR_DRIVE_PAIR_INFO"), "wExtendedPairedDrive"));
}
