/*
 * Sends the identify-physical-drive command for one device number, dumps the reply as
 * PHYSICAL_DRIVE_STATUS, and then annotates its members looked up by name through Members. Flag
 * bytes are decoded with BitMeaning tables through addSetBits, and some bits are decoded as
 * two-way states through addStateBit, shown only when other bits make them meaningful. Code fields
 * become meanings through Schema lookups. The PHY arrays get one index node per PHY, up to the
 * smaller of wPHYCount and 256. Severities mark values that signal trouble: a warning for an
 * unstamped drive or nonzero NDX support, and critical for any redundant-path failure.
 */
#include "operations/diagnostics/dumpers/DumpSupport.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "core/vocabulary/DiagnosticModDumps.h"
#include "schema/ControllerValueTexts.h"
#include "schema/PhysicalDriveValueTexts.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/PhyLinkRateNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <algorithm>
#include <cstddef>

// The status record that the controller keeps on a device behind it (drive, SEP, expander, tape
// drive or external controller): its flags, failure reason, speed, interface and PHYs.
namespace Operations {

namespace {

using namespace DiagnosticDump;
using DiagnosticTree::annotate;
using DiagnosticTree::meaning;
namespace DPD = Interface::DiagnosticMod::PhysicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;

typedef Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> Reply;

// The PHY tables hold 256 entries; a larger count is the reply's error.
const unsigned PHY_ENTRIES = 256;

// Each entry is the bit position, the meaning's name, and the severity carried when that bit is
// set (nullptr for none).
const BitMeaning DEVICE_FLAGS[] = {
    {0, DPD::ATTR_VALUE_DEVICE_FLAG_DISK_DRIVE_PRESENT, nullptr},
    {1, DPD::ATTR_VALUE_DEVICE_FLAG_NON_DISK_DEVICE_PRESENT, nullptr},
    {2, DPD::ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_TRANSFERS_ENABLED, nullptr},
    {3, DPD::ATTR_VALUE_DEVICE_FLAG_SYNCHRONOUS_TRANSFERS_ENABLED, nullptr},
    {4, DPD::ATTR_VALUE_DEVICE_FLAG_NARROW_TRANSFERS_ENABLED, nullptr},
    {5, DPD::ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_DOWN_SHIFTED_TO_NARROW_SCSI, WARNING},
    {6, DPD::ATTR_VALUE_DEVICE_FLAG_ULTRA_SCSI_TRANSFERS_ENABLED, nullptr},
    {7, DPD::ATTR_VALUE_DEVICE_FLAG_ULTRA2_SCSI_TRANSFERS_ENABLED, nullptr},
};
// Covers only bits 5 to 7 of bMoreDeviceFlags. Bits 0 to 4 are decoded in annotateMoreDeviceFlags,
// where they depend on other bits.
const BitMeaning MORE_DEVICE_FLAGS_HIGH[] = {
    {5, DPD::ATTR_VALUE_DEVICE_FLAG_CONFIGURED_DATA_DRIVE, nullptr},
    {6, DPD::ATTR_VALUE_DEVICE_FLAG_CONFIGURED_SPARE_DRIVE, nullptr},
    {7, DPD::ATTR_VALUE_DEVICE_FLAG_WRITE_CACHE_ENABLED_IN_SAVED_MODE_PAGE, INFORMATIONAL},
};
// Starts at bit 1 because bit 0 of this byte is the clocking mode, which
// annotateYetMoreDeviceFlags decodes on its own.
const BitMeaning YET_MORE_DEVICE_FLAGS[] = {
    {1, DPD::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_ONLY_DT_CLOCKING, nullptr},
    {2, DPD::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING, nullptr},
    {3, DPD::ATTR_VALUE_DEVICE_FLAG_U320_TRANSFERS_ENABLED, nullptr},
    {4, DPD::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_PACKETIZED_SCSI, nullptr},
    {5, DPD::ATTR_VALUE_DEVICE_FLAG_DOES_NOT_SUPPORT_REDUNDANT_CONTROLLERS, WARNING},
    {6, DPD::ATTR_VALUE_DEVICE_FLAG_WRITE_CACHE_ENABLED_IN_CURRENT_MODE_PAGE, WARNING},
    {7, DPD::ATTR_VALUE_DEVICE_FLAG_DRIVE_WRITE_CACHE_SETTING_IS_CHANGEABLE, nullptr},
};
const BitMeaning EVEN_MORE_DEVICE_FLAGS[] = {
    {0, DPD::ATTR_VALUE_DEVICE_FLAG_QAS_IS_SUPPORTED, nullptr},
    {1, DPD::ATTR_VALUE_DEVICE_FLAG_QAS_IS_ENABLED, nullptr},
    {2, DPD::ATTR_VALUE_DEVICE_FLAG_SUPPORTS_SCSI_ARBITRATION_FAIRNESS, nullptr},
    {3, DPD::ATTR_VALUE_DEVICE_FLAG_SMART_REPORTS_OVERHEAT, CRITICAL},
    {4, DPD::ATTR_VALUE_DEVICE_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED, nullptr},
    {6, DPD::ATTR_VALUE_DEVICE_FLAG_NCQ_CAPABLE, nullptr},
    {7, DPD::ATTR_VALUE_DEVICE_FLAG_NCQ_ENABLED, nullptr},
};
// Positions refer to the 16-bit wExtraDeviceFlags, so entries can go above bit 7.
const BitMeaning EXTRA_DEVICE_FLAGS[] = {
    {0, DPD::ATTR_VALUE_DEVICE_FLAG_ZONED_DEVICE, nullptr},
    {1, DPD::ATTR_VALUE_DEVICE_FLAG_OVERHEATED_AT_LEAST_ONCE, nullptr},
    {10, DPD::ATTR_VALUE_DEVICE_FLAG_WEAR_GAUGE_SUPPORTED, nullptr},
    {14, DPD::ATTR_VALUE_DEVICE_FLAG_RAPID_PARITY_INITIALIZATION_CAPABLE, nullptr},
};
const BitMeaning ENCRYPTION_FLAGS[] = {
    {0, DPD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED_AND_NEEDS_DURM_TO_RETREIVE_KEY, nullptr},
    {1, DPD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED_AND_HAS_KEY_FROM_DURM, nullptr},
    {2, DPD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_IS_WRONG_VALUE, nullptr},
    {3, DPD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_FOUND_IN_NVRAM, nullptr},
    {4, DPD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_GENERATED_AND_WAITING_FOR_DURM, nullptr},
    {5, DPD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_FROM_DURM_COULD_NOT_BE_DECRYPTED, nullptr},
    {6, DPD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_NOT_FOUND_ON_KEY_MANAGER, nullptr},
    {7, DPD::ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_NOT_RETRIEVED_FROM_KEY_MANAGER_WITH_CONNECTION_ISSUES, nullptr},
};
// Applied only to the low byte of dwMiscDriveFlags, which the caller masks with 0xFF.
const BitMeaning MISC_DRIVE_FLAGS[] = {
    {0, DPD::ATTR_VALUE_MISC_DRIVE_FLAGS_POWER_CYCLED_FOR_ERROR_RECOVERY, nullptr},
    {1, DPD::ATTR_VALUE_MISC_DRIVE_FLAGS_ENCRYPTED, nullptr},
    {2, DPD::ATTR_VALUE_MISC_DRIVE_FLAGS_SPARE_REBUILDS_DISABLED, nullptr},
    {3, DPD::ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_D, nullptr},
    {4, DPD::ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_E, nullptr},
    {5, DPD::ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_7, nullptr},
    {6, DPD::ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_5, nullptr},
    {7, DPD::ATTR_VALUE_MISC_DRIVE_FLAGS_MASKED_FROM_HBA_HAS_RIS, nullptr},
};

// Bit 0 is always shown as supported or not supported. Bits 1 to 3 are shown only when bit 0 is
// set. Bit 4 is shown only when bDeviceFlags reports a disk or non-disk device present. Example:
// value 0x05 with deviceFlags 0x01 gives "supported", "enabled" (bit 2 set), and "internal
// connector" (bit 4 clear), with no factory or power-on nodes.
void annotateMoreDeviceFlags(const NodePtr& flags, std::uint8_t value, std::uint8_t deviceFlags)
{
    const char* const name = DPD::ATTR_NAME_DEVICE_FLAG;
    addStateBit(flags, value, 0, name, DPD::ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_SUPPORTED, nullptr,
                DPD::ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_NOT_SUPPORTED, nullptr);
    // The predictive-failure bits mean something only where the drive supports it.
    if ((value & 0x01) != 0) {
        // Bits 1 and 3 sit in separate tables so that the bit 2 state node is added between them,
        // keeping the nodes in bit order.
        static const BitMeaning FACTORY[] = {
            {1, DPD::ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_FACTORY_RECORDS_SMART_PREDICTIVE_FAILURES, WARNING}};
        static const BitMeaning POWER[] = {
            {3, DPD::ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_POWER_RECORDS_SMART_PREDICTIVE_FAILURES, WARNING}};
        addSetBits(flags, value, name, FACTORY);
        addStateBit(flags, value, 2, name, DPD::ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_ENABLED, nullptr,
                    DPD::ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_DISABLED, INFORMATIONAL);
        addSetBits(flags, value, name, POWER);
    }
    // Which connector the device hangs on says something only for a device that is present.
    if ((deviceFlags & 0x03) != 0)
        addStateBit(flags, value, 4, name, DPD::ATTR_VALUE_DEVICE_FLAG_DEVICE_ATTACHED_TO_EXTERNAL_CONNECTOR, nullptr,
                    DPD::ATTR_VALUE_DEVICE_FLAG_DEVICE_ATTACHED_TO_INTERNAL_CONNECTOR, nullptr);
    // Bits 5 to 7 are added whether or not predictive failure is supported.
    addSetBits(flags, value, name, MORE_DEVICE_FLAGS_HIGH);
}

// Bit 0 is read according to bit 2. With bit 2 set (DT and ST capable), bit 0 chooses DT or ST, so
// 0x04 shows ST mode. Otherwise bit 0 alone (0x01) adds a lasting DT meaning. With neither bit
// set, no clocking node is added.
void annotateYetMoreDeviceFlags(const NodePtr& flags, std::uint8_t value)
{
    const char* const name = DPD::ATTR_NAME_DEVICE_FLAG;
    // The clocking mode is worth naming when the device can do both.
    if ((value & 0x04) != 0)
        addStateBit(flags, value, 0, name, DPD::ATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE, nullptr,
                    DPD::ATTR_VALUE_DEVICE_FLAG_ST_CLOCKING_MODE, nullptr);
    else if ((value & 0x01) != 0)
        addLastingBit(flags, 0, lastingMeaning(name, DPD::ATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE));
    addSetBits(flags, value, name, YET_MORE_DEVICE_FLAGS);
}

// Both PHY arrays are walked over the same bounded count. Connected device types map through the
// drive-interface lookup. Attached-device indexes are read from the reply's raw bytes, two per
// entry, so entry 3 is the 2-byte number at the field's offset plus 6.
void annotatePhys(const Members& members, const Reply& reply)
{
    // The tables hold 256 entries, so a reported wPHYCount of 300 yields only 256 index nodes and
    // never reads past the arrays.
    const unsigned count = std::min<unsigned>(reply->wPHYCount, PHY_ENTRIES);
    const ReplyBytes bytes(reply);
    const NodePtr types = members["bPHYConnectedDeviceType"];
    // Built once so every PHY's code is named through Schema::driveInterfaceValue under the same
    // attribute name.
    CodeMeanings interfaces(PD::ATTR_NAME_INTERFACE, Schema::driveInterfaceValue);
    for (unsigned i = 0; i < count; ++i)
        addLastingIndex(types, static_cast<std::uint16_t>(i), interfaces.of(reply->bPHYConnectedDeviceType[i]));
    const NodePtr attached = members["wPHYToAttachedDeviceIndex"];
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t at = offsetof(_PHYSICAL_DRIVE_STATUS, wPHYToAttachedDeviceIndex) + 2 * i;
        addDriveIndex(attached, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(bytes.number(at, 2)));
    }
}

void annotateLinkRates(const Members& members, const _PHYSICAL_DRIVE_STATUS& reply)
{
    // Bounded by the same 256-entry limit as annotatePhys.
    const unsigned count = std::min<unsigned>(reply.wPHYCount, PHY_ENTRIES);
    const NodePtr rates = members["bNegotiatedLinkRate"];
    CodeMeanings linkRates(Interface::StorageMod::Phy::ATTR_NAME_NEGOTIATED_LINK_RATE, Schema::negotiatedLinkRateValue);
    for (unsigned i = 0; i < count; ++i)
        addLastingIndex(rates, static_cast<std::uint16_t>(i), linkRates.of(reply.bNegotiatedLinkRate[i]));
}

} // namespace

// deviceNumber must point to a valid number, since it is dereferenced without a null check.
void ReadDeviceDiagnosticInfo::dumpPhysicalDriveStatus(BMICDevice& device, NodePtr& parent,
                                                       const std::uint16_t* deviceNumber)
{
    SensePhysicalDriveCommand<IdentifyPhysicalDriveTrait, true> command(*deviceNumber);
    const NodePtr structure = executeAndDump(command, device, "PHYSICAL_DRIVE_STATUS", parent);
    // A null structure means the command failed and executeAndDump already recorded that, so there
    // is nothing to annotate.
    if (!structure)
        return;
    const Reply& reply = command.getPayload();
    const _PHYSICAL_DRIVE_STATUS& status = *reply;
    const Members members(structure);

    // A nonzero byte counts as stamped. An unstamped drive carries a warning.
    const bool stamped = status.bTorvexDriveStamped != 0;
    annotate(members["bTorvexDriveStamped"],
             meaning(PD::ATTR_NAME_STAMPED, stamped ? PD::ATTR_VALUE_STAMPED_YES : PD::ATTR_VALUE_STAMPED_NO),
             stamped ? nullptr : WARNING);
    annotate(members["bLastFailureReason"],
             meaning(PD::ATTR_NAME_LAST_FAILURE_REASON, Schema::lastFailureReasonValue(status.bLastFailureReason)));
    addSetBits(members["bDeviceFlags"], status.bDeviceFlags, DPD::ATTR_NAME_DEVICE_FLAG, DEVICE_FLAGS);
    // bDeviceFlags is passed along because the connector bit is shown only when a device is
    // present.
    annotateMoreDeviceFlags(members["bMoreDeviceFlags"], status.bMoreDeviceFlags, status.bDeviceFlags);
    annotateYetMoreDeviceFlags(members["bYetMoreDeviceFlags"], status.bYetMoreDeviceFlags);
    addSetBits(members["bEvenMoreDeviceFlags"], status.bEvenMoreDeviceFlags, DPD::ATTR_NAME_DEVICE_FLAG,
               EVEN_MORE_DEVICE_FLAGS);
    // The raw dwRPM is rounded by Schema::roundedRotationalSpeed before it is shown.
    annotate(members["dwRPM"],
             meaning(PD::ATTR_NAME_ROTATIONAL_SPEED, Core::AttributeValue(static_cast<unsigned int>(Schema::roundedRotationalSpeed(status.dwRPM)))));
    // The interface is derived from the whole reply rather than from bDeviceType alone.
    annotate(members["bDeviceType"], meaning(PD::ATTR_NAME_INTERFACE, Schema::driveInterfaceValueWithSSD(reply)));
    annotatePhys(members, reply);
    // Left unannotated when zero. Any nonzero value gets its meaning with a warning.
    if (status.bNDXSupport != 0)
        annotate(members["bNDXSupport"],
                 meaning(Interface::StorageMod::ArrayController::ATTR_NAME_NDX_SUPPORT,
                         Schema::externalArraySupportValue(status.bNDXSupport)),
                 WARNING);
    addSetBits(members["wExtraDeviceFlags"], status.wExtraDeviceFlags, DPD::ATTR_NAME_DEVICE_FLAG,
               EXTRA_DEVICE_FLAGS);
    addSetBits(members["bEncryptionFlags"], status.bEncryptionFlags, DPD::ATTR_NAME_ENCRYPTION_FLAGS,
               ENCRYPTION_FLAGS);
    addSetBits(members["dwMiscDriveFlags"], status.dwMiscDriveFlags & 0xFF, DPD::ATTR_NAME_MISC_DRIVE_FLAGS,
               MISC_DRIVE_FLAGS);
    annotateLinkRates(members, status);
    // Any set bit in the map marks the member critical. A zero map gets no severity.
    if (status.bRedundantPathFailureMap != 0)
        setSeverity(members["bRedundantPathFailureMap"], CRITICAL);
}

} // namespace Operations
