#include "operations/discovery/DiscoverExpander.h"

#include "commands/transports/UnmaskedDeviceMap.h"
#include "common/HexText.h"
#include "common/NumberParsing.h"
#include "common/StringUtils.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "operations/PhysicalDriveIdentify.h"
#include "operations/discovery/ConnectorPort.h"
#include "operations/discovery/DiscoveryPublish.h"
#include "operations/discovery/MultiDomainPaths.h"
#include "schema/ArrayController.h"
#include "schema/Expander.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/ExpanderNames.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::Expander;
namespace Storage = Interface::StorageMod;
using Interface::ZOLTMod::Device::ATTR_NAME_TYPE;

const unsigned char DEVICE_TYPE_EXPANDER = 5;
const unsigned char OUTSIDE_ANY_BOX = 0xFF;
const unsigned char NO_BOX = 0;
const unsigned WWID_BYTES = 8;
const std::size_t PRODUCT_ID_CHARACTERS = 16;

// The expander vocabulary names these three by their texts only.
const char* const BOX = "ATTR_NAME_BOX";
const char* const VENDOR_ID = "ATTR_NAME_VENDOR_ID";
const char* const PRODUCT_ID = "ATTR_NAME_PRODUCT_ID";

// The controller reports an expander's product identification in the serial number field.
void describeExpander(Core::Device& expander, Core::Device& controller, const _PHYSICAL_DRIVE_STATUS& identify)
{
    publish(expander, Names::ATTR_NAME_PORT,
            devicePortText(controller, identify.bLongConnectorName, identify.sPhysicalPort, Names::ATTR_VALUE_PORT_UNKNOWN));
    if (identify.bPhysicalBox != NO_BOX && identify.bPhysicalBox != OUTSIDE_ANY_BOX)
        publish(expander, BOX, identify.bPhysicalBox);
    publish(expander, VENDOR_ID, FieldText(identify.sDriveModel, 8));
    publish(expander, PRODUCT_ID, FieldText(identify.sDriveSerialNumber, PRODUCT_ID_CHARACTERS));
    publish(expander, Names::ATTR_NAME_FIRMWARE_REVISION,
            FieldText(identify.sDriveFirmwareRevision, sizeof identify.sDriveFirmwareRevision));
    publish(expander, Names::ATTR_NAME_WWID, Common::toHexString(identify.bWWID, WWID_BYTES, ""));
    const ActivePath active = activePath(controller, pathTableOf(identify));
    if (!active.present)
        return;
    publish(expander, Names::ATTR_NAME_ACTIVE_PATH_PORT, active.port);
    publish(expander, Names::ATTR_NAME_ACTIVE_PATH_BOX, active.box);
}

class DiscoverExpanderFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        const bool enclosure =
            device->HasAttributeValue(ATTR_NAME_TYPE, Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
        const bool applies = enclosure
            ? device->HasAttribute(Storage::StorageEnclosure::ATTR_NAME_BOX_INDEX)
            : device->HasAttributeValue(ATTR_NAME_TYPE, Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        if (!applies)
            verdict.setUnavailable(
                Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
};

} // namespace

Core::OperationReturn discoverExpanders(Core::Device& visited, BMICDevice& transport, const BoxIndexes& boxIndexes)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const Common::shared_ptr<Core::Device> owner = getOwningArrayController(visited.GetSharedThis());
    Schema::ConcreteSCSIDevice* controller = dynamic_cast<Schema::ConcreteSCSIDevice*>(owner.get());
    if (controller == nullptr)
        return result;
    UnmaskedDeviceMap devices(controller->getAddress());
    const UnmaskedDeviceMap::iterator last = devices.end(DEVICE_TYPE_EXPANDER);
    for (UnmaskedDeviceMap::iterator it = devices.begin(DEVICE_TYPE_EXPANDER); it != last && result.IsSuccess(); ++it) {
        Common::shared_ptr<Core::Device> expander(new Schema::Expander(*it));
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> identify;
        result.Assign(sendIdentifyPhysicalDrive(
            transport, static_cast<Schema::Expander&>(*expander).GetDeviceNumber(), identify));
        if (!result.IsSuccess() || !boxIndexes.test(identify->bBoxIndex))
            continue;
        describeExpander(*expander, *owner, *identify);
        visited.AddDevice(expander);
    }
    return result;
}

DiscoverExpander::DiscoverExpander() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverExpander::visit(Schema::ArrayController& device)
{
    return discoverExpanders(device, device, singleBox(OUTSIDE_ANY_BOX));
}

Core::OperationReturn DiscoverExpander::visit(Schema::StorageEnclosure& enclosure)
{
    const Common::shared_ptr<Core::Device> parent = enclosure.GetParent();
    const Common::shared_ptr<Core::Device> owner = parent ? getOwningArrayController(parent) : parent;
    if (dynamic_cast<Schema::ConcreteBMICDevice*>(owner.get()) == nullptr || dynamic_cast<Schema::ConcreteSCSIDevice*>(owner.get()) == nullptr)
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    result.Assign(discoverExpanders(enclosure, enclosure, boxIndexesOf(enclosure)));
    return result;
}

std::string DiscoverExpander::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_EXPANDERS;
}

int DiscoverExpander::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

Common::shared_ptr<Core::Filter> DiscoverExpander::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverExpanderFilter());
}

} // namespace Operations
