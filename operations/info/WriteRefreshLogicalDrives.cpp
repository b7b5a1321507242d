/*
 * Offers a write on arrays that reads each logical drive's configuration and status from the
 * controller and writes the configuration straight back. WriteRefreshLogicalDrivesFilter decides
 * availability first. It requires an array with an owning controller and at least one logical
 * drive, whose status reports a failed physical drive, with no failed data drive, and whose owner
 * has transformation cache on the controllers below it. visit then finds the logical drives under
 * the array and calls refresh for each, with the array as transport and one shared result. refresh
 * picks its write from the unit status it has just read.
 */
#include "operations/info/WriteRefreshLogicalDrives.h"

#include "commands/BmicTraits.h"
#include "commands/LogicalDriveCommand.h"
#include "common/NumberParsing.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/DiagnosticModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/OwningController.h"
#include "operations/DriveSets.h"
#include "schema/Array.h"
#include "schema/vocabulary/ArrayInfoNames.h"
#include "schema/vocabulary/LogicalDriveInfoNames.h"
#include "schema/vocabulary/PhysicalDriveNames.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Volume = Interface::StorageMod::LogicalDrive;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::StorageMod::UnavailableOperationReason;
namespace Unavailable = Interface::ZOLTMod::UnavailableOperationReason;

// The bUnitStatus value in the status reply that sends refresh down the SET path instead of CHANGE
// plus bypass.
const unsigned char FAILED = 1;

// True only when some device in the array's data-drive association reports status FAILED; an array
// without that association, or with an empty one, counts as having none.
bool hasFailedDataDrive(Core::Device& array)
{
    if (!array.HasAssociation(ArrayNames::ASSOCIATION_DATA_DRIVE))
        return false;
    const Common::shared_ptr<Core::DeviceAssociation> drives = array.GetAssociation(ArrayNames::ASSOCIATION_DATA_DRIVE);
    for (Core::DeviceList::iterator it = drives->DevicesBegin(); it != drives->DevicesEnd(); ++it)
        if ((*it)->GetAttributeString(Drive::ATTR_NAME_STATUS) == Drive::ATTR_VALUE_STATUS_FAILED)
            return true;
    return false;
}

// A controller below the owner without cache memory to transform with.
bool lacksTransformationCache(const Common::shared_ptr<Core::Device>& owner)
{
    Core::DeviceList controllers;
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    finder.Find(controllers, Core::DeviceFinder::DIRECTION_DOWN);
    // One controller is enough to refuse: a missing size attribute or the exact text "0" counts as
    // no cache. When the finder returns no controllers, nothing is refused for cache.
    for (Core::DeviceList::iterator it = controllers.begin(); it != controllers.end(); ++it)
        if (!(*it)->HasAttribute(Controller::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) ||
            (*it)->GetAttributeString(Controller::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) == "0")
            return true;
    return false;
}

// Marks the verdict unavailable for transformation size zero and attaches a comment and a fix hint
// as plain attributes; the fix hint's attribute name is given as literal text, not as a vocabulary
// constant.
void refuseForCache(Core::FilterReturn& verdict)
{
    verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO);
    verdict.SetAttribute(Core::Attribute(Unavailable::ATTR_NAME_UNAVAILABLE_REASON_COMMENT,
                                         Core::AttributeValue("There is no cache memory - ATTR_NAME_TRANSFORMATION_CACHE_SIZE = 0 "
                                                              "or doesn't exist")));
    verdict.SetAttribute(Core::Attribute("ATTR_NAME_FIX_ADVICE", Core::AttributeValue("Repair or add a cache board")));
}

class WriteRefreshLogicalDrivesFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        Schema::Array* array = dynamic_cast<Schema::Array*>(device.get());
        const Common::shared_ptr<Core::Device> owner = getOwningController(device);
        // The checks run in this order, and the first one that fails sets the only reason given.
        // The array pointer is tested before any use. A non-array device, an array without an
        // owning controller, or one whose logical drive map holds no drive is NOT_APPLICABLE;
        // status, data drives and cache are examined only after that.
        if (!array || !owner || !holdsAnyDrive(array->GetLogicalDriveMap()))
            verdict.setUnavailable(Unavailable::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        else if (!array->HasAttributeValue(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE))
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK);
        else if (hasFailedDataDrive(*array))
            verdict.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE);
        else if (lacksTransformationCache(owner))
            refuseForCache(verdict);
        return verdict;
    }
};

// One logical drive: its configuration and status read from the controller, then written back.
void refresh(BMICDevice& transport, unsigned short number, Core::OperationReturn& result)
{
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(number);
    configuration.setBypassCache(true);
    // Stops on a failed send or a non-success result, before anything is written; the same test
    // follows the status sense.
    if (!executeAndReport(configuration, transport, result) || !result.IsSuccess())
        return;
    // The configuration reply is set aside here and becomes the payload of whichever write
    // follows.
    const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> copy = configuration.getPayload();
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(number);
    status.setBypassCache(true);
    if (!executeAndReport(status, transport, result) || !result.IsSuccess())
        return;
    // Only unit status 1 takes SET and returns; any other value, such as 0, takes CHANGE followed
    // by the bypass.
    if (status.getPayload()->bUnitStatus == FAILED) {
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, 0, copy);
        executeAndReport(set, transport, result);
        return;
    }
    SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait> change(number, 0, copy);
    executeAndReport(change, transport, result);
    // CHANGE's outcome is not tested before the bypass is sent; both report into result, and visit
    // goes on to the next drive only if result is still success.
    NoTransferLogicalDriveCommand<BypassVolumeStateTrait> bypass(number);
    executeAndReport(bypass, transport, result);
}

} // namespace

WriteRefreshLogicalDrives::WriteRefreshLogicalDrives() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteRefreshLogicalDrives::visit(Schema::Array& array)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    Core::DeviceList drives;
    Core::DeviceFinder finder(array.GetSharedThis());
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, Volume::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    finder.Find(drives, Core::DeviceFinder::DIRECTION_DOWN);
    // Testing result in the loop condition ends the run after the first drive whose refresh left a
    // failure; later drives are not touched.
    for (Core::DeviceList::iterator it = drives.begin(); it != drives.end() && result.IsSuccess(); ++it)
        refresh(array, static_cast<unsigned short>(
                           ToNumber<unsigned long long>((*it)->GetAttributeString(Volume::ATTR_NAME_DRIVE_NUMBER)) & 0xFFFFu),
                result);
    return result;
}

std::string WriteRefreshLogicalDrives::pNameImpl() const
{
    return Interface::DiagnosticMod::Array::OPERATION_WRITE_REFRESH_LOGICAL_DRIVES;
}

int WriteRefreshLogicalDrives::pTypeImpl() const
{
    return TYPE_WRITE;
}

// A new, stateless filter on each call.
Common::shared_ptr<Core::Filter> WriteRefreshLogicalDrives::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteRefreshLogicalDrivesFilter());
}

} // namespace Operations
