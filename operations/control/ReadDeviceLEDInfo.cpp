/*
 * Reports the identify-LED state of an array controller from a freshly sensed maintenance record.
 * It senses the record, checks that the drive entries fit for the controller's maximum drive
 * count, then counts the nonzero entries. It publishes the duration, the elapsed time and that
 * count. Each step returns early on failure, keeping whatever the failed step put in the result.
 */
#include "operations/control/ReadDeviceLEDInfo.h"

#include "core/Module.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "operations/control/MaintenanceRecord.h"
#include "schema/ArrayController.h"

namespace Operations {

namespace {

// These names are not constants of the vocabulary.
const char* const ORIGINAL_DURATION = "ATTR_NAME_IDENTIFY_ORIGINAL_DURATION";
const char* const ELAPSED_DURATION = "ATTR_NAME_IDENTIFY_ELAPSED_DURATION";
const char* const DEVICES_IDENTIFYING = "ATTR_NAME_NUM_DEVICES_IDENTIFYING";

void publish(Core::OperationReturn& result, const char* name, unsigned int value)
{
    // Values are published as unsigned decimal text produced by formatUnsigned.
    result.addAttribute(Core::Attribute(name, Core::AttributeValue(formatUnsigned(value))), false);
}

} // namespace

ReadDeviceLEDInfo::ReadDeviceLEDInfo() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}

Core::OperationReturn ReadDeviceLEDInfo::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    MaintenanceRecord record;
    if (!senseMaintenance(controller, record, result))
        return result;
    const std::uint16_t drives = controller.getMaxPhysicalDevices();
    // This check must pass before the entries are built, so that the entries built next stay
    // inside the record.
    if (!maintenanceEntriesFit(record, drives, result))
        return result;
    const MaintenanceDriveEntries entries(record, drives);
    unsigned int identifying = 0;
    // Any nonzero byte counts, not only bit 0; for example, entries 0, 1, 0, 3 give 2.
    for (std::uint32_t drive = 0; drive < entries.getLength(); ++drive)
        if (entries.data()[drive] != 0)
            ++identifying;
    const unsigned int duration = record->dwDuration;
    publish(result, ORIGINAL_DURATION, duration);
    // Elapsed time is published only when a duration is set; with a duration of 0, only two
    // attributes appear.
    if (duration != 0)
        publish(result, ELAPSED_DURATION, record->dwElapsed);
    publish(result, DEVICES_IDENTIFYING, identifying);
    return result;
}

std::string ReadDeviceLEDInfo::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_READ_DEVICE_LED_INFO;
}

int ReadDeviceLEDInfo::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
