/*
 * Reads a logical drive's information from the controller. In a bottom-up run only the logical
 * drive type is published. Otherwise readTopDown clears stale attributes, then reads the
 * configuration reply and the status reply, each feeding the static builders of
 * ReadLogicalDriveInfo, and finishes with erase progress and surface status. A failed
 * configuration read stops the status read, and a failed status read stops the rest. Boot-target
 * marking follows either path while the result is still success.
 */
#include "operations/info/ReadLogicalDriveInfo.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/LogicalDriveCommand.h"
#include "core/OperationContext.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/info/ReplyEntries.h"
#include "schema/LogicalDrive.h"
#include "schema/LogicalDriveAttributes.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"

#include <cstddef>

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

// Width passed to replyEntry for one logical drive's erase entry.
const unsigned ERASE_ENTRY_WIDTH = 2;

// Indexed by the low three bits of the erase word, so all eight possible values have an entry.
const char* const ERASE_STATUS[8] = {
    Names::ATTR_VALUE_ERASE_STATUS_ERASING,   Names::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE,
    Names::ATTR_VALUE_ERASE_STATUS_ERASING,   Names::ATTR_VALUE_ERASE_STATUS_COMPLETED,
    Names::ATTR_VALUE_ERASE_STATUS_FAILED,    Names::ATTR_VALUE_ERASE_STATUS_ABORTED,
    Names::ATTR_VALUE_ERASE_STATUS_ERASING,   Names::ATTR_VALUE_ERASE_STATUS_ERASING,
};

// Indexed by bits 5 to 7 of the erase word.
const char* const ERASE_PATTERN[8] = {
    Names::ATTR_VALUE_ERASE_PATTERN_1,          Names::ATTR_VALUE_ERASE_PATTERN_2,
    Names::ATTR_VALUE_ERASE_PATTERN_3,          Names::ATTR_VALUE_ERASE_PATTERN_4,
    Names::ATTR_VALUE_ERASE_RESTRICTED_SANITIZE, Names::ATTR_VALUE_ERASE_UNRESTRICTED_SANITIZE,
    Names::ATTR_VALUE_ERASE_UNMAP,              Names::ATTR_VALUE_ERASE_PATTERN_2,
};

void publish(Core::Device& device, const char* name, const Core::AttributeValue& value)
{
    device.addAttribute(Core::Attribute(name, value), false);
}

// The erase progress of the logical drive, from the controller's per-logical-drive words. A
// word that the reply does not hold leaves the erase attributes unpublished.
void publishEraseProgress(Schema::LogicalDrive& drive)
{
    SenseControllerCommand<SenseDriveEraseProgressTrait> progress;
    if (!progress.execute(drive))
        return;
    const Common::copy_ptr<_ERASE_STATE>& reply = progress.getPayload();
    std::uint64_t word = 0;
    if (!replyEntry(reply, reply->wOffsetToLogicalDriveEraseState, Schema::getDriveNumberAttribute(drive),
                    ERASE_ENTRY_WIDTH, word))
        return;
    // Example: word 0x3242 gives status 2 (ERASING), pattern (0x3242 >> 5) & 7 = 2
    // (ERASE_PATTERN_3) and percent (0x3242 >> 8) & 0x7F = 50.
    const unsigned status = word & 0x07u;
    publish(drive, Names::ATTR_NAME_ERASE_STATUS, ERASE_STATUS[status]);
    // Pattern and percent are published only for entries 1 and 2 of ERASE_STATUS, queued for erase
    // and erasing.
    if (status != 1 && status != 2)
        return;
    publish(drive, Names::ATTR_NAME_ERASE_PATTERN, ERASE_PATTERN[word >> 5 & 0x07u]);
    // Seven percent bits allow values up to 127.
    publish(drive, Names::ATTR_NAME_ERASE_PERCENT_COMPLETE, static_cast<unsigned char>(word >> 8 & 0x7Fu));
}

void publishSurfaceStatus(Schema::LogicalDrive& drive)
{
    SenseControllerCommand<SenseSurfaceStatusTrait> surface;
    // A failed surface-status read publishes nothing and leaves the result unchanged.
    if (surface.execute(drive))
        ReadLogicalDriveInfo::publishParityAndSurfaceStatus(drive, surface.getPayload());
}

void publishBootTarget(Schema::LogicalDrive& drive)
{
    const Common::shared_ptr<Core::Device> controller = getOwningArrayController(drive.GetSharedThis());
    // The controller must have a primary boot volume attribute even when the drive matches only
    // the secondary one.
    if (!controller || !controller->HasAttribute(Controller::ATTR_NAME_BOOT_VOLUME_PRIMARY) ||
        !drive.HasAttribute(Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER))
        return;
    const std::string identifier = drive.GetAttributeString(Names::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    if (identifier == controller->GetAttributeString(Controller::ATTR_NAME_BOOT_VOLUME_PRIMARY) ||
        identifier == controller->GetAttributeString(Controller::ATTR_NAME_BOOT_VOLUME_SECONDARY))
        publish(drive, Names::ATTR_NAME_BOOT_TARGET, Names::ATTR_VALUE_BOOT_TARGET_TRUE);
}

void readTopDown(Schema::LogicalDrive& drive, Core::OperationReturn& result)
{
    // These attributes are published only under certain conditions below, so they are cleared
    // first rather than kept from an earlier read.
    for (const char* name : {Names::ATTR_NAME_STATE, Names::ATTR_NAME_ERASE_STATUS, Names::ATTR_NAME_ERASE_PATTERN,
                             Names::ATTR_NAME_ERASE_PERCENT_COMPLETE, Names::ATTR_NAME_BACKUP_TIMESTAMP,
                             Names::ATTR_NAME_BOOT_TARGET})
        drive.RemoveAttribute(name);
    const unsigned short number = Schema::getDriveNumberAttribute(drive);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(number);
    if (executeAndReport(configuration, drive, result) && result.IsSuccess()) {
        ReadLogicalDriveInfo::readIdentityAndConfiguration(drive, configuration.getPayload());
        ReadLogicalDriveInfo::publishGeometry(drive, configuration.getPayload());
        ReadLogicalDriveInfo::publishCaching(drive, configuration.getPayload());
        ReadLogicalDriveInfo::publishFullStripeSize(drive, configuration.getPayload());
    }
    // A failure now in result ends the read before the status command is sent.
    if (!result.IsSuccess())
        return;
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(number);
    if (executeAndReport(status, drive, result) && result.IsSuccess()) {
        ReadLogicalDriveInfo::publishStatusAndProgress(drive, status.getPayload());
        ReadLogicalDriveInfo::publishVolumeSpareStatus(drive, status.getPayload());
    }
    if (!result.IsSuccess())
        return;
    // Erase progress is read only once the status just published says an erase is in progress.
    if (drive.HasAttributeValue(Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS))
        publishEraseProgress(drive);
    publishSurfaceStatus(drive);
}

} // namespace

ReadLogicalDriveInfo::ReadLogicalDriveInfo() : Core::DeviceOperation(MASK_EVERY_PASS)
{
}

Core::OperationReturn ReadLogicalDriveInfo::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const Common::shared_ptr<Core::OperationContext> run = context();
    // Without a context the top-down read is done.
    if (run && run->isBottomUp())
        publishLogicalDriveType(drive);
    else
        readTopDown(drive, result);
    if (result.IsSuccess())
        publishBootTarget(drive);
    return result;
}

std::string ReadLogicalDriveInfo::pNameImpl() const
{
    return Interface::StorageMod::LogicalDrive::OPERATION_READ_LOGICAL_DRIVE_INFO;
}

int ReadLogicalDriveInfo::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
