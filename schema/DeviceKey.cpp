/*
 * Builds device keys as chains of "tag:identifier" pieces joined by commas, each prefixed with the
 * key of an ancestor chosen by a KeyReference. It also finds ancestors by their type attribute.
 * For example, a child tagged "T" with identifier "1" under a device whose key is "AC:X" gets
 * "AC:X,T:1".
 */
#include "schema/DeviceKey.h"

#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/vocabulary/FailedArrayControllerNames.h"

namespace Schema {

namespace {

const char* const KEY_SEPARATOR = ",";
const char* const TAG_SEPARATOR = ":";

// The search starts at the start device itself. It passes over devices that are not present even
// when their type matches, and it stops at the root.
Common::shared_ptr<Core::Device> findUpwards(const Common::shared_ptr<Core::Device>& start,
                                             const char* type)
{
    Common::shared_ptr<Core::Device> device = start;
    while (device) {
        if (device->IsPresent()
            && device->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, type))
            return device;
        if (!device->HasParent())
            break;
        device = device->GetParent();
    }
    return Common::shared_ptr<Core::Device>();
}

Common::shared_ptr<Core::Device> findFirstOf(const Common::shared_ptr<Core::Device>& start,
                                             const char* const* types, unsigned int count)
{
    // The order of the types is a priority: a match of the first type anywhere above wins over a
    // nearer device of a later type.
    for (unsigned int index = 0; index < count; ++index) {
        Common::shared_ptr<Core::Device> found = findUpwards(start, types[index]);
        if (found)
            return found;
    }
    return Common::shared_ptr<Core::Device>();
}

Common::shared_ptr<Core::Device> referenceDevice(Core::Device& device, KeyReference reference)
{
    // The search starts at the parent, so a device never references itself. Any reference value
    // outside the switch also falls back to the parent.
    Common::shared_ptr<Core::Device> parent = device.GetParent();
    switch (reference) {
    case REFERENCE_OWNING_CONTROLLER:
        return owningController(parent);
    case REFERENCE_OWNING_ARRAY_CONTROLLER:
        return owningArrayController(parent);
    case REFERENCE_STORAGE_VOLUME:
        return storageVolumeAbove(parent);
    case REFERENCE_PARENT:
        break;
    }
    return parent;
}

} // namespace

std::string topLevelKey(const char* tag, const std::string& identifier)
{
    return std::string(tag) + TAG_SEPARATOR + identifier;
}

std::string childKey(Core::Device& device, KeyReference reference, const char* tag,
                     const std::string& identifier)
{
    const std::string tail = KEY_SEPARATOR + topLevelKey(tag, identifier);
    // A device with no parent, or whose referenced ancestor is not found, gets only the tail,
    // which starts with ",".
    if (!device.HasParent())
        return tail;
    Common::shared_ptr<Core::Device> referenced = referenceDevice(device, reference);
    return referenced ? referenced->GetKey() + tail : tail;
}

Common::shared_ptr<Core::Device> owningController(const Common::shared_ptr<Core::Device>& start)
{
    // An array controller is preferred over an HBA, and both over a failed array controller.
    static const char* const TYPES[] = {
        Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
        Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA,
        Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
    };
    return findFirstOf(start, TYPES, sizeof(TYPES) / sizeof(TYPES[0]));
}

Common::shared_ptr<Core::Device> owningArrayController(const Common::shared_ptr<Core::Device>& start)
{
    static const char* const TYPES[] = {
        Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
        Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER,
    };
    return findFirstOf(start, TYPES, sizeof(TYPES) / sizeof(TYPES[0]));
}

Common::shared_ptr<Core::Device> storageVolumeAbove(const Common::shared_ptr<Core::Device>& start)
{
    // Finds only a present storage volume at or above start.
    return findUpwards(start, Interface::StorageMod::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME);
}

} // namespace Schema
