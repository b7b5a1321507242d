/*
 * Turns the bytes of an identify-controller reply into annotations on a diagnostic structure. One
 * constant table lists every flag bit, two-state bit, member meaning and custom step, each tied to
 * a field of _IDENTIFY_CONTROLLER by its offset. annotateIdentification wraps the reply and the
 * controller's maximum physical device count in a Context and hands it, with the table, to
 * annotate. Predicates in the table read that Context so that rows apply only when the reply makes
 * them meaningful. The two drive-map steps add one drive record for each set map bit.
 */
#include "operations/diagnostics/visits/ControllerAnnotations.h"

#include "core/vocabulary/DiagnosticMod.h"
#include "operations/diagnostics/dumpers/DumpSupport.h"
#include "operations/diagnostics/visits/FlagAnnotations.h"
#include "schema/ControllerValueTexts.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "structures/HexFormat.h"
#include "structures/payloads/IdentifyControllerPayload.h"

#include <cstddef>

namespace ControllerAnnotations {

namespace {

using namespace FlagAnnotations;
using DiagnosticDump::CRITICAL;
using DiagnosticDump::INFORMATIONAL;
using DiagnosticDump::WARNING;
namespace AC = Interface::StorageMod::ArrayController;
namespace DAC = Interface::DiagnosticMod::ArrayController;

// Gives the byte offset of a field in _IDENTIFY_CONTROLLER, narrowed to 16 bits. Every read and
// every table row goes through it, so offsets follow the struct's layout rather than hand-written
// numbers.
#define QV_AT(member) static_cast<std::uint16_t>(offsetof(_IDENTIFY_CONTROLLER, member))

// Each big map is 16 bytes, so it covers 16 * 8 = 128 drives, indices 0 to 127. This value is also
// the length handed to listDrives.
const std::uint16_t BIG_MAP_BYTES = 16;
// The device count the big maps can describe. extendedDevices compares the controller's maximum
// against it.
const std::uint16_t REGULAR_MAX_PHYSICAL = 128;
// Bit 20 of dwYetMoreControllerFlags, the same bit the table reports as fixed fields length
// supported.
const unsigned FIXED_FIELDS_LENGTH_BIT = 20;

// The comparison is strictly greater, so a controller of exactly 128 devices fits the big maps and
// gets neither extended maps nor encryption status rows.
bool extendedDevices(const Context& context)
{
    return context.maxPhysicalDevices > REGULAR_MAX_PHYSICAL;
}

// Newer firmware announces how far the fixed part of the reply reaches; a member counts only
// when the fixed part goes beyond its first byte.
bool fixedPartReaches(const Context& context, std::uint16_t offset)
{
    // Shift binds tighter than the mask, so this tests bit 20 alone. Flags of 0x00100000 make it
    // true, and 0x000FFFFF make it false.
    const bool announced = (context.reply.number(QV_AT(dwYetMoreControllerFlags), 4) >> FIXED_FIELDS_LENGTH_BIT & 1) != 0;
    // Without the announcement the length field is never consulted and every row gated on it is
    // skipped. With a fixed length of 0x40, a field at offset 0x3C counts, but one at 0x40 does
    // not.
    return announced && context.reply.number(QV_AT(dwFixedStructureLength), 4) > offset;
}

// These gate the rows of the two flag fields that depend on the announced fixed length. Each
// checks its own field's offset, so one field can count while the other does not.
bool hasEvenMoreControllerFlags(const Context& context)
{
    return fixedPartReaches(context, QV_AT(dwEvenMoreControllerFlags));
}

bool hasExtraControllerFlags(const Context& context)
{
    // dwExtraControllerFlags rows, like the even-more ones, need both the announcement bit and a
    // fixed length past this field's offset.
    return fixedPartReaches(context, QV_AT(dwExtraControllerFlags));
}

bool notRedundant(const Context& context)
{
    // Zero means not redundant and any other value means redundant. Because the table gates the
    // not-redundant meaning on this function and the mode bits on its negation, the two never
    // apply together.
    return context.reply.byte(QV_AT(bCurrentRedundantControllerMode)) == 0;
}

bool redundant(const Context& context)
{
    // Gates the mode rows for bits 0, 1 and 3. Bit 2 of the current mode has no row.
    return !notRedundant(context);
}

bool licenceKeysSupported(const Context& context)
{
    // 0x08 is bit 3, the bit the table's first licence row reports. The maximum-keys row and the
    // keys-stored state bit are gated on it.
    return (context.reply.byte(QV_AT(bLicenseKeyStatus)) & 0x08) != 0;
}

bool redundancyFailed(const Context& context)
{
    // Any nonzero reason code, not one particular value, runs the reason step.
    return context.reply.byte(QV_AT(bRedundantFailureReason)) != 0;
}

// One drive record per set bit of `bytes`, in ascending drive order.
void listDrives(const NodePtr& member, const unsigned char* bytes, std::uint32_t length)
{
    // Bit b of byte i is drive i * 8 + b, lowest bit first, so a second byte of 0x05 gives drives
    // 8 and 10. length * 8 bounds the loop, so only whole bytes are scanned.
    for (std::uint32_t drive = 0; drive < length * 8; ++drive)
        if ((bytes[drive / 8] >> (drive % 8) & 1) != 0)
            DiagnosticDump::addDriveBit(member, static_cast<std::uint16_t>(drive));
}

// The three big maps sit at fixed offsets and are always 16 bytes long. A map whose bytes at()
// does not supply is skipped. Otherwise its drive records hang under the structure's member named
// after the field, not under a newly added member.
void bigDriveMaps(const NodePtr& structure, const Context& context)
{
    const struct {
        const char* name;
        std::uint16_t offset;
    } maps[] = {{"pbBigDrivePresentMap", QV_AT(pbBigDrivePresentMap)},
                {"pbBigExternalDriveMap", QV_AT(pbBigExternalDriveMap)},
                {"pbBigNonDiskMap", QV_AT(pbBigNonDiskMap)}};
    // The array's order fixes the order in which the three maps' records are added.
    for (const auto& map : maps)
        if (const unsigned char* bytes = context.reply.at(map.offset, BIG_MAP_BYTES))
            listDrives(DiagnosticDump::member(structure, map.name), bytes, BIG_MAP_BYTES);
}

// The extended maps lie where the reply says. One is added only when it lies whole inside the
// bytes received and, when the reply announces its total length, inside that length too.
void extendedDriveMaps(const NodePtr& structure, const Context& context)
{
    // Unlike the big maps, these are located through 16-bit offset fields in the reply and sized
    // by the device count, and each gets a newly added BYTE [] member. Only the zoned-in map
    // treats an offset of zero as no map. For the other three, zero is read like any other offset.
    const struct {
        const char* name;
        std::uint16_t offsetField;
        bool zeroIsAbsent;
    } maps[] = {{"bExtendedDrivePresentMap", QV_AT(wOffsetToExtendedDrivePresentMap), false},
                {"bExtendedExternalDriveMap", QV_AT(wOffsetToExtendedExternalDriveMap), false},
                {"bExtendedNonDiskMap", QV_AT(wOffsetToExtendedNonDiskMap), false},
                {"bExtendedZonedInDriveMap", QV_AT(wOffsetToZonedInDriveMap), true}};
    // Bytes needed for one bit per device, rounded up: 256 devices give 32 bytes and 130 give 17.
    // With 17 bytes, listDrives scans 136 bits.
    const std::uint32_t length = (static_cast<std::uint32_t>(context.maxPhysicalDevices) + 7) / 8;
    // Zero means the reply gives no total, so only the received-bytes check applies.
    const std::uint64_t total = context.reply.number(QV_AT(dwTotalStructureLength), 4);
    for (const auto& map : maps) {
        const std::uint16_t offset = static_cast<std::uint16_t>(context.reply.number(map.offsetField, 2));
        // Checked before at(), so a zero offset for the zoned-in map is never read as a map at the
        // start of the reply.
        if (map.zeroIsAbsent && offset == 0)
            continue;
        // A null result means the reply lacks those bytes, which is the first of the two limits
        // described above.
        const unsigned char* bytes = context.reply.at(offset, length);
        // The sum is taken in 64 bits, so it cannot wrap. With an offset of 0x200, 32 bytes and a
        // total of 0x210, the end at 0x220 passes the total and the map is skipped.
        if (bytes == nullptr || (total != 0 && offset + std::uint64_t(length) > total))
            continue;
        // formatHexArray takes the count by pointer, hence this named unsigned copy.
        const unsigned size = length;
        // BYTE [] is the same type name the formatter table registers for byte arrays. length * 8
        // and the map's offset are passed as the member's two values, and the hex text of its
        // bytes as the display.
        const NodePtr member = DiagnosticDump::addMember(structure, "BYTE []", Core::AttributeValue(length * 8),
                                                         Core::AttributeValue(offset), map.name,
                                                         formatHexArray(bytes, &size));
        // Drive records go under the member just added, after its hex value.
        listDrives(member, bytes, length);
    }
}

// Runs only when redundancyFailed holds. The reason byte is converted by
// Schema::redundancyStateValue, and its meaning under the redundancy state attribute is attached
// to the existing bRedundantFailureReason member at critical severity.
void redundancyFailureReason(const NodePtr& structure, const Context& context)
{
    const unsigned char code = context.reply.byte(QV_AT(bRedundantFailureReason));
    DiagnosticTree::annotate(DiagnosticDump::member(structure, "bRedundantFailureReason"),
                             DiagnosticTree::meaning(AC::ATTR_NAME_REDUNDANCY_STATE, Schema::redundancyStateValue(code)),
                             CRITICAL);
}

// Width is 1, 2 or 4 bytes, and #member turns the field into the record's name so names match the
// struct. The optional extra arguments are a severity and, after it, a condition. Rows with a
// condition but no severity pass nullptr in the severity place. ##__VA_ARGS__ drops the trailing
// comma when there are no extras.
#define QV_BYTE_FLAG(member, bit, name, value, ...) setBit(#member, QV_AT(member), 1, bit, name, value, ##__VA_ARGS__)
#define QV_WORD_FLAG(member, bit, name, value, ...) setBit(#member, QV_AT(member), 2, bit, name, value, ##__VA_ARGS__)
#define QV_DWORD_FLAG(member, bit, name, value, ...) setBit(#member, QV_AT(member), 4, bit, name, value, ##__VA_ARGS__)

// Short aliases for the attribute names the table repeats. Each names the group that a flag's
// value belongs to.
const char* const SWAPPED = DAC::ATTR_NAME_SWAPPED_CABLE_FLAG;
const char* const FLAG = AC::ATTR_NAME_CONTROLLER_FLAG;
const char* const EXPAND = AC::ATTR_NAME_EXPAND_DISABLE_CODE;
const char* const MODES = AC::ATTR_NAME_REDUNDANCY_MODES_SUPPORTED;
const char* const MODE = AC::ATTR_NAME_REDUNDANCY_MODE;
const char* const STATUS = DAC::ATTR_NAME_CONTROLLER_STATUS;
const char* const LICENCE = DAC::ATTR_NAME_LICENSE_KEY_STATUS;
const char* const EXTRA = DAC::ATTR_NAME_EXTRA_CONTROLLER_FLAGS;
const char* const ENCRYPTION = DAC::ATTR_NAME_CONTROLLER_ENCRYPTION_STATUS;

// Every meaning of the reply, in the order its records are appended.
const Row IDENTIFY_CONTROLLER_ROWS[] = {
    QV_BYTE_FLAG(bSwappedCableFlags, 0, SWAPPED, DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_CABLES_INTERCHANGED, INFORMATIONAL),
    QV_BYTE_FLAG(bSwappedCableFlags, 1, SWAPPED, DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_DETECTED, INFORMATIONAL),
    QV_BYTE_FLAG(bSwappedCableFlags, 2, SWAPPED, DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT, CRITICAL),
    QV_BYTE_FLAG(bSwappedCableFlags, 3, SWAPPED, DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT_WHILE_EXPANDING,
                 CRITICAL),
    QV_BYTE_FLAG(bSwappedCableFlags, 4, SWAPPED, DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_LOGICAL_DRIVE_ADDED_FROM_DRIVE_MOVEMENT,
                 INFORMATIONAL),
    QV_BYTE_FLAG(bSwappedCableFlags, 5, SWAPPED,
                 DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_MAXIMUM_LOGICAL_DRIVE_COUNT_EXCEEDED_FROM_DRIVE_MOVEMENT, CRITICAL),
    QV_BYTE_FLAG(bSwappedCableFlags, 6, SWAPPED,
                 DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_TO_CONTROLLER_WITH_FEWER_DRIVES_SUPPORTED, WARNING),
    QV_BYTE_FLAG(bSwappedCableFlags, 7, SWAPPED,
                 DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_OF_DRIVE_WITH_UNSUPPORTED_CONFIGURATION_INFORMATION_FORMAT,
                 WARNING),

    QV_BYTE_FLAG(bControllerFlags, 0, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_BOOT_BLOCK_INSTALLED, WARNING),
    QV_BYTE_FLAG(bControllerFlags, 1, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_DIAGNOSTIC_MODE, WARNING),
    QV_BYTE_FLAG(bControllerFlags, 2, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_EXPAND_32MB_FIX),
    QV_BYTE_FLAG(bControllerFlags, 3, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_MORE_THAN_7_SUPPORTED),
    QV_BYTE_FLAG(bControllerFlags, 4, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_DAISY_CHAIN_SUPPORTED),
    QV_BYTE_FLAG(bControllerFlags, 5, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_SNAPSHOTS_SUPPORTED),
    QV_BYTE_FLAG(bControllerFlags, 6, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_MDC_SUPPORTED),
    QV_BYTE_FLAG(bControllerFlags, 7, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_BIG_MAPS_SUPPORTED),

    QV_BYTE_FLAG(bExpandDisableCode, 0, EXPAND, AC::ATTR_VALUE_EXPAND_DISABLE_CODE_EXPAND_NOT_NEEDED),
    QV_BYTE_FLAG(bExpandDisableCode, 1, EXPAND, AC::ATTR_VALUE_EXPAND_DISABLE_CODE_MISSING_CACHE_BOARD),
    QV_BYTE_FLAG(bExpandDisableCode, 2, EXPAND, AC::ATTR_VALUE_EXPAND_DISABLE_CODE_WCXC_FATAL_CACHE_BITS),
    QV_BYTE_FLAG(bExpandDisableCode, 3, EXPAND, AC::ATTR_VALUE_EXPAND_DISABLE_CODE_CACHE_PERMANENTLY_DISABLED),
    QV_BYTE_FLAG(bExpandDisableCode, 4, EXPAND, AC::ATTR_VALUE_EXPAND_DISABLE_CODE_RAM_ALLOCATION_FAILED),
    QV_BYTE_FLAG(bExpandDisableCode, 5, EXPAND, AC::ATTR_VALUE_EXPAND_DISABLE_CODE_BATTERIES_DISCHARGED),
    QV_BYTE_FLAG(bExpandDisableCode, 6, EXPAND, AC::ATTR_VALUE_EXPAND_DISABLE_CODE_BATTERIES_REMOVED),
    QV_BYTE_FLAG(bExpandDisableCode, 7, EXPAND, AC::ATTR_VALUE_EXPAND_DISABLE_CODE_REBUILD_RUNNING),

    step(bigDriveMaps),

    QV_BYTE_FLAG(bSupportedRedundantControllerModes, 0, MODES, AC::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ACTIVE_STANDBY),
    QV_BYTE_FLAG(bSupportedRedundantControllerModes, 1, MODES, AC::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_PRIMARY_SECONDARY),
    QV_BYTE_FLAG(bSupportedRedundantControllerModes, 2, MODES, AC::ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE),
    QV_BYTE_FLAG(bSupportedRedundantControllerModes, 3, MODES,
                 AC::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ASYMMETRICAL_ACTIVE_ACTIVE),
    QV_BYTE_FLAG(bSupportedRedundantControllerModes, 4, MODES,
                 AC::ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_SYMMETRICAL_ACTIVE_ACTIVE),

    memberMeta("bCurrentControllerMode", MODE, AC::ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT, nullptr, notRedundant),
    QV_BYTE_FLAG(bCurrentControllerMode, 0, MODE, AC::ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY, nullptr, redundant),
    QV_BYTE_FLAG(bCurrentControllerMode, 1, MODE, AC::ATTR_VALUE_REDUNDANCY_MODE_PRIMARY_SECONDARY, nullptr, redundant),
    QV_BYTE_FLAG(bCurrentControllerMode, 3, MODE, AC::ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE, nullptr,
                 redundant),

    stateBit("bRedundantControllerStatus", QV_AT(bRedundantControllerStatus), 1, 0, STATUS,
             DAC::ATTR_VALUE_CONTROLLER_STATUS_LOCATION_INTERNAL, DAC::ATTR_VALUE_CONTROLLER_STATUS_LOCATION_EXTERNAL),
    QV_BYTE_FLAG(bRedundantControllerStatus, 1, STATUS, DAC::ATTR_VALUE_CONTROLLER_STATUS_REDUNDANT_CONTROLLER_DETECTED),
    QV_BYTE_FLAG(bRedundantControllerStatus, 2, STATUS, DAC::ATTR_VALUE_CONTROLLER_STATUS_PREFERRED),
    QV_BYTE_FLAG(bRedundantControllerStatus, 3, STATUS, DAC::ATTR_VALUE_CONTROLLER_STATUS_REALLY_ASYMMETRICAL_ACTIVE_ACTIVE),

    step(redundancyFailureReason, redundancyFailed),

    QV_BYTE_FLAG(bMoreSwappedCableFlags, 0, SWAPPED, DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_SPARE_DRIVE_SETTINGS_CLEARED, WARNING),
    QV_BYTE_FLAG(bMoreSwappedCableFlags, 1, SWAPPED, DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_ACL_DATA_LUN_CONFLICT, WARNING),
    QV_BYTE_FLAG(bMoreSwappedCableFlags, 2, SWAPPED, DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_INSUFFICIENT_ACL_RESOURCES, WARNING),
    QV_BYTE_FLAG(bMoreSwappedCableFlags, 3, SWAPPED, DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_QDG_DRIVE_DETECTED, WARNING),
    QV_BYTE_FLAG(bMoreSwappedCableFlags, 4, SWAPPED,
                 DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_PHYSICAL_DRIVE_WITH_UNSUPPORTED_QDG_DRIVE_DETECTED, WARNING),
    QV_BYTE_FLAG(bMoreSwappedCableFlags, 5, SWAPPED, DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_DEVICE_TABLE_OVERFLOWED, CRITICAL),
    QV_BYTE_FLAG(bMoreSwappedCableFlags, 6, SWAPPED,
                 DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_REDUNDANT_CABLING_ON_AN_UNSUPPORTED_CONTROLLER, CRITICAL),
    QV_BYTE_FLAG(bMoreSwappedCableFlags, 7, SWAPPED,
                 DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_REDUNDANT_PATH_OVERFLOW_FROM_EXCESS_CABLING, CRITICAL),

    // Bit 3 says whether licence keys are supported at all; the others mean something only then.
    stateBit("bLicenseKeyStatus", QV_AT(bLicenseKeyStatus), 1, 3, LICENCE,
             DAC::ATTR_VALUE_LICENSE_KEY_STATUS_LICENSE_KEYS_SUPPORTED_TRUE,
             DAC::ATTR_VALUE_LICENSE_KEY_STATUS_LICENSE_KEYS_SUPPORTED_FALSE),
    QV_BYTE_FLAG(bLicenseKeyStatus, 0, LICENCE, DAC::ATTR_VALUE_LICENSE_KEY_STATUS_MAXIMUM_NUMBER_OF_KEYS_REACHED, nullptr,
                 licenceKeysSupported),
    stateBit("bLicenseKeyStatus", QV_AT(bLicenseKeyStatus), 1, 2, LICENCE,
             DAC::ATTR_VALUE_LICENSE_KEY_STATUS_ONE_OR_MORE_KEYS_STORED, DAC::ATTR_VALUE_LICENSE_KEY_STATUS_NO_KEYS_STORED,
             licenceKeysSupported),

    QV_BYTE_FLAG(bMoreControllerFlags, 0, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_ATTACHED),
    QV_BYTE_FLAG(bMoreControllerFlags, 1, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH,
                 WARNING),
    QV_BYTE_FLAG(bMoreControllerFlags, 2, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH_2,
                 WARNING),
    QV_BYTE_FLAG(bMoreControllerFlags, 3, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_DEFERRED_DRIVE_FW_UPDATES_SUPPORTED),
    QV_BYTE_FLAG(bMoreControllerFlags, 4, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_SPLIT_MIRRORS_SUPPORTED),
    QV_BYTE_FLAG(bMoreControllerFlags, 5, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_SAS_SUPPORTED),
    QV_BYTE_FLAG(bMoreControllerFlags, 6, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_EXTENDED_PHYSICAL_DRIVE_MAPS_SUPPORTED),
    QV_BYTE_FLAG(bMoreControllerFlags, 7, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_GREATER_THAN_2TB_VOLUMES_SUPPORTED),

    QV_DWORD_FLAG(dwYetMoreControllerFlags, 0, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_RAID_WITH_PARITY_NOT_SUPPORTED,
                  INFORMATIONAL),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 1, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_SAS_KBRT_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 2, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_SAS_REORDER_LUNS_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 3, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_LOCKUP_OCCURED, WARNING),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 4, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_MULTIPLE_PARITY_GROUPS_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 5, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_MMR_CONTROLLER),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 6, FLAG,
                  AC::ATTR_VALUE_CONTROLLER_FLAG_ONE_OR_MORE_DEVICES_ATTACHED_HAVE_REDUNDANT_CABLING),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 7, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_ALL_DEVICES_ATTACHED_HAVE_REDUNDANT_CABLING),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 8, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_PORT_CABLING_IS_FULLY_REDUNDANT),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 9, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_NCQ_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 10, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_ALTERNATE_NDX_CACHE_ALGORITHM_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 11, FLAG,
                  AC::ATTR_VALUE_CONTROLLER_FLAG_ALTERNATE_NDX_SURFACE_DELAY_ALGORITHM_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 12, FLAG,
                  AC::ATTR_VALUE_CONTROLLER_FLAG_ALTERNATE_NDX_PREFERRED_PATH_ALGORITHM_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 13, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 14, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_DRIVE_WRITE_CACHE_ENABLE_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 15, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_SAT_PASS_THROUGH_READ_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 16, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_SAT_PASS_THROUGH_WRITE_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 17, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_MULTI_DOMAIN_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 18, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_SAS_ZONING_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 19, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_USING_DYNAMIC_DEVICE_NUMBERING_SCHEME),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 20, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_FIXED_FIELDS_LENGTH_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 21, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_SET_PHY_LOSS_INFORMATION_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 22, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_SENSE_EXPANSION_ABILITY_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 23, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_EJECT_ACCEPT_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 25, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_HBA_MODE_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 26, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_IS_SOFTWARE_RAID),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 27, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_CACHE_CONFIG_FLAGS_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 28, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_BOOT_VOLUME_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 29, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_PERIODIC_SAMPLING_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 30, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_STEP_INTERNAL_OPTION_ROM_SUPPORTED),
    QV_DWORD_FLAG(dwYetMoreControllerFlags, 31, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_FLASH_BACKED_WRITE_CACHE_SUPPORTED),

    QV_WORD_FLAG(wYetMoreSwappedCableFlags, 0, SWAPPED,
                 DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_NOT_RECOMMENDED_CABLING_MIXED_IO_MODULES_CABLED, INFORMATIONAL),
    QV_WORD_FLAG(wYetMoreSwappedCableFlags, 1, SWAPPED,
                 DAC::ATTR_VALUE_SWAPPED_CABLE_FLAG_NOT_RECOMMENDED_CABLING_DIRECT_LOOPBACK, INFORMATIONAL),

    QV_DWORD_FLAG(dwEvenMoreControllerFlags, 16, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_RAPID_PARITY_INITIALIZATION_SUPPORTED,
                  nullptr, hasEvenMoreControllerFlags),
    QV_DWORD_FLAG(dwEvenMoreControllerFlags, 17, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_IO_BYPASS_FUNCTION_SUPPORTED, nullptr,
                  hasEvenMoreControllerFlags),
    QV_DWORD_FLAG(dwEvenMoreControllerFlags, 18, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_ROAMING_SPARES_SUPPORTED, nullptr,
                  hasEvenMoreControllerFlags),
    QV_DWORD_FLAG(dwEvenMoreControllerFlags, 22, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_RSYNC_ROLLBACK_SUPPORTED, nullptr,
                  hasEvenMoreControllerFlags),
    QV_DWORD_FLAG(dwEvenMoreControllerFlags, 23, FLAG,
                  AC::ATTR_VALUE_CONTROLLER_FLAG_ENHANCED_RAPID_PARITY_INITIALIZATION_SUPPORTED, nullptr,
                  hasEvenMoreControllerFlags),
    QV_DWORD_FLAG(dwEvenMoreControllerFlags, 26, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_READ_CACHE_ALLOCATED_BUT_NOT_MAPPED,
                  nullptr, hasEvenMoreControllerFlags),
    QV_DWORD_FLAG(dwEvenMoreControllerFlags, 27, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_HAS_DEGRADED_CACHE_AT_FAILSAFE_SPEED,
                  nullptr, hasEvenMoreControllerFlags),
    QV_DWORD_FLAG(dwEvenMoreControllerFlags, 28, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_IN_ZMR_DUE_TO_BAD_CACHE, nullptr,
                  hasEvenMoreControllerFlags),
    QV_DWORD_FLAG(dwEvenMoreControllerFlags, 29, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_RAPID_REBUILD_SUPPORTED, nullptr,
                  hasEvenMoreControllerFlags),
    QV_DWORD_FLAG(dwEvenMoreControllerFlags, 30, FLAG, AC::ATTR_VALUE_CONTROLLER_FLAG_FLS_EVEVATOR_SUPPORTED, nullptr,
                  hasEvenMoreControllerFlags),

    QV_DWORD_FLAG(dwExtraControllerFlags, 0, EXTRA, DAC::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_SOME_LDRIVES_PLAINTEXT_SOME_ENCRYPTED,
                  nullptr, hasExtraControllerFlags),
    QV_DWORD_FLAG(dwExtraControllerFlags, 1, EXTRA, DAC::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_ALL_LDRIVES_ENCRYPTED, nullptr,
                  hasExtraControllerFlags),
    QV_DWORD_FLAG(dwExtraControllerFlags, 2, EXTRA, DAC::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_OPO_SUPPORTED, nullptr,
                  hasExtraControllerFlags),
    QV_DWORD_FLAG(dwExtraControllerFlags, 3, EXTRA, DAC::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_CLEAR_CONFIG_SUPPORTED, nullptr,
                  hasExtraControllerFlags),
    QV_DWORD_FLAG(dwExtraControllerFlags, 4, EXTRA, DAC::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_DISABLE_RIGHT_PHYS_SUPPORTED,
                  nullptr, hasExtraControllerFlags),
    QV_DWORD_FLAG(dwExtraControllerFlags, 11, EXTRA, DAC::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_SKORVA_SUPPORTED, nullptr,
                  hasExtraControllerFlags),
    QV_DWORD_FLAG(dwExtraControllerFlags, 12, EXTRA, DAC::ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_MIXED_MODE_SUPPORTED, nullptr,
                  hasExtraControllerFlags),

    // Controllers of more than 128 devices: their extended maps, then their encryption status.
    step(extendedDriveMaps, extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 0, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_ENCRYPTION_ENABLED, nullptr,
                  extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 2, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_LOCAL_KEY_MODE, nullptr,
                  extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 3, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_HAS_FAILED_ASIC, nullptr,
                  extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 4, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_FAILED_CSP_NVRAM, nullptr,
                  extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 5, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_FAILED_RTC_SRAM, nullptr,
                  extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 8, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_MASTER_KEY_RESET_IN_PROGRESS,
                  nullptr, extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 10, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_LOCAL_KEY_CACHE_ENABLED,
                  nullptr, extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 11, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CRYPTO_PASSWORD_SET, nullptr,
                  extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 12, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_USER_PASSWORD_SET, nullptr,
                  extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 14, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_FW_LOCKED, nullptr,
                  extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 16, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_RECOVERY_PARAMS_SET, nullptr,
                  extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 17, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_LOCAL_KEY_NAME_SET, nullptr,
                  extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 18, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_HAS_DRIVES_LOCKED, nullptr,
                  extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 19, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CAN_CREATE_PLAINTEXT,
                  nullptr, extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 24, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CREATION_NOT_ALLOWED,
                  nullptr, extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 25, ENCRYPTION,
                  DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CONTROLLER_PASSWORD_ENABLED, nullptr, extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 26, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_MASTER_KEY_MISMATCH,
                  nullptr, extendedDevices),
    QV_DWORD_FLAG(dwEncryptionStatus, 27, ENCRYPTION, DAC::ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_REMOTE_KEY_NAME_SET,
                  nullptr, extendedDevices),
};

} // namespace

// The caller supplies the reply and the controller's maximum physical device count. That count
// decides the extended-map and encryption rows: above 128 they apply, and at or below 128 they are
// all skipped.
void annotateIdentification(const NodePtr& structure, const ReplyBytes& reply, std::uint16_t maxPhysicalDevices)
{
    // Built afresh for each reply, with the third field left null. Predicates and steps read the
    // reply and the device count from it.
    Context context{reply, maxPhysicalDevices, nullptr};
    // Rows are applied in table order, so records appear in that order. The big drive maps follow
    // the expand-disable flags, and the extended maps come before the encryption status.
    annotate(structure, context, IDENTIFY_CONTROLLER_ROWS);
}

} // namespace ControllerAnnotations
