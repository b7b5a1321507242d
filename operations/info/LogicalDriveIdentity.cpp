/*
 * Publishes a logical drive's identity and layout as device attributes, first from a configuration
 * reply and then from further commands sent to the drive. readIdentityAndConfiguration is the
 * entry point. It maps reply fields through small value-table helpers and derives the RAID text
 * first, because the parity attributes depend on it. It then asks the identify command for the
 * label and unique identifier, and falls back to a volume identification page for the identifier.
 * Optional attributes are removed before their conditional publish, so a value from an earlier
 * read cannot survive once its condition fails.
 */
#include "operations/info/ReadLogicalDriveInfo.h"

#include "commands/BmicTraits.h"
#include "commands/InquiryCommands.h"
#include "commands/LogicalDriveCommand.h"
#include "common/HexText.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/LogicalDriveValueTexts.h"
#include "schema/vocabulary/ArrayInfoNames.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"

#include <cstdio>
#include <string>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;
namespace ArrayNames = Interface::StorageMod::Array;

// Value of bDataDistributionMode for which the parity group count is published.
const unsigned char PARITY_GROUPS = 7;
// Bits of the same bBIOSDisableFlag byte, which carries both the boot state and the hidden state.
const unsigned char BOOT_DISABLED = 0x01;
const unsigned char HIDDEN = 0x02;
// Bit of bConfigurationFlags that adds the potential stripe size lock-up state.
const unsigned char STRIPE_SIZE_LOCK_UP = 0x01;
// Bit of bMoreUnitFlags: set reads as roaming spares, clear as dedicated.
const unsigned char ROAMING_SPARES = 0x01;
// Bytes of sVolumeLabel that labelText reads, so the label buffer must hold at least this many.
const unsigned LABEL_LENGTH = 64;
// Bytes of identifier published in hex from either source; the fallback buffer holds 32, but only
// these are used.
const unsigned IDENTIFIER_LENGTH = 16;

void publish(Core::Device& device, const char* name, const Core::AttributeValue& value)
{
    device.addAttribute(Core::Attribute(name, value), false);
}

const char* parityShiftValue(unsigned char factor)
{
    // Only the factors 0, 4 and 64 have a name; any other factor, such as 8, reads as unknown.
    switch (factor) {
    case 0:
        return Names::ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE;
    case 4:
        return Names::ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES;
    case 64:
        return Names::ATTR_VALUE_PARITY_SHIFT_NEVER;
    default:
        return Names::ATTR_VALUE_PARITY_SHIFT_UNKNOWN;
    }
}

const char* parityDistributionValue(unsigned char mode)
{
    static const char* const VALUES[4] = {
        Names::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC, Names::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC,
        Names::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC, Names::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC};
    // Only the low two bits choose the entry, so no mode can index past the table: mode 6 (binary
    // 110) gives index 2, left symmetric.
    return VALUES[mode & 0x03u];
}

bool hasParity(const std::string& raid)
{
    // Every RAID text other than these four counts as having parity, including any text
    // raidLevelValue returns beyond the named levels.
    return raid != Names::ATTR_VALUE_RAID_0 && raid != Names::ATTR_VALUE_RAID_1 && raid != Names::ATTR_VALUE_RAID_10 &&
           raid != Names::ATTR_VALUE_RAID_1E;
}

// Read from the end: a run of NUL and unprintable bytes there is dropped when the label ends in
// NUL; every other one reads as a blank.
std::string labelText(const char* label)
{
    std::string text;
    bool trailing = label[LABEL_LENGTH - 1] == '\0';
    // A label of "DATA" followed by 60 NULs reads as "DATA". "AB", a NUL, "CD", then NULs to the
    // end reads as "AB CD", because the inner NUL comes after a printable byte has ended the
    // trailing run.
    for (unsigned i = LABEL_LENGTH; i-- > 0;) {
        const unsigned char byte = static_cast<unsigned char>(label[i]);
        if (byte >= 0x20 && byte <= 0x7E) {
            text.insert(text.begin(), static_cast<char>(byte));
            trailing = false;
        } else if (!trailing) {
            text.insert(text.begin(), ' ');
        }
    }
    return text;
}

std::string twoDigits(unsigned value)
{
    // Pads values below 10 with one zero: 7 gives "07", 12 gives "12". The fields passed in are at
    // most 63, so the result is always two digits.
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string backupTimestamp(std::uint32_t packed)
{
    // Bits 20 to 31 print whole, then bits 16 to 19, 11 to 15, 6 to 10 and 0 to 5 as two-digit
    // fields in the form whole-aa-bb cc:dd. For example, a value whose bits 16 to 19 hold 3 shows
    // "-03-" there.
    return std::to_string(packed >> 20) + "-" + twoDigits(packed >> 16 & 0x0Fu) + "-" + twoDigits(packed >> 11 & 0x1Fu) +
           " " + twoDigits(packed >> 6 & 0x1Fu) + ":" + twoDigits(packed & 0x3Fu);
}

bool allZero(const unsigned char* bytes, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

void publishNameAndIdentifier(Schema::LogicalDrive& drive)
{
    // Removed first so the check after the identify command tells whether that command produced an
    // identifier, and so a stale one is gone when neither source yields one.
    drive.RemoveAttribute(Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(Schema::getDriveNumberAttribute(drive));
    // When identify fails, the name attribute is left as it was; only the identifier has been
    // cleared.
    if (identify.execute(drive)) {
        const _IDENTIFY_LOGICAL_DRIVE& reply = *identify.getPayload();
        publish(drive, Names::ATTR_NAME_LOGICAL_DRIVE_NAME, labelText(reply.sVolumeLabel));
        // An all-zero identifier counts as none, which sends the code on to the fallback page.
        if (!allZero(reply.bPage83Identifier, IDENTIFIER_LENGTH))
            publish(drive, Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER,
                    Common::toHexString(reply.bPage83Identifier, IDENTIFIER_LENGTH, ""));
    }
    if (drive.HasAttribute(Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER))
        return;
    unsigned char identifier[32] = {};
    VolumeIdentification page(identifier);
    // The page writes into the 32-byte buffer; its first IDENTIFIER_LENGTH bytes are published
    // only when the command succeeds.
    if (page.execute(drive))
        publish(drive, Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, Common::toHexString(identifier, IDENTIFIER_LENGTH, ""));
}

Common::shared_ptr<Core::Device> firstParentArray(Schema::LogicalDrive& drive)
{
    Core::DeviceFinder finder(drive.GetSharedThis());
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, ArrayNames::ATTR_VALUE_TYPE_ARRAY);
    // The result may be empty when no array lies above the drive; the caller checks for that.
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_UP);
}

// An encrypted logical drive on an array of accelerated I/O, on a controller that cannot mix the
// two. The encryption state is the one the previous read published.
void publishMixingWarning(Schema::LogicalDrive& drive)
{
    // Cleared first so the warning disappears as soon as any one of the conditions below stops
    // holding.
    drive.RemoveAttribute(Controller::ATTR_NAME_ENCRYPTION_MERVO_MIXING_WARNING);
    const Common::shared_ptr<Core::Device> array = firstParentArray(drive);
    const Common::shared_ptr<Core::Device> controller = getOwningArrayController(drive.GetSharedThis());
    if (array && controller &&
        array->HasAttributeValue(ArrayNames::ATTR_NAME_ACCELERATION_MODE,
                                 ArrayNames::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH) &&
        drive.HasAttributeValue(Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON) &&
        controller->HasAttributeValue(Controller::ATTR_NAME_ENCRYPTION_MERVO_MIXING_SUPPORTED,
                                      Controller::ATTR_VALUE_ENCRYPTION_MERVO_MIXING_SUPPORTED_FALSE))
        publish(drive, Controller::ATTR_NAME_ENCRYPTION_MERVO_MIXING_WARNING,
                Controller::ATTR_VALUE_ENCRYPTION_MERVO_MIXING_WARNING_TRUE);
}

} // namespace

void ReadLogicalDriveInfo::readIdentityAndConfiguration(Schema::LogicalDrive& drive, const ConfigReply& reply)
{
    const _LOGICAL_DRIVE_CONFIG& config = *reply;
    publish(drive, Names::ATTR_NAME_SIGNATURE, std::to_string(config.dwSignature));
    publish(drive, Names::ATTR_NAME_SIGNATURE_OTHER, std::to_string(config.dwOtherVolumeSignature));
    publish(drive, Names::ATTR_NAME_IS_VOLUME_HIDDEN,
            (config.bBIOSDisableFlag & HIDDEN) != 0 ? Names::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE
                                                    : Names::ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE);
    publish(drive, "ATTR_NAME_DRIVE_MIX",
            config.bDriveTypeMixFlag == 1 ? "ATTR_VALUE_DRIVE_MIX_TRUE" : "ATTR_VALUE_DRIVE_MIX_FALSE");
    // Only the low byte of the fault tolerance mode enters the RAID choice, together with the
    // distribution mode and the count of drives used for fault tolerance; hasParity below depends
    // on the resulting text.
    const std::string raid = Schema::raidLevelValue(static_cast<unsigned char>(config.wFaultToleranceMode & 0xFFu),
                                                    config.bDataDistributionMode,
                                                    config.wDrivesConsumedForFaultTolerance);
    publish(drive, Names::ATTR_NAME_RAID, raid);
    // Removed, then republished only for parity-group distribution, so a drive moved off that mode
    // loses the count.
    drive.RemoveAttribute(Names::ATTR_NAME_PARITY_GROUP_COUNT);
    if (config.bDataDistributionMode == PARITY_GROUPS)
        publish(drive, Names::ATTR_NAME_PARITY_GROUP_COUNT, config.bNumberOfParityGroups);
    publish(drive, Names::ATTR_NAME_STRIPE_SIZE, std::to_string(config.wDistribution));
    std::uint64_t dataOffset = 0, blocksPerDrive = 0;
    // Fills both outputs; only the data offset is published here.
    Schema::getDataOffsetAndBlocksPerDrive(drive, reply, dataOffset, blocksPerDrive);
    publish(drive, Names::ATTR_NAME_DATA_OFFSET, std::to_string(dataOffset));
    // The rebuild progress code reads this count back as the tolerance for its fault tolerance
    // percentage.
    publish(drive, Names::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE, std::to_string(config.wDrivesConsumedForFaultTolerance));
    drive.RemoveAttribute(Names::ATTR_NAME_PARITY_SHIFT);
    drive.RemoveAttribute(Names::ATTR_NAME_PARITY_DISTRIBUTION);
    // Shift and distribution are published only for parity levels; for RAID 0, 1, 10 and 1E both
    // stay removed.
    if (hasParity(raid)) {
        publish(drive, Names::ATTR_NAME_PARITY_SHIFT, parityShiftValue(config.bParityShiftFactor));
        publish(drive, Names::ATTR_NAME_PARITY_DISTRIBUTION, parityDistributionValue(config.bParityDistributionMode));
    }
    publish(drive, Names::ATTR_NAME_BOOT_SUPPORT,
            (config.bBIOSDisableFlag & BOOT_DISABLED) != 0 ? Names::ATTR_VALUE_BOOT_SUPPORT_DISABLED
                                                           : Names::ATTR_VALUE_BOOT_SUPPORT_ENABLED);
    // This only adds a state; a clear bit removes nothing here.
    if ((config.bConfigurationFlags & STRIPE_SIZE_LOCK_UP) != 0)
        Schema::addLogicalDriveState(drive, Names::ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP);
    publishNameAndIdentifier(drive);
    // A zero timestamp means none, and nothing is published.
    if (config.dwBackupTimestamp != 0)
        publish(drive, Names::ATTR_NAME_BACKUP_TIMESTAMP, backupTimestamp(config.dwBackupTimestamp));
    publish(drive, "ATTR_NAME_SPARE_REBUILD_MODE",
            (config.bMoreUnitFlags & ROAMING_SPARES) != 0 ? "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"
                                                          : "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED");
    // Runs last; it reads the encryption attribute that publishStatusAndProgress sets, not
    // anything published above.
    publishMixingWarning(drive);
}

} // namespace Operations
