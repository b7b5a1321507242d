/*
 * Each test builds a reply from a patch of offsets and bytes, dumps it as an IDENTIFY_CONTROLLER
 * structure and annotates it with a maximum device count. It then picks members by name and
 * compares their child records with expected text. The helpers records, driveRecord and drives
 * build that text in the exact form the records print, so each expectation also fixes the order of
 * the rows. The device count decides whether size-dependent content appears: 128 is the default
 * and the largest count without extended maps or encryption rows, while 129 and 256 exceed it.
 */
#include "DumpTestSupport.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "operations/diagnostics/engine/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/visits/ControllerAnnotations.h"

#include <gtest/gtest.h>

// The meanings of the identification reply's members, row by row, from hand-written replies:
// each table's names as the report binds them, severities and order, the conditions that gate
// rows, and the drive maps with the extended maps of controllers of more than 128 devices.

using namespace DumpTest;

namespace {

// Reply offset mapped to the bytes written there; bytes no entry names stay zero, which the
// all-zero cases rely on.
typedef std::map<std::size_t, Bytes> Patch;

// Severity values as the records carry them; records wraps each in c"..." and omits the status
// attribute when a row's severity is null.
const char* const INFO = "ATTR_VALUE_STATUS_INFORMATIONAL";
const char* const WARN = "ATTR_VALUE_STATUS_WARNING";
const char* const CRIT = "ATTR_VALUE_STATUS_CRITICAL";

// The reply dumped into a structure node, then annotated.
NodePtr annotated(const Patch& patch, std::uint16_t maxPhysical = 128, std::size_t size = 512)
{
    prepareRegistry();
    // The reply is exactly size bytes, so a map placed past it falls outside the dump; the
    // 1024-byte cases use this to hold maps beyond offset 512.
    const Bytes bytes = bytesAt(size, patch);
    const NodePtr structure = DiagnosticTree::newNode("ATTR_NAME_STRUCTURE", Core::AttributeMap());
    // Dumping first creates the member nodes; annotation then adds records beneath them, which is
    // why each test can find members by their reply names.
    Operations::ReadDeviceDiagnosticInfo::dumpStructure("IDENTIFY_CONTROLLER", bytes.data(),
                                                        static_cast<std::uint32_t>(bytes.size()), structure);
    // The annotation sees the same bytes bounded by their length, plus the device count; counts
    // above 128 turn on the extended maps and the encryption rows, as the tests below show.
    ControllerAnnotations::annotateIdentification(structure, ReplyBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size())),
                                                  maxPhysical);
    return structure;
}

// One expected bit record: its position, its value name, and its severity or null for a record
// without a status.
struct Expected {
    unsigned bit;
    const char* value;
    const char* severity;
};

// Expected lines in the order given, which is the order the annotation must emit; {2, X, CRIT}
// under name N becomes ATTR_NAME_BIT_POSITION ATTR_NAME_META_VALUE=(N, "X"),
// ATTR_NAME_STATUS=c"ATTR_VALUE_STATUS_CRITICAL", ATTR_NAME_VALUE=u8:2.
std::vector<std::string> records(const char* name, std::initializer_list<Expected> rows)
{
    std::vector<std::string> lines;
    for (const Expected& row : rows)
        lines.push_back(std::string("ATTR_NAME_BIT_POSITION ATTR_NAME_META_VALUE=(") + name + ", \"" + row.value + "\"), " +
                        (row.severity ? std::string("ATTR_NAME_STATUS=c\"") + row.severity + "\", " : "") +
                        "ATTR_NAME_VALUE=u8:" + std::to_string(row.bit));
    return lines;
}

// A drive record carries the drive number twice as a u16, in its association and as its value:
// drive 127 gives ATTR_NAME_DEVICE_NUMBER=u16:127 and ATTR_NAME_VALUE=u16:127.
std::string driveRecord(unsigned drive)
{
    const std::string number = "u16:" + std::to_string(drive);
    return "ATTR_NAME_BIT_POSITION ATTR_NAME_ASSOCIATION={ATTR_NAME_DEVICE_NUMBER=" + number + "}, ATTR_NAME_VALUE=" + number;
}

std::vector<std::string> drives(std::initializer_list<unsigned> numbers)
{
    std::vector<std::string> lines;
    for (unsigned number : numbers)
        lines.push_back(driveRecord(number));
    return lines;
}

// All bits set for one-byte, two-byte and four-byte members.
const Bytes ALL8 = {0xFF};
const Bytes ALL16 = {0xFF, 0xFF};
const Bytes ALL32 = {0xFF, 0xFF, 0xFF, 0xFF};
// dwYetMoreControllerFlags with only the bit that announces the fixed length (bit 20).
const Bytes FIXED_LENGTH_ANNOUNCED = {0x00, 0x00, 0x10, 0x00};

// Little-endian, low byte first: le32(512) gives 00 02 00 00, so a length of 512 written at 240
// reads back as 512.
Bytes le32(std::uint32_t value)
{
    return {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
}

// Two-byte offsets of the extended maps, low byte first: le16(400) gives 0x90 0x01.
Bytes le16(std::uint16_t value)
{
    return {std::uint8_t(value), std::uint8_t(value >> 8)};
}

} // namespace

// Every table is checked against one structure with all bits set, so each expected list fixes both
// which bits are named and their order. Bits missing from a table, such as 24 of the yet-more word
// or 0 to 15 of the even-more word, must give no record.
TEST(ControllerAnnotations, EveryFlagTableNamesItsBitsInOrderWithTheirSeverities)
{
    const char* const SWAP = "ATTR_NAME_SWAPPED_CABLE_FLAG";
    const char* const FLAG = "ATTR_NAME_CONTROLLER_FLAG";
    const struct {
        const char* member;
        std::vector<std::string> expected;
    } tables[] = {
        {"bSwappedCableFlags",
         records(SWAP, {{0, "ATTR_VALUE_SWAPPED_CABLE_FLAG_CABLES_INTERCHANGED", INFO},
                        {1, "ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_DETECTED", INFO},
                        {2, "ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT", CRIT},
                        {3, "ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT_WHILE_EXPANDING", CRIT},
                        {4, "ATTR_VALUE_SWAPPED_CABLE_FLAG_LOGICAL_DRIVE_ADDED_FROM_DRIVE_MOVEMENT", INFO},
                        {5, "ATTR_VALUE_SWAPPED_CABLE_FLAG_MAXIMUM_LOGICAL_DRIVE_COUNT_EXCEEDED_FROM_DRIVE_MOVEMENT", CRIT},
                        {6, "ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_TO_CONTROLLER_WITH_FEWER_DRIVES_SUPPORTED", WARN},
                        {7, "ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_OF_DRIVE_WITH_UNSUPPORTED_CONFIGURATION_INFORMATION_FORMAT",
                         WARN}})},
        {"bMoreSwappedCableFlags",
         records(SWAP, {{0, "ATTR_VALUE_SWAPPED_CABLE_FLAG_SPARE_DRIVE_SETTINGS_CLEARED", WARN},
                        {1, "ATTR_VALUE_SWAPPED_CABLE_FLAG_ACL_DATA_LUN_CONFLICT", WARN},
                        {2, "ATTR_VALUE_SWAPPED_CABLE_FLAG_INSUFFICIENT_ACL_RESOURCES", WARN},
                        {3, "ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_QDG_DRIVE_DETECTED", WARN},
                        {4, "ATTR_VALUE_SWAPPED_CABLE_FLAG_PHYSICAL_DRIVE_WITH_UNSUPPORTED_QDG_DRIVE_DETECTED", WARN},
                        {5, "ATTR_VALUE_SWAPPED_CABLE_FLAG_DEVICE_TABLE_OVERFLOWED", CRIT},
                        {6, "ATTR_VALUE_SWAPPED_CABLE_FLAG_REDUNDANT_CABLING_ON_AN_UNSUPPORTED_CONTROLLER", CRIT},
                        {7, "ATTR_VALUE_SWAPPED_CABLE_FLAG_REDUNDANT_PATH_OVERFLOW_FROM_EXCESS_CABLING", CRIT}})},
        {"wYetMoreSwappedCableFlags",
         records(SWAP, {{0, "ATTR_VALUE_SWAPPED_CABLE_FLAG_NOT_RECOMMENDED_CABLING_MIXED_IO_MODULES_CABLED", INFO},
                        {1, "ATTR_VALUE_SWAPPED_CABLE_FLAG_NOT_RECOMMENDED_CABLING_DIRECT_LOOPBACK", INFO}})},
        {"bControllerFlags",
         records(FLAG, {{0, "ATTR_VALUE_CONTROLLER_FLAG_BOOT_BLOCK_INSTALLED", WARN},
                        {1, "ATTR_VALUE_CONTROLLER_FLAG_DIAGNOSTIC_MODE", WARN},
                        {2, "ATTR_VALUE_CONTROLLER_FLAG_EXPAND_32MB_FIX", nullptr},
                        {3, "ATTR_VALUE_CONTROLLER_FLAG_MORE_THAN_7_SUPPORTED", nullptr},
                        {4, "ATTR_VALUE_CONTROLLER_FLAG_DAISY_CHAIN_SUPPORTED", nullptr},
                        {5, "ATTR_VALUE_CONTROLLER_FLAG_SNAPSHOTS_SUPPORTED", nullptr},
                        {6, "ATTR_VALUE_CONTROLLER_FLAG_MDC_SUPPORTED", nullptr},
                        {7, "ATTR_VALUE_CONTROLLER_FLAG_BIG_MAPS_SUPPORTED", nullptr}})},
        {"bMoreControllerFlags",
         records(FLAG, {{0, "ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_ATTACHED", nullptr},
                        {1, "ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH", WARN},
                        {2, "ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH_2", WARN},
                        {3, "ATTR_VALUE_CONTROLLER_FLAG_DEFERRED_DRIVE_FW_UPDATES_SUPPORTED", nullptr},
                        {4, "ATTR_VALUE_CONTROLLER_FLAG_SPLIT_MIRRORS_SUPPORTED", nullptr},
                        {5, "ATTR_VALUE_CONTROLLER_FLAG_SAS_SUPPORTED", nullptr},
                        {6, "ATTR_VALUE_CONTROLLER_FLAG_EXTENDED_PHYSICAL_DRIVE_MAPS_SUPPORTED", nullptr},
                        {7, "ATTR_VALUE_CONTROLLER_FLAG_GREATER_THAN_2TB_VOLUMES_SUPPORTED", nullptr}})},
        {"dwYetMoreControllerFlags",
         records(FLAG, {{0, "ATTR_VALUE_CONTROLLER_FLAG_RAID_WITH_PARITY_NOT_SUPPORTED", INFO},
                        {1, "ATTR_VALUE_CONTROLLER_FLAG_SAS_KBRT_SUPPORTED", nullptr},
                        {2, "ATTR_VALUE_CONTROLLER_FLAG_SAS_REORDER_LUNS_SUPPORTED", nullptr},
                        {3, "ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_LOCKUP_OCCURED", WARN},
                        {4, "ATTR_VALUE_CONTROLLER_FLAG_MULTIPLE_PARITY_GROUPS_SUPPORTED", nullptr},
                        {5, "ATTR_VALUE_CONTROLLER_FLAG_MMR_CONTROLLER", nullptr},
                        {6, "ATTR_VALUE_CONTROLLER_FLAG_ONE_OR_MORE_DEVICES_ATTACHED_HAVE_REDUNDANT_CABLING", nullptr},
                        {7, "ATTR_VALUE_CONTROLLER_FLAG_ALL_DEVICES_ATTACHED_HAVE_REDUNDANT_CABLING", nullptr},
                        {8, "ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_PORT_CABLING_IS_FULLY_REDUNDANT", nullptr},
                        {9, "ATTR_VALUE_CONTROLLER_FLAG_NCQ_SUPPORTED", nullptr},
                        {10, "ATTR_VALUE_CONTROLLER_FLAG_ALTERNATE_NDX_CACHE_ALGORITHM_SUPPORTED", nullptr},
                        {11, "ATTR_VALUE_CONTROLLER_FLAG_ALTERNATE_NDX_SURFACE_DELAY_ALGORITHM_SUPPORTED", nullptr},
                        {12, "ATTR_VALUE_CONTROLLER_FLAG_ALTERNATE_NDX_PREFERRED_PATH_ALGORITHM_SUPPORTED", nullptr},
                        {13, "ATTR_VALUE_CONTROLLER_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED", nullptr},
                        {14, "ATTR_VALUE_CONTROLLER_FLAG_DRIVE_WRITE_CACHE_ENABLE_SUPPORTED", nullptr},
                        {15, "ATTR_VALUE_CONTROLLER_FLAG_SAT_PASS_THROUGH_READ_SUPPORTED", nullptr},
                        {16, "ATTR_VALUE_CONTROLLER_FLAG_SAT_PASS_THROUGH_WRITE_SUPPORTED", nullptr},
                        {17, "ATTR_VALUE_CONTROLLER_FLAG_MULTI_DOMAIN_SUPPORTED", nullptr},
                        {18, "ATTR_VALUE_CONTROLLER_FLAG_SAS_ZONING_SUPPORTED", nullptr},
                        {19, "ATTR_VALUE_CONTROLLER_FLAG_USING_DYNAMIC_DEVICE_NUMBERING_SCHEME", nullptr},
                        {20, "ATTR_VALUE_CONTROLLER_FLAG_FIXED_FIELDS_LENGTH_SUPPORTED", nullptr},
                        {21, "ATTR_VALUE_CONTROLLER_FLAG_SET_PHY_LOSS_INFORMATION_SUPPORTED", nullptr},
                        {22, "ATTR_VALUE_CONTROLLER_FLAG_SENSE_EXPANSION_ABILITY_SUPPORTED", nullptr},
                        {23, "ATTR_VALUE_CONTROLLER_FLAG_EJECT_ACCEPT_SUPPORTED", nullptr},
                        {25, "ATTR_VALUE_CONTROLLER_FLAG_HBA_MODE_SUPPORTED", nullptr},
                        {26, "ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_IS_SOFTWARE_RAID", nullptr},
                        {27, "ATTR_VALUE_CONTROLLER_FLAG_CACHE_CONFIG_FLAGS_SUPPORTED", nullptr},
                        {28, "ATTR_VALUE_CONTROLLER_FLAG_BOOT_VOLUME_SUPPORTED", nullptr},
                        {29, "ATTR_VALUE_CONTROLLER_FLAG_PERIODIC_SAMPLING_SUPPORTED", nullptr},
                        {30, "ATTR_VALUE_CONTROLLER_FLAG_STEP_INTERNAL_OPTION_ROM_SUPPORTED", nullptr},
                        {31, "ATTR_VALUE_CONTROLLER_FLAG_FLASH_BACKED_WRITE_CACHE_SUPPORTED", nullptr}})},
        {"dwEvenMoreControllerFlags",
         records(FLAG, {{16, "ATTR_VALUE_CONTROLLER_FLAG_RAPID_PARITY_INITIALIZATION_SUPPORTED", nullptr},
                        {17, "ATTR_VALUE_CONTROLLER_FLAG_IO_BYPASS_FUNCTION_SUPPORTED", nullptr},
                        {18, "ATTR_VALUE_CONTROLLER_FLAG_ROAMING_SPARES_SUPPORTED", nullptr},
                        {22, "ATTR_VALUE_CONTROLLER_FLAG_RSYNC_ROLLBACK_SUPPORTED", nullptr},
                        {23, "ATTR_VALUE_CONTROLLER_FLAG_ENHANCED_RAPID_PARITY_INITIALIZATION_SUPPORTED", nullptr},
                        {26, "ATTR_VALUE_CONTROLLER_FLAG_READ_CACHE_ALLOCATED_BUT_NOT_MAPPED", nullptr},
                        {27, "ATTR_VALUE_CONTROLLER_FLAG_HAS_DEGRADED_CACHE_AT_FAILSAFE_SPEED", nullptr},
                        {28, "ATTR_VALUE_CONTROLLER_FLAG_IN_ZMR_DUE_TO_BAD_CACHE", nullptr},
                        {29, "ATTR_VALUE_CONTROLLER_FLAG_RAPID_REBUILD_SUPPORTED", nullptr},
                        {30, "ATTR_VALUE_CONTROLLER_FLAG_FLS_EVEVATOR_SUPPORTED", nullptr}})},
        {"dwExtraControllerFlags",
         records("ATTR_NAME_EXTRA_CONTROLLER_FLAGS",
                 {{0, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_SOME_LDRIVES_PLAINTEXT_SOME_ENCRYPTED", nullptr},
                  {1, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_ALL_LDRIVES_ENCRYPTED", nullptr},
                  {2, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_OPO_SUPPORTED", nullptr},
                  {3, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_CLEAR_CONFIG_SUPPORTED", nullptr},
                  {4, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_DISABLE_RIGHT_PHYS_SUPPORTED", nullptr},
                  {11, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_SKORVA_SUPPORTED", nullptr},
                  {12, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_MIXED_MODE_SUPPORTED", nullptr}})},
        {"bExpandDisableCode",
         records("ATTR_NAME_EXPAND_DISABLE_CODE",
                 {{0, "ATTR_VALUE_EXPAND_DISABLE_CODE_EXPAND_NOT_NEEDED", nullptr},
                  {1, "ATTR_VALUE_EXPAND_DISABLE_CODE_MISSING_CACHE_BOARD", nullptr},
                  {2, "ATTR_VALUE_EXPAND_DISABLE_CODE_WCXC_FATAL_CACHE_BITS", nullptr},
                  {3, "ATTR_VALUE_EXPAND_DISABLE_CODE_CACHE_PERMANENTLY_DISABLED", nullptr},
                  {4, "ATTR_VALUE_EXPAND_DISABLE_CODE_RAM_ALLOCATION_FAILED", nullptr},
                  {5, "ATTR_VALUE_EXPAND_DISABLE_CODE_BATTERIES_DISCHARGED", nullptr},
                  {6, "ATTR_VALUE_EXPAND_DISABLE_CODE_BATTERIES_REMOVED", nullptr},
                  {7, "ATTR_VALUE_EXPAND_DISABLE_CODE_REBUILD_RUNNING", nullptr}})},
        {"bSupportedRedundantControllerModes",
         records("ATTR_NAME_REDUNDANCY_MODES_SUPPORTED",
                 {{0, "ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ACTIVE_STANDBY", nullptr},
                  {1, "ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_PRIMARY_SECONDARY", nullptr},
                  {2, "ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE", nullptr},
                  {3, "ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ASYMMETRICAL_ACTIVE_ACTIVE", nullptr},
                  {4, "ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_SYMMETRICAL_ACTIVE_ACTIVE", nullptr}})},
        {"bCurrentControllerMode",
         records("ATTR_NAME_REDUNDANCY_MODE", {{0, "ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY", nullptr},
                                               {1, "ATTR_VALUE_REDUNDANCY_MODE_PRIMARY_SECONDARY", nullptr},
                                               {3, "ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE", nullptr}})},
        {"bRedundantControllerStatus",
         records("ATTR_NAME_CONTROLLER_STATUS",
                 {{0, "ATTR_VALUE_CONTROLLER_STATUS_LOCATION_INTERNAL", nullptr},
                  {1, "ATTR_VALUE_CONTROLLER_STATUS_REDUNDANT_CONTROLLER_DETECTED", nullptr},
                  {2, "ATTR_VALUE_CONTROLLER_STATUS_PREFERRED", nullptr},
                  {3, "ATTR_VALUE_CONTROLLER_STATUS_REALLY_ASYMMETRICAL_ACTIVE_ACTIVE", nullptr}})},
        // Bit 3 first, then bit 0, then bit 2.
        {"bLicenseKeyStatus",
         records("ATTR_NAME_LICENSE_KEY_STATUS",
                 {{3, "ATTR_VALUE_LICENSE_KEY_STATUS_LICENSE_KEYS_SUPPORTED_TRUE", nullptr},
                  {0, "ATTR_VALUE_LICENSE_KEY_STATUS_MAXIMUM_NUMBER_OF_KEYS_REACHED", nullptr},
                  {2, "ATTR_VALUE_LICENSE_KEY_STATUS_ONE_OR_MORE_KEYS_STORED", nullptr}})},
        {"dwEncryptionStatus",
         records("ATTR_NAME_CONTROLLER_ENCRYPTION_STATUS",
                 {{0, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_ENCRYPTION_ENABLED", nullptr},
                  {2, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_LOCAL_KEY_MODE", nullptr},
                  {3, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_HAS_FAILED_ASIC", nullptr},
                  {4, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_FAILED_CSP_NVRAM", nullptr},
                  {5, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_FAILED_RTC_SRAM", nullptr},
                  {8, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_MASTER_KEY_RESET_IN_PROGRESS", nullptr},
                  {10, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_LOCAL_KEY_CACHE_ENABLED", nullptr},
                  {11, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CRYPTO_PASSWORD_SET", nullptr},
                  {12, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_USER_PASSWORD_SET", nullptr},
                  {14, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_FW_LOCKED", nullptr},
                  {16, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_RECOVERY_PARAMS_SET", nullptr},
                  {17, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_LOCAL_KEY_NAME_SET", nullptr},
                  {18, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_HAS_DRIVES_LOCKED", nullptr},
                  {19, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CAN_CREATE_PLAINTEXT", nullptr},
                  {24, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CREATION_NOT_ALLOWED", nullptr},
                  {25, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CONTROLLER_PASSWORD_ENABLED", nullptr},
                  {26, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_MASTER_KEY_MISMATCH", nullptr},
                  {27, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_REMOTE_KEY_NAME_SET", nullptr}})},
    };
    // Every bit of every flag member set, a fixed part that reaches both newer words, a redundant
    // controller and 129 devices, so that every row applies.
    Patch everything;
    // One-byte members set whole. Later tests tie 30, 43, 105, 107, 115 and 292 to the
    // swapped-cable, expand-code, supported-modes, controller-status, licence and current-mode
    // members. With everything set, the current mode is read and gets its rows.
    for (std::size_t offset : {30, 41, 43, 105, 106, 107, 114, 115, 145, 292})
        everything[offset] = ALL8;
    // Four-byte members set whole: 184 is dwYetMoreControllerFlags, whose bit 20 then announces
    // the fixed length; 268 and 286 are the even-more and extra words; 282 is the encryption
    // status.
    for (std::size_t offset : {184, 268, 282, 286})
        everything[offset] = ALL32;
    // The swapped-cable word at 234, both bytes set.
    everything[234] = ALL16;
    // A fixed length of 512 exceeds both 268 and 286, the offsets the gating test shows each newer
    // word needs passed.
    everything[240] = le32(512);
    // 129 devices, one above the bound, so the encryption rows appear as well.
    const NodePtr structure = annotated(everything, 129);
    // Each member's records are compared in full, so an extra, missing or reordered row fails.
    for (const auto& table : tables)
        EXPECT_EQ(table.expected, entries(memberNamed(structure, table.member))) << table.member;
}

TEST(ControllerAnnotations, SingleBitsLandOnTheirRowAndUntestedBitsGiveNothing)
{
    // Rows patch single bytes and expect exactly the named bits. 0x05 is bits 0 and 2. Byte 187 is
    // bit 24 of the word at 184, which has no row. 0x80 in each of 184 to 187 is bits 7, 15, 23
    // and 31. The mask 0x0F0F5D3D is bits 0, 2 to 5, 8, 10 to 12, 14, 16 to 19 and 24 to 27, the
    // eighteen encryption bits with rows, so its complement names none.
    const struct {
        const char* what;
        Patch patch;
        const char* member;
        std::vector<unsigned> bits;
    } rows[] = {
        {"swapped 0x05", {{30, {0x05}}}, "bSwappedCableFlags", {0, 2}},
        {"word: only its high byte", {{235, {0xFF}}}, "wYetMoreSwappedCableFlags", {}},
        {"bit 24 of the yet-more word", {{187, {0x01}}}, "dwYetMoreControllerFlags", {}},
        {"top bit of each byte", {{184, {0x80, 0x80, 0x80, 0x80}}}, "dwYetMoreControllerFlags", {7, 15, 23, 31}},
        {"expand code 3 is two bits", {{43, {0x03}}}, "bExpandDisableCode", {0, 1}},
        {"modes beyond bit 4", {{105, {0xE0}}}, "bSupportedRedundantControllerModes", {}},
        {"current mode bit 2 and high bits", {{106, {0x01}}, {292, {0xF4}}}, "bCurrentControllerMode", {}},
        {"encryption bits 0, 2 and 27", {{282, {0x05, 0x00, 0x00, 0x08}}}, "dwEncryptionStatus", {0, 2, 27}},
        {"encryption: only untested bits", {{282, le32(~0x0F0F5D3Du)}}, "dwEncryptionStatus", {}},
    };
    // The expand code is read as flags, so 3 yields bits 0 and 1 rather than one code-3 row; every
    // row uses 129 devices so the encryption word applies.
    for (const auto& row : rows) {
        std::vector<unsigned> bits;
        // Each record's value reads u8:N; dropping the three-character prefix leaves the bit, so
        // u8:27 gives 27.
        for (const NodePtr& record : children(memberNamed(annotated(row.patch, 129), row.member)))
            bits.push_back(static_cast<unsigned>(std::stoul(key(record, "ATTR_NAME_VALUE").substr(3))));
        EXPECT_EQ(row.bits, bits) << row.what;
    }
}

// A newer word counts only when bit 20 of the word at 184 announces the fixed length at 240 and
// that length exceeds the word's offset. An unannounced 512 gives nothing. A length of 268 leaves
// the word at 268 out, and 269 brings in its ten rows. The extra word at 286 needs 287 for its
// seven.
TEST(ControllerAnnotations, ConditionsGateTheNewerWordsEncryptionAndLicenceBits)
{
    const auto count = [](const NodePtr& structure, const char* member) {
        return children(memberNamed(structure, member)).size();
    };
    const struct {
        std::uint32_t fixedLength;
        bool announced;
        std::size_t evenMore, extra;
    } lengths[] = {{512, false, 0, 0}, {268, true, 0, 0}, {269, true, 10, 0}, {286, true, 10, 0}, {287, true, 10, 7}};
    for (const auto& row : lengths) {
        // The announcement is bit 20, the third byte's 0x10; the unannounced rows write a single
        // zero byte there instead.
        const NodePtr structure = annotated({{184, row.announced ? FIXED_LENGTH_ANNOUNCED : Bytes{0}},
                                             {240, le32(row.fixedLength)}, {268, ALL32}, {286, ALL32}});
        EXPECT_EQ(row.evenMore, count(structure, "dwEvenMoreControllerFlags")) << row.fixedLength;
        EXPECT_EQ(row.extra, count(structure, "dwExtraControllerFlags")) << row.fixedLength;
    }
    // 128 devices or fewer: no encryption records whatever the word says.
    EXPECT_EQ(0u, count(annotated({{282, ALL32}}, 128), "dwEncryptionStatus"));
    // The same all-ones word with 129 devices names all eighteen encryption bits.
    EXPECT_EQ(18u, count(annotated({{282, ALL32}}, 129), "dwEncryptionStatus"));

    // Bit 3 gates the licence rows. When it is clear, only the supported-false row appears, even
    // for 0xF7 with every other bit set. When it is set, bit 2 always gets a row (ONE_OR_MORE when
    // set, NO_KEYS when clear), while bit 0 appears only when set. 0x0D is bits 0, 2 and 3.
    const char* const L = "ATTR_NAME_LICENSE_KEY_STATUS";
    const struct {
        std::uint8_t status;
        std::vector<std::string> expected;
    } licences[] = {
        {0x00, records(L, {{3, "ATTR_VALUE_LICENSE_KEY_STATUS_LICENSE_KEYS_SUPPORTED_FALSE", nullptr}})},
        {0xF7, records(L, {{3, "ATTR_VALUE_LICENSE_KEY_STATUS_LICENSE_KEYS_SUPPORTED_FALSE", nullptr}})},
        {0x08, records(L, {{3, "ATTR_VALUE_LICENSE_KEY_STATUS_LICENSE_KEYS_SUPPORTED_TRUE", nullptr},
                           {2, "ATTR_VALUE_LICENSE_KEY_STATUS_NO_KEYS_STORED", nullptr}})},
        {0x0D, records(L, {{3, "ATTR_VALUE_LICENSE_KEY_STATUS_LICENSE_KEYS_SUPPORTED_TRUE", nullptr},
                           {0, "ATTR_VALUE_LICENSE_KEY_STATUS_MAXIMUM_NUMBER_OF_KEYS_REACHED", nullptr},
                           {2, "ATTR_VALUE_LICENSE_KEY_STATUS_ONE_OR_MORE_KEYS_STORED", nullptr}})},
    };
    // The licence byte at 115, annotated with the default 128 devices.
    for (const auto& row : licences)
        EXPECT_EQ(row.expected, entries(memberNamed(annotated({{115, {row.status}}}), "bLicenseKeyStatus")))
            << int(row.status);
}

TEST(ControllerAnnotations, RedundancyNamesTheModeTheLocationAndAFailureOnTheMembers)
{
    // All zero: not redundant, located externally, no failure.
    NodePtr structure = annotated({});
    // With no bit set, the supported-modes member gets no records.
    EXPECT_TRUE(entries(memberNamed(structure, "bSupportedRedundantControllerModes")).empty());
    // The current mode gets no bit records here; its meaning sits on the member itself as a meta
    // value, without a status.
    const NodePtr mode = memberNamed(structure, "bCurrentControllerMode");
    EXPECT_TRUE(children(mode).empty());
    EXPECT_EQ("(ATTR_NAME_REDUNDANCY_MODE, \"ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT\")", key(mode, "ATTR_NAME_META_VALUE"));
    EXPECT_EQ("<absent>", key(mode, "ATTR_NAME_STATUS"));
    // A clear bit 0 is still named, as the external location.
    EXPECT_EQ(records("ATTR_NAME_CONTROLLER_STATUS", {{0, "ATTR_VALUE_CONTROLLER_STATUS_LOCATION_EXTERNAL", nullptr}}),
              entries(memberNamed(structure, "bRedundantControllerStatus")));
    // Failure code 0 leaves the reason member without a meta value.
    EXPECT_EQ("<absent>", key(memberNamed(structure, "bRedundantFailureReason"), "ATTR_NAME_META_VALUE"));

    // Not redundant: byte 292 is not looked at.
    structure = annotated({{292, ALL8}});
    EXPECT_TRUE(children(memberNamed(structure, "bCurrentControllerMode")).empty());
    // The clear location bit is named before the other status bits.
    EXPECT_EQ(records("ATTR_NAME_CONTROLLER_STATUS",
                      {{0, "ATTR_VALUE_CONTROLLER_STATUS_LOCATION_EXTERNAL", nullptr},
                       {1, "ATTR_VALUE_CONTROLLER_STATUS_REDUNDANT_CONTROLLER_DETECTED", nullptr},
                       {2, "ATTR_VALUE_CONTROLLER_STATUS_PREFERRED", nullptr},
                       {3, "ATTR_VALUE_CONTROLLER_STATUS_REALLY_ASYMMETRICAL_ACTIVE_ACTIVE", nullptr}}),
              entries(memberNamed(annotated({{107, {0x0E}}}), "bRedundantControllerStatus")));

    // Codes map onto names, several onto one: 7 and 8 both give drive disparity, and 11 and 255
    // give the unknown reason.
    const struct {
        std::uint8_t code;
        const char* value;
    } failures[] = {{1, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_NOT_INSTALLED"},
                    {7, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY"},
                    {8, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_DRIVE_DISPARITY"},
                    {10, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_EXPANSION_IN_PROGRESS"},
                    {11, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON"},
                    {255, "ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON"}};
    // Each code at byte 108 becomes a critical meta value on the member, which keeps its own name
    // attribute and gets no bit records.
    for (const auto& row : failures) {
        const NodePtr reason = memberNamed(annotated({{108, {row.code}}}), "bRedundantFailureReason");
        EXPECT_EQ(std::string("(ATTR_NAME_REDUNDANCY_STATE, \"") + row.value + "\")", key(reason, "ATTR_NAME_META_VALUE"));
        EXPECT_EQ(std::string("c\"") + CRIT + "\"", key(reason, "ATTR_NAME_STATUS"));
        EXPECT_EQ("c\"bRedundantFailureReason\"", key(reason, "ATTR_NAME_NAME")); // its own keys stay
        EXPECT_TRUE(children(reason).empty());
    }
}

TEST(ControllerAnnotations, BigDriveMapsListTheirDrivesWithTheirAssociation)
{
    // The big maps are 16 bytes, one bit per drive across 128 drives, lowest bit first in each
    // byte. So 0x01 at byte 0 is drive 0, 0x05 at byte 1 is drives 8 and 10, and 0x80 at byte 15
    // is drive 127.
    Bytes present(16, 0);
    present[0] = 0x01;
    present[1] = 0x05;
    present[15] = 0x80;
    // Present map at 54, external map at 70 whose second byte names drives 8 and 10, and non-disk
    // map at 86 with every bit set, giving 128 records that end with drive 127.
    const NodePtr structure = annotated({{54, present}, {70, {0x00, 0x05}}, {86, Bytes(16, 0xFF)}});
    EXPECT_EQ(drives({0, 8, 10, 127}), entries(memberNamed(structure, "pbBigDrivePresentMap")));
    EXPECT_EQ(drives({8, 10}), entries(memberNamed(structure, "pbBigExternalDriveMap")));
    EXPECT_EQ(128u, entries(memberNamed(structure, "pbBigNonDiskMap")).size());
    EXPECT_EQ(driveRecord(127), entries(memberNamed(structure, "pbBigNonDiskMap")).back());
    // The 32-bit maps get nothing.
    EXPECT_TRUE(children(memberNamed(annotated({{18, ALL32}}), "dwDrivePresentMap")).empty());
}

// Extended maps take their two-byte offsets from 162, 164 and 166, with one bit per device rounded
// up to whole bytes: 129 devices give 17 bytes, 256 give 32.
TEST(ControllerAnnotations, ExtendedMapsComeAfterEveryMemberOnlyBeyond128Devices)
{
    // 129 devices: maps of 17 bytes. The present map at 400, the external one at 0 (the start of
    // the reply), the non-disk one at 420; no zoned-in map.
    Bytes map(17, 0);
    map[0] = 0x01;
    // Bits 0 and 135, since byte 16 bit 7 is 16 times 8 plus 7.
    map[16] = 0x80;
    // The non-disk map's second byte, 0x02, is drive 9; the zoned-in offset at 238 stays zero.
    const Patch patch = {{162, le16(400)}, {164, le16(0)}, {166, le16(420)}, {400, map}, {420, {0x00, 0x02}}};
    // At 128 devices no extended member is added, whatever the offsets say.
    EXPECT_FALSE(memberNamed(annotated(patch, 128), "bExtendedDrivePresentMap"));

    const NodePtr structure = annotated(patch, 129);
    const std::vector<NodePtr> members = children(structure);
    ASSERT_GE(members.size(), 3u);
    // The extended maps are appended after every dumped member, in the order present, external,
    // non-disk.
    EXPECT_EQ("c\"bExtendedDrivePresentMap\"", name(members[members.size() - 3]));
    EXPECT_EQ("c\"bExtendedExternalDriveMap\"", name(members[members.size() - 2]));
    EXPECT_EQ("c\"bExtendedNonDiskMap\"", name(members.back()));
    const NodePtr present = members[members.size() - 3];
    // 136 is the map's 17 bytes times 8.
    EXPECT_EQ("u32:136", key(present, "ATTR_NAME_SIZE"));
    EXPECT_EQ("u16:400", key(present, "ATTR_NAME_OFFSET"));
    EXPECT_EQ("c\"BYTE []\"", key(present, "ATTR_NAME_TYPE"));
    // The value prints every map byte in hex, 17 of them here.
    std::string text = "\"0x01";
    for (int i = 0; i < 15; ++i)
        text += " 0x00";
    EXPECT_EQ(text + " 0x80\"", key(present, "ATTR_NAME_VALUE"));
    EXPECT_EQ(drives({0, 135}), entries(present));
    // Offset 0 is taken as a real position at the start of the reply, not as an absent map.
    EXPECT_EQ("u16:0", key(members[members.size() - 2], "ATTR_NAME_OFFSET"));
    EXPECT_EQ(drives({9}), entries(members.back()));
}

TEST(ControllerAnnotations, AnExtendedMapOutsideTheReplyOrItsAnnouncedLengthIsLeftOut)
{
    // With 256 devices each map is 32 bytes, and a map is kept when offset plus 32 lies within the
    // reply and, when announced at 196, within the total length. A map at 480 ends at exactly 512
    // and is kept. One at 481 ends at 513 and is dropped alone. With 620 announced, a map at 600
    // ending at 632 is dropped even though the 1024-byte reply holds it.
    const struct {
        const char* what;
        Patch patch;
        std::size_t size;
        std::vector<std::string> expected;
    } rows[] = {
        {"zoned-in map at 480 with the others", {{162, le16(100)}, {164, le16(100)}, {166, le16(100)}, {238, le16(480)}},
         512, {"bExtendedDrivePresentMap", "bExtendedExternalDriveMap", "bExtendedNonDiskMap", "bExtendedZonedInDriveMap"}},
        {"present map ending one byte past the reply", {{162, le16(512 - 31)}, {164, le16(100)}, {166, le16(100)}}, 512,
         {"bExtendedExternalDriveMap", "bExtendedNonDiskMap"}},
        {"offsets far past the reply", {{162, le16(0xFFFF)}, {164, le16(0xFFF0)}, {166, le16(600)}, {238, le16(0xFFFF)}},
         512, {}},
        {"a longer reply holds them", {{162, le16(600)}, {164, le16(700)}, {166, le16(800)}}, 1024,
         {"bExtendedDrivePresentMap", "bExtendedExternalDriveMap", "bExtendedNonDiskMap"}},
        {"beyond the announced total length", {{162, le16(600)}, {164, le16(100)}, {166, le16(100)}, {196, le32(620)}},
         1024, {"bExtendedExternalDriveMap", "bExtendedNonDiskMap"}},
    };
    for (const auto& row : rows) {
        const NodePtr structure = annotated(row.patch, 256, row.size); // maps of 32 bytes
        std::vector<std::string> extended;
        for (const NodePtr& member : children(structure)) {
            const std::string text = name(member);
            // Names print as c"..."; dropping the first two characters and the last leaves the
            // bare name, so c"bExtendedNonDiskMap" gives bExtendedNonDiskMap.
            if (text.find("bExtended") != std::string::npos && text.find("Map") != std::string::npos)
                extended.push_back(text.substr(2, text.size() - 3));
        }
        // Only the maps that fit are listed, in the order they were appended.
        EXPECT_EQ(row.expected, extended) << row.what;
    }
}
