/*
 * Publishes a logical drive's status, encryption, redundant path, progress and spare attributes
 * from a status reply, and marks the physical drives of a running rebuild.
 * publishStatusAndProgress sets the status text first, the progress step reads that attribute
 * back, and only afterwards may the status be overwritten as unsupported. Encryption and redundant
 * path attributes appear only when the array controller above the drive's parent advertises them.
 * The predictive spare bits appear only when the owning controller has predictive spare rebuild
 * enabled. Rebuild and expansion percentages divide by block counts read back from the drive's own
 * attributes.
 */
#include "operations/info/ReadLogicalDriveInfo.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/CapabilityMask.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/DriveSets.h"
#include "operations/LogicalDriveDriveSets.h"
#include "operations/info/ArrayInfoRecord.h"
#include "operations/info/LogicalDriveProgress.h"
#include "operations/info/ReplyEntries.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/LogicalDriveValueTexts.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ArrayInfoNames.h"
#include "schema/vocabulary/ControllerFeatureNames.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

#include <cstddef>
#include <string>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;

// A 32-bit blocks-left value equal to this means the 64-bit field holds the count, provided that
// field is nonzero.
const std::uint32_t USE_EXTENDED = 0xFFFFFFFFu;
// Markers in bBigDriveRebuilding and wExtendedDriveRebuilding meaning that no drive is named.
const unsigned char NO_DRIVE = 0xFF;
const std::uint16_t NO_EXTENDED_DRIVE = 0xFFFF;
// Bit 0 of bEncryptionFlags; ENCRYPTION_FLAGS maps bits 1 to 5 in table order.
const unsigned char ENCRYPTED = 0x01;
// Bit of the configuration reply's bLogicalDriveProperty; when it is set, only the on/off
// encryption attribute is published.
const unsigned char CACHE_LOGICAL_UNIT = 0x04;
// Bit of bRedundantCablingFlags that reports a path failure.
const unsigned char REDUNDANT_PATH_FAILED = 0x02;
// The additional encryption flags are read only when both the reply's declared fixed length and
// the bytes it holds exceed this.
const std::uint32_t ADDITIONAL_ENCRYPTION_FLAGS_END = 1051;

// One boolean attribute: its name and the values written when the bit is set or clear.
struct Flag {
    const char* name;
    const char* on;
    const char* off;
};

const Flag ENCRYPTION_FLAGS[] = {
    {Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE,
     Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_FALSE},
    {Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT, Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT_TRUE,
     Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT_FALSE},
    {Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING,
     Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING_TRUE,
     Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING_FALSE},
    {Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING,
     Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING_TRUE,
     Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING_FALSE},
    {Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING,
     Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING_TRUE,
     Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING_FALSE},
};

// Bits 0 and 1 of bAdditionalEncryptionFlags.
const Flag DATA_KEY_FLAGS[] = {
    {Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE,
     Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE,
     Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_FALSE},
    {Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP,
     Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_TRUE,
     Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_FALSE},
};

// Indexed by bits 2 to 4 of bAdditionalEncryptionFlags, and indices 5 to 7 also read as no-op.
// Flags 0x0C give index 3, restore in progress.
const char* const DATA_KEY_STATUS[8] = {
    Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP,
    Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_IN_PROGRESS,
    Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_AND_SET_IN_PROGRESS,
    Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_RESTORE_IN_PROGRESS,
    Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_DELETE_IN_PROGRESS,
    Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP,
    Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP,
    Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP,
};

// Bits 0 to 7 of bSpareStatus; the spares not yet activated are those available for activation.
const Flag SPARE_FLAGS[] = {
    {Names::ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED, Names::ATTR_VALUE_VOLUME_SPARE_STATUS_DESIGNATED_TRUE,
     Names::ATTR_VALUE_VOLUME_SPARE_STATUS_DESIGNATED_FALSE},
    {Names::ATTR_NAME_VOLUME_SPARE_STATUS_REBUILDING, Names::ATTR_VALUE_VOLUME_SPARE_STATUS_REBUILDING_TRUE,
     Names::ATTR_VALUE_VOLUME_SPARE_STATUS_REBUILDING_FALSE},
    {Names::ATTR_NAME_VOLUME_SPARE_STATUS_SPARE_REBUILT, Names::ATTR_VALUE_VOLUME_SPARE_STATUS_SPARE_REBUILT_TRUE,
     Names::ATTR_VALUE_VOLUME_SPARE_STATUS_SPARE_REBUILT_FALSE},
    {Names::ATTR_NAME_VOLUME_SPARE_STATUS_ONLINE_SPARE_FAILED,
     Names::ATTR_VALUE_VOLUME_SPARE_STATUS_ONLINE_SPARE_FAILED_TRUE,
     Names::ATTR_VALUE_VOLUME_SPARE_STATUS_ONLINE_SPARE_FAILED_FALSE},
    {Names::ATTR_NAME_VOLUME_SPARE_STATUS_ACTIVATED, Names::ATTR_VALUE_VOLUME_SPARE_STATUS_ACTIVATED_TRUE,
     Names::ATTR_VALUE_VOLUME_SPARE_STATUS_ACTIVATED_FALSE},
    {Names::ATTR_NAME_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION,
     Names::ATTR_VALUE_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION_TRUE,
     Names::ATTR_VALUE_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION_FALSE},
    {Names::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE,
     Names::ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE_TRUE,
     Names::ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE_FALSE},
    {Names::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE,
     Names::ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE_TRUE,
     Names::ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE_FALSE},
};

// SPARE_FLAGS entries below this index are general spare bits; this entry and the next are the
// predictive rebuild bits, which are gated separately.
const unsigned PREDICTIVE_SPARE_BITS = 6;

void publish(Core::Device& device, const char* name, const Core::AttributeValue& value)
{
    device.addAttribute(Core::Attribute(name, value), false);
}

void publishFlag(Core::Device& device, const Flag& flag, bool on)
{
    publish(device, flag.name, on ? flag.on : flag.off);
}

bool hasValue(const Common::shared_ptr<Core::Device>& device, const char* name, const char* value)
{
    // An empty device reads as lacking the value, so a missing controller counts as the feature
    // being off.
    return device && device->HasAttributeValue(name, value);
}

Common::shared_ptr<Core::Device> controllerOfParent(Schema::LogicalDrive& drive, bool arrayControllerOnly)
{
    // The lookup starts from the parent; a drive without a parent passes an empty pointer on.
    const Common::shared_ptr<Core::Device> parent = drive.HasParent() ? drive.GetParent() : Common::shared_ptr<Core::Device>();
    return arrayControllerOnly ? getOwningArrayController(parent) : getOwningController(parent);
}

void publishEncryption(Schema::LogicalDrive& drive, const _LOGICAL_DRIVE_STATUS& status, std::size_t held)
{
    const bool encrypted = (status.bEncryptionFlags & ENCRYPTED) != 0;
    publish(drive, Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION,
            encrypted ? Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON : Names::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(Schema::getDriveNumberAttribute(drive));
    Core::OperationReturn dropped;
    // The configuration is read only to learn whether this drive is a cache unit. A failed read
    // counts as not being one, so the detailed flags still follow.
    const bool read = executeAndReport(configuration, drive, dropped) && dropped.IsSuccess();
    const bool cacheUnit = read && (configuration.getPayload()->bLogicalDriveProperty & CACHE_LOGICAL_UNIT) != 0;
    // An unencrypted drive or a cache unit gets only the on/off attribute; its detailed flags are
    // neither published nor removed here.
    if (!encrypted || cacheUnit)
        return;
    for (unsigned bit = 1; bit <= 5; ++bit)
        publishFlag(drive, ENCRYPTION_FLAGS[bit - 1], (status.bEncryptionFlags >> bit & 1u) != 0);
    if (status.dwFixedStructureLength <= ADDITIONAL_ENCRYPTION_FLAGS_END || held <= ADDITIONAL_ENCRYPTION_FLAGS_END)
        return;
    publishFlag(drive, DATA_KEY_FLAGS[0], (status.bAdditionalEncryptionFlags & 0x01u) != 0);
    publishFlag(drive, DATA_KEY_FLAGS[1], (status.bAdditionalEncryptionFlags & 0x02u) != 0);
    publish(drive, Names::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS,
            DATA_KEY_STATUS[status.bAdditionalEncryptionFlags >> 2 & 0x07u]);
}

std::uint64_t blocksLeft(const _LOGICAL_DRIVE_STATUS& status)
{
    // An all-ones 32-bit value with a zero 64-bit field is returned as it stands, 4294967295.
    if (status.dwBlocksLeftToRecover == USE_EXTENDED && status.qwBigBlocksLeftToRecover != 0)
        return status.qwBigBlocksLeftToRecover;
    return status.dwBlocksLeftToRecover;
}

Common::shared_ptr<Core::Device> physicalDrive(const Common::shared_ptr<Core::Device>& controller, unsigned number)
{
    // Searches downward from the controller for the physical drive with this device number; the
    // result may be empty.
    Core::DeviceFinder finder(controller);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    finder.AddCriterion(Drive::ATTR_NAME_DEVICE_NUMBER, std::to_string(number));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

void setDriveStatus(const Common::shared_ptr<Core::Device>& drive, const char* status)
{
    drive->SetAttribute(Core::Attribute(Drive::ATTR_NAME_STATUS, Core::AttributeValue(status)));
}

// The drive being rebuilt, and the others of the map waiting for their turn.
void markRebuildingDrives(const Common::shared_ptr<Core::Device>& controller, unsigned rebuilding,
                          const PhysicalDriveMap& map)
{
    // Without a controller no physical drive can be found, so nothing is marked.
    if (!controller)
        return;
    if (const Common::shared_ptr<Core::Device> drive = physicalDrive(controller, rebuilding))
        setDriveStatus(drive, Drive::ATTR_VALUE_STATUS_REBUILDING);
    // Only drives whose status reads OK become rebuild-wait, so a drive already marked rebuilding
    // by an earlier call keeps that status.
    for (std::uint32_t number = 0; number < driveCapacity(map); ++number) {
        if (number == rebuilding || !map.isSet(number))
            continue;
        const Common::shared_ptr<Core::Device> drive = physicalDrive(controller, number);
        if (drive && drive->HasAttributeValue(Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK))
            setDriveStatus(drive, Drive::ATTR_VALUE_STATUS_REBUILD_WAIT);
    }
}

// Which drive the status names as being rebuilt: the byte, the word, or (neither given) every
// drive whose own rebuild percentage is under way.
void markFromStatus(Schema::LogicalDrive& drive, const ReadLogicalDriveInfo::StatusReply& reply,
                    const PhysicalDriveMap& map)
{
    const Common::shared_ptr<Core::Device> controller = getOwningController(drive.GetSharedThis());
    const _LOGICAL_DRIVE_STATUS& status = *reply;
    // The byte takes priority over the word. The per-drive percentages are checked only when
    // neither names a drive and the drive allows more than the regular count of physical devices.
    if (status.bBigDriveRebuilding != NO_DRIVE) {
        markRebuildingDrives(controller, status.bBigDriveRebuilding, map);
    } else if (status.wExtendedDriveRebuilding != NO_EXTENDED_DRIVE) {
        markRebuildingDrives(controller, status.wExtendedDriveRebuilding, map);
    } else if (drive.getMaxPhysicalDevices() > BMICDevice::REGULAR_MAX_PHYSICAL_DEVICES) {
        const unsigned devices = drive.getMaxPhysicalDevices();
        for (unsigned number = 0; number < devices; ++number) {
            std::uint64_t percent = 0;
            // A drive counts as under way at 1 to 99 percent, but not at 0 or 100. Each such drive
            // gets its own call, so several can end up marked rebuilding.
            if (replyEntry(reply, status.wOffsetToDriveRebuildPercentage, number, 1, percent) && percent >= 1 &&
                percent <= 99)
                markRebuildingDrives(controller, number, map);
        }
    }
}

void publishRebuild(Schema::LogicalDrive& drive, const ReadLogicalDriveInfo::StatusReply& reply, std::uint64_t left)
{
    // The set of drives the reply lists as rebuilding; it guides the status marking and gives the
    // drive count for the fault tolerance percent.
    const PhysicalDriveMap map = readDriveSet(reply.get(), reply.byteSize(), LOGICAL_DRIVE_REBUILDING_DRIVES, drive);
    markFromStatus(drive, reply, map);
    publish(drive, Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, std::to_string(left));
    double percent = 0;
    // Percent is measured against the blocks-per-drive attribute: 1000 blocks with 250 left gives
    // 75. A total that parses as 0 stops here, after the blocks left have been published.
    if (!progressPercent(ToNumber<std::uint64_t>(drive.GetAttributeString(Names::ATTR_NAME_BLOCKS_PER_DRIVE)), left,
                         percent))
        return;
    publish(drive, Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE, percentText(percent));
    double restored = 0;
    // The tolerance is the count readIdentityAndConfiguration published. When the map lists more
    // drives than that, or no failure is tolerated, this attribute stays absent.
    if (faultTolerancePercent(ToNumber<std::uint16_t>(drive.GetAttributeString(Names::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE)),
                              countDrives(map), percent, restored))
        publish(drive, Names::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE, percentText(restored));
}

void publishProgress(Schema::LogicalDrive& drive, const ReadLogicalDriveInfo::StatusReply& reply)
{
    const std::uint64_t left = blocksLeft(*reply);
    // All six progress attributes are cleared first, so only those of the drive's current state
    // remain.
    for (const char* name : {Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND,
                             Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE,
                             Names::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE,
                             Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE,
                             Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED})
        drive.RemoveAttribute(name);
    // This is the status published at the start of publishStatusAndProgress, which must therefore
    // run before this.
    const std::string status = drive.GetAttributeString(Names::ATTR_NAME_STATUS);
    double percent = 0;
    if (status == Names::ATTR_VALUE_STATUS_RECOVERING) {
        publishRebuild(drive, reply, left);
    } else if (status == Names::ATTR_VALUE_STATUS_READY_FOR_RECOVERY) {
        publish(drive, Names::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, std::to_string(left));
        publish(drive, Names::ATTR_NAME_REBUILD_PERCENT_COMPLETE, percentText(0));
    } else if (status == Names::ATTR_VALUE_STATUS_EXPANDING || status == Names::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING ||
               status == Names::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION) {
        publish(drive, Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, std::to_string(left));
        if (progressPercent(ToNumber<std::uint64_t>(drive.GetAttributeString(Names::ATTR_NAME_USEABLE_BLOCKS)), left,
                            percent))
            publish(drive, Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE, percentText(percent));
    } else if (status == Names::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION) {
        publish(drive, Names::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, std::to_string(left));
        publish(drive, Names::ATTR_NAME_EXPAND_PERCENT_COMPLETE, percentText(0));
    } else if (status == Names::ATTR_VALUE_STATUS_RPI_IN_PROGRESS &&
               progressPercent(ToNumber<std::uint64_t>(drive.GetAttributeString(Names::ATTR_NAME_BLOCKS_PER_DRIVE)),
                               left, percent)) {
        publish(drive, Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, percent);
    }
}

void publishEventFlags(Schema::LogicalDrive& drive, const _LOGICAL_DRIVE_STATUS& status)
{
    // Each event attribute exists only while its byte is nonzero; the remove clears it otherwise.
    drive.RemoveAttribute(Names::ATTR_NAME_MEDIA_EXCHANGE_READY);
    if (status.bMediaExchanged != 0)
        publish(drive, Names::ATTR_NAME_MEDIA_EXCHANGE_READY, Names::ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE);
    drive.RemoveAttribute(Names::ATTR_NAME_EXPAND_FAILURE);
    if (status.bExpandFailure != 0)
        publish(drive, Names::ATTR_NAME_EXPAND_FAILURE, Names::ATTR_VALUE_EXPAND_FAILURE_TRUE);
}

} // namespace

void ReadLogicalDriveInfo::publishStatusAndProgress(Schema::LogicalDrive& drive, const StatusReply& reply)
{
    const _LOGICAL_DRIVE_STATUS& status = *reply;
    const Common::shared_ptr<Core::Device> controller = controllerOfParent(drive, true);
    // Set before anything else because publishProgress reads it back.
    publish(drive, Names::ATTR_NAME_STATUS, Schema::logicalDriveStatusValue(reply));
    // The reply's held size is passed so the additional encryption flags are read only when they
    // lie within the bytes received.
    if (hasValue(controller, Controller::ATTR_NAME_ENCRYPTION_ENABLED, Controller::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE))
        publishEncryption(drive, status, reply.byteSize());
    if (hasValue(controller, Controller::ATTR_NAME_MULTI_PATH_SUPPORTED, Controller::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE))
        publish(drive, Names::ATTR_NAME_MULTI_DOMAIN_STATUS,
                (status.bRedundantCablingFlags & REDUNDANT_PATH_FAILED) != 0 ? Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                                                                            : Names::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
    // Must come after the status publish and before the override below, so that progress follows
    // the status the reply reported.
    publishProgress(drive, reply);
    publishEventFlags(drive, status);
    // Overwrites the status as unsupported when the controller lacks SSD caching (or none is
    // found) and the drive's caching association is anything other than none, including absent.
    if (!hasValue(controller, Controller::ATTR_NAME_SSD_CACHING_SUPPORTED, Controller::ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE) &&
        !drive.HasAttributeValue(Names::ATTR_NAME_CACHING_ASSOCIATION, Names::ATTR_VALUE_CACHING_ASSOCIATION_NONE))
        publish(drive, Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER);
}

void ReadLogicalDriveInfo::publishVolumeSpareStatus(Schema::LogicalDrive& drive, const StatusReply& reply)
{
    const unsigned char spares = reply->bSpareStatus;
    // Bits 0 to 5 are published only when the global experimental switch is on.
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental)
        for (unsigned bit = 0; bit < PREDICTIVE_SPARE_BITS; ++bit)
            publishFlag(drive, SPARE_FLAGS[bit], (spares >> bit & 1u) != 0);
    // This lookup uses getOwningController, whereas publishStatusAndProgress looks up the array
    // controller.
    const Common::shared_ptr<Core::Device> controller = controllerOfParent(drive, false);
    // Bits 6 and 7 are published only when predictive spare rebuild is enabled; otherwise they
    // keep their earlier values.
    if (hasValue(controller, Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                 Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED))
        for (unsigned bit = PREDICTIVE_SPARE_BITS; bit < 8; ++bit)
            publishFlag(drive, SPARE_FLAGS[bit], (spares >> bit & 1u) != 0);
}

} // namespace Operations
