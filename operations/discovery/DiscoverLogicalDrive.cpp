/*
 * Adds one LogicalDrive child to an array for each of its logical drives. Usually the drives come
 * from the array's logical drive list of address and number pairs. When a re-enumeration started
 * at this very array, they are rebuilt from the array's logical drive map instead. In that case
 * each drive's address is looked up in a fresh list of the owning controller's logical devices.
 */
#include "operations/discovery/DiscoverLogicalDrive.h"

#include "commands/transports/LogicalDeviceList.h"
#include "core/OperationContext.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"

namespace Operations {

namespace {

void addLogicalDrive(Schema::Array& array, unsigned short number, const std::string& address)
{
    array.AddDevice(Common::shared_ptr<Core::Device>(new Schema::LogicalDrive(number, address)));
}

// The re-enumeration started at this very array: the controller's operations did not run, so
// the logical drives follow the array's map and a fresh list of the controller's addresses.
bool startedHere(const Core::DeviceOperation& operation, const Schema::Array& array)
{
    // The context may be absent, or may lack the source attribute; both cases count as not started
    // here. Otherwise the source device id must equal the array's unique id.
    const Common::shared_ptr<Core::OperationContext> context = operation.context();
    const std::string& source = Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID;
    return context && context->hasAttribute(source) &&
           context->getAttribute(source) == array.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_UNIQUE_ID);
}

void rebuildFromMap(Schema::Array& array)
{
    // With no parent or no owning controller, the address list is built from an empty address. The
    // drives are then added with empty addresses.
    Common::shared_ptr<Core::Device> parent = array.HasParent() ? array.GetParent() : Common::shared_ptr<Core::Device>();
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(getOwningArrayController(parent).get());
    LogicalDeviceList addresses(controller ? controller->ConcreteSCSIDevice::getAddress() : std::string());
    const LogicalDriveMap& map = array.GetLogicalDriveMap();
    const std::uint32_t count = map.getEntryCount();
    // The bound of 0xFFFF keeps the cast to unsigned short from wrapping. For example, a map of
    // 70000 entries stops at number 65535.
    for (std::uint32_t number = 0; number < count && number <= 0xFFFF; ++number) {
        if (!map.isSet(number))
            continue;
        LogicalDeviceList::NumberMap::iterator entry = addresses.find(static_cast<unsigned short>(number));
        // A number that is set in the map but absent from the list still gets a drive, with an
        // empty address.
        addLogicalDrive(array, static_cast<unsigned short>(number),
                        entry != addresses.byNumber.end() ? entry->second : std::string());
    }
}

} // namespace

DiscoverLogicalDrive::DiscoverLogicalDrive() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverLogicalDrive::visit(Schema::Array& array)
{
    if (startedHere(*this, array)) {
        rebuildFromMap(array);
    } else {
        // Each list entry holds the address first and the drive number second, so the two are
        // swapped when passed to addLogicalDrive.
        const Schema::Array::LogicalDriveList& drives = array.GetLogicalDriveList();
        for (Schema::Array::LogicalDriveList::const_iterator it = drives.begin(); it != drives.end(); ++it)
            addLogicalDrive(array, it->second, it->first);
    }
    return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

std::string DiscoverLogicalDrive::pNameImpl() const
{
    return Interface::StorageMod::Array::OPERATION_DISCOVER_LOGICAL_DRIVES;
}

int DiscoverLogicalDrive::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

} // namespace Operations
