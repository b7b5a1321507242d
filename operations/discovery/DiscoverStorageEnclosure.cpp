/*
 * Reconciles the storage enclosures under an array controller or CSMI host-bus adapter with what
 * the hardware reports. On a controller, enclosures left marked deleted are collected, the
 * controller is identified, and each enclosure bus is walked with a BusVisit that carries that
 * list. Enclosures still in the list afterwards, and still children, are removed. On an adapter,
 * the unmasked device map is turned into a CSMI topology for discoverCSMIEnclosures, and success
 * is always returned. Controllers are filtered by their controller status; other devices pass only
 * as CSMI host-bus adapters.
 */
#include "operations/discovery/DiscoverStorageEnclosure.h"

#include "commands/BmicTraits.h"
#include "commands/ControllerCommand.h"
#include "commands/transports/UnmaskedDeviceMap.h"
#include "core/DeviceFinder.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ExecuteAndReport.h"
#include "operations/FilterControllerStatusNoEncryptionLockoutCheck.h"
#include "operations/discovery/BusEnclosure.h"
#include "operations/discovery/CsmiEnclosures.h"
#include "operations/discovery/EnclosureBuses.h"
#include "schema/ArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/vocabulary/HostBusAdapterNames.h"

namespace Operations {

namespace {

namespace Storage = Interface::StorageMod;
using Interface::ZOLTMod::Device::ATTR_NAME_TYPE;

// The controller's enclosures as a re-enumeration left them: marked deleted, but still there
// to be matched and, when no bus produces them again, removed.
Common::list<Common::shared_ptr<Core::Device> > existingEnclosures(Core::Device& controller)
{
    Core::DeletedDeviceFinder finder(controller.GetSharedThis());
    finder.AddCriterion(ATTR_NAME_TYPE, Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    Core::DeviceList found;
    // The search runs downward from the controller, so deleted enclosures below other children are
    // gathered too.
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

class DiscoverStorageEnclosureFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        if (device->HasAttributeValue(ATTR_NAME_TYPE, Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
            return FilterControllerStatusNoEncryptionLockoutCheck().apply(device);
        Core::FilterReturn verdict;
        // Both tests must hold: an adapter of another type is as inapplicable as a device that is
        // not an adapter.
        if (!device->HasAttributeValue(ATTR_NAME_TYPE, Storage::HostBusAdapter::ATTR_VALUE_TYPE_HBA) ||
            !device->HasAttributeValue(Storage::HostBusAdapter::ATTR_NAME_ADAPTER_TYPE,
                                       Storage::HostBusAdapter::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA))
            verdict.setUnavailable(
                Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
};

} // namespace

DiscoverStorageEnclosure::DiscoverStorageEnclosure() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    BMICDevice& transport = controller;
    // These are collected before identify, so when identify fails every stale enclosure is removed
    // below.
    Common::list<Common::shared_ptr<Core::Device> > stale = existingEnclosures(controller);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (executeAndReport(identify, transport, result)) {
        BusVisit visit = {controller, transport, *identify.getPayload(), {}, stale};
        walkEnclosureBuses(identify.getPayload()->bEnclosureCount,
                           [&](unsigned char bus) { return discoverBusEnclosure(visit, bus, 0); });
        // Only what the bus walk left in visit.existing is removed.
        stale = visit.existing;
    }
    for (const Common::shared_ptr<Core::Device>& enclosure : stale)
        if (controller.HasChild(enclosure))
            controller.RemoveDevice(enclosure);
    return result;
}

Core::OperationReturn DiscoverStorageEnclosure::visit(Schema::HostBusAdapter& adapter)
{
    UnmaskedDeviceMap devices(adapter.ConcreteSCSIDevice::getAddress());
    const UnmaskedDeviceMap::iterator first = devices.begin();
    discoverCSMIEnclosures(adapter, csmiTopology(first, devices.end()));
    // Success is returned regardless of what discoverCSMIEnclosures finds.
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

std::string DiscoverStorageEnclosure::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_STORAGE_ENCLOSURES;
}

int DiscoverStorageEnclosure::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

Common::shared_ptr<Core::Filter> DiscoverStorageEnclosure::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverStorageEnclosureFilter());
}

} // namespace Operations
