/*
 * Re-enumerates the visited device in one of three scopes chosen by the REENUMERATE_TYPE argument.
 * The logical scope hands Device::Reenumerate a LogicalReenumeratePredicate, which limits
 * discovery, descent and write-operation registration to the controller, arrays and logical
 * drives. The physical scope refreshes the device and then runs enclosurePass. Any other value
 * re-enumerates with the base predicate. pCapabilityImpl offers the two extra scopes only on array
 * controllers, and the filter defers to the controller-status check.
 */
#include "operations/control/WriteStorageReenumerate.h"

#include "core/Device.h"
#include "core/DeviceFinder.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/Framework.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/FilterControllerStatusNoEncryptionLockoutCheck.h"
#include "operations/control/AssociationSupport.h"
#include "operations/control/CapabilityNodes.h"
#include "schema/vocabulary/ControlNames.h"

namespace Operations {

namespace {

namespace SM = Interface::StorageMod;
namespace DeviceNames = Interface::StorageMod::Device;

// An empty list counts as success, so a re-enumeration that returns no results passes.
bool allSucceeded(const Core::OperationReturnList& results)
{
    for (Core::OperationReturnList::const_iterator result = results.begin(); result != results.end(); ++result)
        if (!result->IsSuccess())
            return false;
    return true;
}

bool reenumerated(Core::Device& device, Core::Device::ReenumeratePredicate& predicate)
{
    return allSucceeded(device.Reenumerate(predicate));
}

// Runs the named discovery on the controller when it offers it, then re-enumerates every device
// of the kind found below, each even after another failed.
bool enclosurePass(Core::Device& controller, const std::string& kind, const std::string& discovery)
{
    // A controller without the discovery operation goes straight to the re-enumeration. One whose
    // discovery fails returns false before any device is touched.
    if (controller.HasOperation(discovery)) {
        if (!controller.PerformOperation(controller.GetOperation(discovery)).IsSuccess())
            return false;
    }
    Core::DeviceList found;
    Core::DeviceFinder finder(controller.GetSharedThis());
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, kind);
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    bool ok = true;
    for (Core::DeviceList::iterator device = found.begin(); device != found.end(); ++device) {
        Core::Device::ReenumeratePredicate everything;
        // The call sits before && ok so that short-circuiting never skips it once ok has turned
        // false.
        ok = reenumerated(**device, everything) && ok;
    }
    return ok;
}

bool isLogicalSide(const std::string& kind)
{
    return kind == SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER || kind == SM::Array::ATTR_VALUE_TYPE_ARRAY
        || kind == SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
}

class WriteStorageReenumerateFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        FilterControllerStatusNoEncryptionLockoutCheck controllerStatus;
        return controllerStatus.apply(device);
    }
};

} // namespace

bool LogicalReenumeratePredicate::RunDiscoverOperation(Common::shared_ptr<Core::Device>& device, std::string& name)
{
    // A controller may run only the array discovery, arrays and logical drives may run any
    // discovery, and every other kind runs none.
    const std::string kind = kindOf(*device);
    if (kind == SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)
        return name == SM::ArrayController::OPERATION_DISCOVER_ARRAYS;
    return kind == SM::Array::ATTR_VALUE_TYPE_ARRAY || kind == SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
}

bool LogicalReenumeratePredicate::DescendInto(Common::shared_ptr<Core::Device>& device, bool)
{
    // True only for the controller, array and logical drive kinds; the processing flag is ignored.
    return isLogicalSide(kindOf(*device));
}

bool LogicalReenumeratePredicate::RegisterWriteOperation(Common::shared_ptr<Core::Device>& device, std::string&)
{
    // Reuses the three kinds of descent and ignores the operation name, so every write operation
    // of those devices is registered and none of the others.
    return DescendInto(device, true);
}

bool LogicalReenumeratePredicate::MarkChildrenDeleted(Common::shared_ptr<Core::Device>& device)
{
    // The controller itself gets false here, unlike in DescendInto, so only arrays and logical
    // drives have their children marked.
    const std::string kind = kindOf(*device);
    return kind == SM::Array::ATTR_VALUE_TYPE_ARRAY || kind == SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
}

WriteStorageReenumerate::WriteStorageReenumerate() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}

Core::OperationReturn WriteStorageReenumerate::visit(Core::Device& device)
{
    Core::OperationReturn result;
    // Held for the run: while the re-enumeration waits, another thread may drop the device.
    const Common::shared_ptr<Core::Device> self = device.GetSharedThis();
    // If GetSharedThis gives no pointer, FAILURE is returned without re-enumerating anything.
    if (!self)
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    // A missing argument means the default scope. Any text other than LOGICAL or PHYSICAL, the
    // default included, takes the last branch and re-enumerates the whole subtree.
    const std::string scope = hasArgument(DeviceNames::ATTR_NAME_REENUMERATE_TYPE)
        ? getArgumentString(DeviceNames::ATTR_NAME_REENUMERATE_TYPE)
        : std::string(DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_DEFAULT);
    bool ok = false;
    if (scope == DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_LOGICAL) {
        LogicalReenumeratePredicate logical;
        ok = reenumerated(*self, logical);
    } else if (scope == DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL) {
        // Both steps run before their results are combined, so the enclosure pass still happens
        // when the refresh fails.
        const bool refreshed = allSucceeded(self->Refresh());
        const bool enclosures =
            enclosurePass(*self, SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, SM::ArrayController::OPERATION_DISCOVER_STORAGE_ENCLOSURES);
        ok = refreshed && enclosures;
    } else {
        Core::Device::ReenumeratePredicate everything;
        ok = reenumerated(*self, everything);
    }
    if (!ok)
        result.Merge(Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE));
    return result;
}

Common::shared_ptr<Core::Capability> WriteStorageReenumerate::pCapabilityImpl(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> scopes = settingClass(DeviceNames::ATTR_NAME_REENUMERATE_TYPE);
    // The default scope is always offered and flagged as the default. A null device or any device
    // that is not an array controller gets only this one.
    scopes->AddCapability(settingValue(DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_DEFAULT, true, false));
    if (device && kindOf(*device) == SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) {
        scopes->AddCapability(settingValue(DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_LOGICAL, false, false));
        scopes->AddCapability(settingValue(DeviceNames::ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL, false, false));
    }
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->AddCapability(scopes);
    return root;
}

std::string WriteStorageReenumerate::pNameImpl() const
{
    return DeviceNames::OPERATION_WRITE_REENUMERATE;
}

int WriteStorageReenumerate::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteStorageReenumerate::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteStorageReenumerateFilter());
}

} // namespace Operations
