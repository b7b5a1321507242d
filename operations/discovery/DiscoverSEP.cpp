/*
 * Adds enclosure processor (SEP) children under array controllers and storage enclosures.
 * discoverSEPs finds the owning controller and walks its box devices of the SEP type for the
 * wanted box indexes. For each one it builds a SEP, describes it against the owner and the
 * multi-path controller, reads its subcomponent versions and marketing name, then adds it to the
 * visited device. When an enclosure's owner is a host-bus adapter, the enclosure visit instead
 * adopts the processor the enclosure already holds. The filter admits array controllers, and
 * enclosures whose parent is a host-bus adapter or that carry a box index.
 */
#include "operations/discovery/DiscoverSEP.h"

#include "common/StringUtils.h"
#include "core/DeviceFinder.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/OwningController.h"
#include "operations/discovery/BoxDevices.h"
#include "operations/discovery/EnclosureMarketingName.h"
#include "operations/discovery/SEPSubcomponentVersions.h"
#include "schema/ArrayController.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/vocabulary/EnclosureNames.h"
#include "schema/vocabulary/SEPNames.h"

namespace Operations {

namespace {

namespace Storage = Interface::StorageMod;
using Interface::ZOLTMod::Device::ATTR_NAME_TYPE;

// Device type code that walkBoxDevices matches to choose SEP entries.
const unsigned char DEVICE_TYPE_SEP = 6;
const unsigned char OUTSIDE_ANY_BOX = 0xFF;

// The array controller at or below the owning controller that says whether paths are
// redundant.
Common::shared_ptr<Core::Device> multiPathController(const Common::shared_ptr<Core::Device>& owner)
{
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(ATTR_NAME_TYPE, Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

class DiscoverSEPFilter : public Core::Filter {
public:
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn verdict;
        bool applies = device->HasAttributeValue(ATTR_NAME_TYPE, Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        // For an enclosure this test replaces the controller test: with neither an adapter parent
        // nor a box index, it is marked not applicable.
        if (device->HasAttributeValue(ATTR_NAME_TYPE, Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)) {
            const Common::shared_ptr<Core::Device> parent = device->GetParent();
            applies = (parent && parent->HasAttributeValue(ATTR_NAME_TYPE, Storage::HostBusAdapter::ATTR_VALUE_TYPE_HBA)) ||
                      device->HasAttribute(Storage::StorageEnclosure::ATTR_NAME_BOX_INDEX);
        }
        if (!applies)
            verdict.setUnavailable(
                Interface::ZOLTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return verdict;
    }
};

} // namespace

Core::OperationReturn discoverSEPs(Core::Device& visited, BMICDevice& transport, const BoxIndexes& boxIndexes)
{
    const Common::shared_ptr<Core::Device> owner = getOwningController(visited.GetSharedThis());
    // With no owning controller there is nothing to walk, and discovery still reports success.
    if (!owner)
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const Common::shared_ptr<Core::Device> multiPath = multiPathController(owner);
    return walkBoxDevices(*owner, transport, DEVICE_TYPE_SEP, boxIndexes,
                          [&](const std::string& address, const _PHYSICAL_DRIVE_STATUS& identify) {
                              Common::shared_ptr<Core::Device> sep(new Schema::SEP(address));
                              // When no array controller is found at or below the owner, the owner
                              // itself answers the multi-path question.
                              describeBoxDevice(*sep, *owner, multiPath ? *multiPath : *owner, identify,
                                                FieldText(identify.sDriveModel + 8, 16));
                              readSEPSubcomponentVersions(sep);
                              publishSEPMarketingName(*sep);
                              // The SEP is added only after its versions and marketing name are
                              // set.
                              visited.AddDevice(sep);
                          });
}

DiscoverSEP::DiscoverSEP() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn DiscoverSEP::visit(Schema::ArrayController& device)
{
    return discoverSEPs(device, device, singleBox(OUTSIDE_ANY_BOX));
}

Core::OperationReturn DiscoverSEP::visit(Schema::StorageEnclosure& enclosure)
{
    Core::OperationReturn result(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    const Common::shared_ptr<Core::Device> parent = enclosure.GetParent();
    // A parentless enclosure leaves owner null, which skips the adapter branch and fails the cast
    // test below.
    const Common::shared_ptr<Core::Device> owner = parent ? getOwningController(parent) : parent;
    if (owner && owner->HasAttributeValue(ATTR_NAME_TYPE, Storage::HostBusAdapter::ATTR_VALUE_TYPE_HBA)) {
        const Common::shared_ptr<Core::Device> sep = enclosure.GetProcessor();
        // No command is sent on this path. Without a held processor the enclosure gets no SEP and
        // the result stays success.
        if (sep) {
            readSEPSubcomponentVersions(sep);
            enclosure.AddDevice(sep);
        }
        return result;
    }
    // The owner must be both a BMIC and a SCSI device; a null owner fails here too.
    if (dynamic_cast<Schema::ConcreteBMICDevice*>(owner.get()) == nullptr || dynamic_cast<Schema::ConcreteSCSIDevice*>(owner.get()) == nullptr)
        return Core::OperationReturn(Interface::ZOLTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    result.Assign(discoverSEPs(enclosure, enclosure, boxIndexesOf(enclosure)));
    return result;
}

std::string DiscoverSEP::pNameImpl() const
{
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_SEPS;
}

int DiscoverSEP::pTypeImpl() const
{
    return TYPE_DISCOVER;
}

Common::shared_ptr<Core::Filter> DiscoverSEP::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverSEPFilter());
}

} // namespace Operations
