/*
 * Discovers SAS expanders as children of either an array controller or one of its storage
 * enclosures. Both visits end in discoverExpanders, which finds the owning array controller and
 * walks its box devices of the expander type for the given box indexes, building and describing
 * one expander per identify reply. The controller visit uses the controller itself as transport
 * and the outside-any-box index. The enclosure visit uses the enclosure and its own box indexes.
 * The filter limits the operation to array controllers and to enclosures that carry a box index.
 */
#include "operations/discovery/DiscoverExpander.h"

#include "common/StringUtils.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "operations/discovery/BoxDevices.h"
#include "schema/ArrayController.h"
#include "schema/Expander.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/ExpanderNames.h"

namespace Operations {

namespace {

namespace Storage = Interface::StorageMod;
using Interface::ZOLTMod::Device::ATTR_NAME_TYPE;

const unsigned char DEVICE_TYPE_EXPANDER = 5;
const unsigned char OUTSIDE_ANY_BOX = 0xFF;
const std::size_t PRODUCT_ID_CHARACTERS = 16;

class DiscoverExpanderFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        const bool enclosure =
            device->HasAttributeValue(ATTR_NAME_TYPE, Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
        // An enclosure without a box index is not applicable; any other device applies only when
        // it is an array controller.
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
    const Common::shared_ptr<Core::Device> owner = getOwningArrayController(visited.GetSharedThis());
    // No owning controller means nothing to walk, which counts as success with no children.
    if (!owner)
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    // The controller reports an expander's product identification in the serial number field.
    return walkBoxDevices(*owner, transport, DEVICE_TYPE_EXPANDER, boxIndexes,
                          [&](const std::string& address, const _PHYSICAL_DRIVE_STATUS& identify) {
                              Common::shared_ptr<Core::Device> expander(new Schema::Expander(address));
                              describeBoxDevice(*expander, *owner, *owner, identify,
                                                FieldText(identify.sDriveSerialNumber, PRODUCT_ID_CHARACTERS));
                              visited.AddDevice(expander);
                          });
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
    // A missing parent leaves owner empty, so the check below fails the visit.
    const Common::shared_ptr<Core::Device> owner = parent ? getOwningArrayController(parent) : parent;
    // The owner must be both a concrete BMIC and a concrete SCSI device, otherwise the visit fails
    // before any command is sent.
    if (dynamic_cast<Schema::ConcreteBMICDevice*>(owner.get()) == nullptr || dynamic_cast<Schema::ConcreteSCSIDevice*>(owner.get()) == nullptr)
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    // The walk's status replaces the initial success, so a failed identify is what the caller
    // sees.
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
