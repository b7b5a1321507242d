/*
 * Annotates the dumped CACHE_CONFIG_STATUS reply. It records the array accelerator state of each
 * present logical drive, the cache sizes scaled by the reply's shift factor, the cache flags, the
 * disable code and the NVRAM load status. dumpCacheConfigStatus first collects the numbers of
 * logical drives found below the owning controller, then runs the sense command and dumps the raw
 * structure. Only drives in that set get nodes, in both the 32-bit dwCacheDisabledMap and the
 * extended map. The extended map is read only on controllers allowing more than the regular number
 * of logical drives. Each member is found by name through member().
 */
#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/vocabulary/DiagnosticModDumps.h"
#include "schema/ControllerValueTexts.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/LogicalDriveNames.h"
#include "structures/DriveMapTemplates.h"
#include "structures/HexFormat.h"

// The controller's cache configuration: which logical drives have their cache disabled, the
// cache sizes, its flags, why it is disabled and how the NVRAM was loaded.
namespace Operations {

namespace {

using namespace DiagnosticDump;
using DiagnosticTree::annotate;
using DiagnosticTree::meaning;
namespace DAC = Interface::DiagnosticMod::ArrayController;
namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;

typedef Common::copy_ptr<_CACHE_CONFIG_STATUS> Reply;
// View over the reply's extended cache-disabled map, sized by the controller's logical device
// count; dumpExtendedMap checks its length before use.
typedef LogicalDriveDriveMapTemplate2<Reply, 0u, 4u, 9u, 2u> ExtendedDisabledMap;

const BitMeaning CACHE_FLAGS[] = {
    {0, DAC::ATTR_VALUE_CACHE_FLAG_CONFIGURED_AND_ENABLED_FOR_AT_LEAST_ONE_LOGICAL_DRIVE, nullptr},
    {1, DAC::ATTR_VALUE_CACHE_FLAG_TEMPORARILY_DISABLED, WARNING},
    {2, DAC::ATTR_VALUE_CACHE_FLAG_PERMANENTLY_DISABLED, WARNING},
    {3, DAC::ATTR_VALUE_CACHE_FLAG_VALID_DATA_FOUND_AT_RESET, INFORMATIONAL},
    {4, DAC::ATTR_VALUE_CACHE_FLAG_POSSIBLE_DATA_LOSS_AT_RESET_DUE_TO_LOW_OR_FAILED_BATTERIES, WARNING},
    {5, DAC::ATTR_VALUE_CACHE_FLAG_OBSOLETE_DATA_FOUND_AT_RESET_FROM_DRIVE_MOVEMENT, WARNING},
    {6, DAC::ATTR_VALUE_CACHE_FLAG_OBSOLETE_DATA_FLUSHED_TO_DRIVES, WARNING},
    {7, DAC::ATTR_VALUE_CACHE_FLAG_OBSOLETE_DATA_DISCARDED, INFORMATIONAL},
    {8, DAC::ATTR_VALUE_CACHE_FLAG_DIRTY_CACHE_LINE_UNABLE_TO_FLUSH_TO_DRIVES, WARNING},
    {9, DAC::ATTR_VALUE_CACHE_FLAG_MAX_DIRTY_CACHE_LINES_NOT_FLUSHED_REACHED, WARNING},
    {10, DAC::ATTR_VALUE_CACHE_FLAG_CACHE_LINE_DISABLED_DUE_TO_ECC_ERRORS, WARNING},
    {11, DAC::ATTR_VALUE_CACHE_FLAG_DATA_IN_CACHE_LOST_FROM_NON_BATTERY_REASON, WARNING},
    {12, DAC::ATTR_VALUE_CACHE_FLAG_CACHE_CONFIGURATION_IN_THE_RIS_AUTOMATICALLY_RECONFIGURED, INFORMATIONAL},
    {13, DAC::ATTR_VALUE_CACHE_FLAG_REDUNDANT_CONTROLLER_CACHE_AT_POWER_UP_TRANSFERRED_TO_THIS_CONTROLLER,
     INFORMATIONAL},
    {14, DAC::ATTR_VALUE_CACHE_FLAG_HARDWARE_PROBLEM_WITH_BATTERY_STATUS_BIT, WARNING},
    {15, DAC::ATTR_VALUE_CACHE_FLAG_CPLD_INCOMPATIBLE_WITH_BBWC, WARNING},
    {16, DAC::ATTR_VALUE_CACHE_FLAG_FLASH_BACKED_CACHE_MODULE_ATTACHED, INFORMATIONAL},
    {17, DAC::ATTR_VALUE_CACHE_FLAG_FLASH_MEMORY_COMPONENT_DETACHED, INFORMATIONAL},
    {19, DAC::ATTR_VALUE_CACHE_FLAG_INCOMPATIBLE_CACHE_MODULE, CRITICAL},
    {30, DAC::ATTR_VALUE_CACHE_FLAG_DATA_LOSS_CHECK_DISABLE_CODE, CRITICAL},
};

// Bits 1 and 2 of dwCacheFlags, temporarily and permanently disabled; either one being set causes
// annotateCodes to read wCacheDisableCode.
const std::uint32_t CACHE_DISABLED = 0x2 | 0x4;
// Bit of bNVRAMLoadStatus that separates a checksum error from the other nonzero load statuses.
const std::uint8_t NVRAM_CHECKSUM_ERROR = 0x40;

// Codes whose cause loses data or cannot be mended without service.
const char* disableCodeSeverity(std::uint16_t code)
{
    // For example, code 30 falls in 27 to 33 and is CRITICAL, code 26 is WARNING, and code 0 is
    // CRITICAL.
    switch (code) {
    case 0: case 8: case 9: case 16: case 17: case 18: case 20: case 21: case 24: case 25:
        return CRITICAL;
    default:
        return code >= 27 && code <= 33 ? CRITICAL : WARNING;
    }
}

// Sizes count in units that the shift factor sets: 2048 for factor 10, 2 for any other.
void annotateSize(const NodePtr& structure, const char* name, const char* attribute, std::uint16_t value,
                  std::uint32_t multiplier)
{
    // The product is computed as unsigned 32-bit, so the largest size of 65535 times 2048 stays
    // exact.
    annotate(member(structure, name), meaning(attribute, decimal(value * multiplier)));
}

void addAcceleratorBit(const NodePtr& map, std::uint16_t drive, bool disabled)
{
    // Each node is associated with its logical drive and says whether the accelerator is on. These
    // nodes go through addNumbered, so each gets its own map rather than a shared one.
    const Core::AttributeValue metaValue = meaning(
        LD::ATTR_NAME_ARRAY_ACCELERATOR, disabled ? LD::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED : LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED);
    addDriveBit(map, drive, makeLogicalDriveAssociation(drive), &metaValue);
}

void annotateCodes(const NodePtr& structure, const _CACHE_CONFIG_STATUS& reply)
{
    // The board is INFORMATIONAL only when disabled; enabled carries no severity.
    annotate(member(structure, "bDisableFlag"),
             meaning(DAC::ATTR_NAME_CACHE_BOARD,
                     reply.bDisableFlag != 0 ? DAC::ATTR_VALUE_CACHE_BOARD_DISABLED : DAC::ATTR_VALUE_CACHE_BOARD_ENABLED),
             reply.bDisableFlag != 0 ? INFORMATIONAL : nullptr);
    addSetBits(member(structure, "dwCacheFlags"), reply.dwCacheFlags, DAC::ATTR_NAME_CACHE_FLAG, CACHE_FLAGS);
    // The disable code is annotated only when a disabled bit is set; otherwise it is left bare.
    if ((reply.dwCacheFlags & CACHE_DISABLED) != 0) {
        const std::uint16_t code = reply.wCacheDisableCode;
        annotate(member(structure, "wCacheDisableCode"),
                 meaning(AC::ATTR_NAME_CACHE_DISABLE_CODE, Schema::cacheDisableCodeValue(code)), disableCodeSeverity(code));
    }
}

void annotateNvramLoad(const NodePtr& structure, std::uint8_t status)
{
    // A zero status gets no annotation.
    if (status == 0)
        return;
    // Any nonzero status without the checksum bit reads as an NVRAM failure and is CRITICAL, while
    // a checksum error is a WARNING.
    const bool checksum = (status & NVRAM_CHECKSUM_ERROR) != 0;
    annotate(member(structure, "bNVRAMLoadStatus"),
             meaning(DAC::ATTR_NAME_NVRAM_LOAD_STATUS, checksum ? DAC::ATTR_VALUE_NVRAM_LOAD_STATUS_CHECKSUM_ERROR
                                                                : DAC::ATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE),
             checksum ? WARNING : CRITICAL);
}

// The map of every logical drive the controller supports, beyond the first 32; left out when
// the reply does not hold it.
void dumpExtendedMap(const NodePtr& structure, const Reply& reply, BMICDevice& device, const DriveNumbers& present)
{
    const std::uint32_t count = device.getMaxLogicalDevices();
    // At or below the regular logical maximum, the reply's extended map is not read.
    if (count <= BMICDevice::REGULAR_MAX_LOGICAL_DEVICES)
        return;
    const ExtendedDisabledMap extended(reply, device.getMaxLogicalDevices());
    // One bit per supported drive, rounded up; 64 drives give 8 bytes. The view must hold exactly
    // that many bytes, or the member is left out.
    const unsigned length = (count + 7) / 8;
    if (extended.getLength() != length)
        return;
    const NodePtr map = addMember(structure, "BYTE []", Core::AttributeValue(8 * length),
                                  Core::AttributeValue(static_cast<unsigned short>(reply->wOffsetToExtendedCacheDisabledMap)),
                                  "bExtendedCacheDisabledMap", formatHexArray(extended.data(), &length));
    // Only present drives get a node; a drive missing from the tree is skipped even when its bit
    // is set.
    for (std::uint32_t drive = 0; drive < 8 * length; ++drive)
        if (present.has(drive))
            addAcceleratorBit(map, static_cast<std::uint16_t>(drive), extended.isSet(drive));
}

} // namespace

void ReadDeviceDiagnosticInfo::dumpCacheConfigStatus(BMICDevice& device, NodePtr& parent)
{
    namespace LDN = Interface::StorageMod::LogicalDrive;
    // Collected before the command. Only canonical decimal numbers count, so texts such as 07 or
    // empty ones are dropped. A device outside the tree or without an owning controller gives an
    // empty set, and then no drive nodes are added.
    const DriveNumbers present(presentDrives(device, LDN::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LDN::ATTR_NAME_DRIVE_NUMBER));
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> command;
    const NodePtr structure = executeAndDump(command, device, "CACHE_CONFIG_STATUS", parent);
    if (!structure)
        return;
    const Reply& reply = command.getPayload();

    const NodePtr disabledMap = member(structure, "dwCacheDisabledMap");
    // Bit n of dwCacheDisabledMap is logical drive n, for drives 0 to 31.
    for (std::uint16_t drive = 0; drive < 32; ++drive)
        if (present.has(drive))
            addAcceleratorBit(disabledMap, drive, (reply->dwCacheDisabledMap >> drive & 1) != 0);

    // For example, a wReadCacheSize of 100 reads as 204800 with factor 10 and as 200 with any
    // other factor.
    const std::uint32_t multiplier = reply->bMemorySizeShiftFactor == 10 ? 2048 : 2;
    annotateSize(structure, "wReadCacheSize", AC::ATTR_NAME_CACHE_SIZE_READ, reply->wReadCacheSize, multiplier);
    annotateSize(structure, "wWriteCacheSize", AC::ATTR_NAME_CACHE_SIZE_WRITE, reply->wWriteCacheSize, multiplier);
    annotateCodes(structure, *reply);
    annotateSize(structure, "wTotalMemorySize", AC::ATTR_NAME_CACHE_SIZE_TOTAL, reply->wTotalMemorySize, multiplier);
    annotateSize(structure, "wNonBatteryBackedMemorySize", AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC,
                 reply->wNonBatteryBackedMemorySize, multiplier);
    annotateSize(structure, "wTotalAvailableMemorySize", AC::ATTR_NAME_CACHE_SIZE_TOTAL,
                 reply->wTotalAvailableMemorySize, multiplier);
    annotateNvramLoad(structure, reply->bNVRAMLoadStatus);
    dumpExtendedMap(structure, reply, device, present);
}

} // namespace Operations
