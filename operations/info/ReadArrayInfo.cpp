/*
 * Reads an array in two passes: its state in the top-down pass and its type in the bottom-up pass.
 * The top-down visit reads the member drives, publishes the label, then reads the logical-drive
 * layout and checks the spare sizes. It folds the collected flags into one status, and publishes
 * the predictive-spare flag last whatever the result.
 */
#include "operations/info/ReadArrayInfo.h"

#include "common/NumberParsing.h"
#include "core/OperationContext.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "operations/info/ArrayInfoRecord.h"
#include "schema/Array.h"
#include "schema/vocabulary/ArrayInfoNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;

void publish(Core::Device& device, const char* name, const std::string& value)
{
    device.addAttribute(Core::Attribute(name, Core::AttributeValue(value)), false);
}

const char* arrayStatus(Schema::Array& array, bool membersOk, bool erasing, bool spareOk, bool initializing)
{
    // The checks run in priority order: a failed physical drive outranks failed members, erasing,
    // gaps, a small spare and initializing.
    if (countDrives(array.GetFailedDriveMap()) != 0)
        return Names::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE;
    if (!membersOk)
        return Names::ATTR_VALUE_STATUS_FAILED;
    if (erasing)
        return Names::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE;
    if (array.HasAttributeValue(Names::ATTR_NAME_ARRAY_HAS_GAPS, Names::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE))
        return Names::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS;
    if (!spareOk)
        return Names::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL;
    if (initializing)
        return Names::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE;
    return Names::ATTR_VALUE_STATUS_OK;
}

void publishPredictiveSpareFlag(Schema::Array& array)
{
    // Published only when the owning controller has predictive spare rebuild enabled; otherwise
    // any earlier value stays.
    const Common::shared_ptr<Core::Device> controller = getOwningController(array.GetSharedThis());
    if (!controller || !controller->HasAttributeValue(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                      Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED))
        return;
    publish(array, Names::ATTR_NAME_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD,
            ReadArrayInfo::hasFailedDriveFromPredictiveSpare(array)
                ? Names::ATTR_VALUE_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD_TRUE
                : Names::ATTR_VALUE_HAS_FAILED_DRIVES_FROM_PREDICTIVE_SPARE_REBUILD_FALSE);
}

} // namespace

ReadArrayInfo::ReadArrayInfo() : Core::DeviceOperation(MASK_EVERY_PASS)
{
}

Core::OperationReturn ReadArrayInfo::visit(Schema::Array& array)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const Common::shared_ptr<Core::OperationContext> run = context();
    // Bottom-up only types the array, since its logical drives have been typed by then.
    if (run && run->isBottomUp()) {
        publishArrayType(array);
        return result;
    }
    bool erasing = false;
    bool initializing = false;
    const bool membersOk = readMemberDrives(array, erasing);
    publishLabel(array);
    bool spareOk = true;
    if (result.IsSuccess()) {
        // readLayout is the step that can fail the result; the spare size is checked after it
        // either way.
        readLayout(array, !membersOk, erasing, initializing, result);
        spareOk = checkSpareDriveSize(array);
    }
    if (result.IsSuccess())
        publish(array, Names::ATTR_NAME_STATUS, arrayStatus(array, membersOk, erasing, spareOk, initializing));
    publishPredictiveSpareFlag(array);
    return result;
}

void ReadArrayInfo::publishLabel(Schema::Array& array)
{
    // An array without a number gets no label.
    if (!array.HasAttribute(Names::ATTR_NAME_ARRAY_NUMBER))
        return;
    unsigned n = ToNumber<unsigned short>(array.GetAttributeString(Names::ATTR_NAME_ARRAY_NUMBER));
    std::string label;
    // Bijective base-26: 0 gives A and 25 gives Z. For 26, 26 % 26 = 0 gives A, then n = 26 / 26 -
    // 1 = 0 gives another A, so the label is AA. Likewise 27 gives AB, 701 gives ZZ and 702 gives
    // AAA.
    for (;;) {
        label.insert(label.begin(), static_cast<char>('A' + n % 26));
        if (n <= 25)
            break;
        n = n / 26 - 1;
    }
    publish(array, Names::ATTR_NAME_ARRAY_LABEL, label);
}

std::string ReadArrayInfo::pNameImpl() const
{
    return Interface::StorageMod::Array::OPERATION_READ_ARRAY_INFO;
}

int ReadArrayInfo::pTypeImpl() const
{
    return TYPE_READ;
}

} // namespace Operations
