/*
 * Applies the program's cache and controller-discovery settings by filling a device operation with
 * apply arguments and performing it. Each function first asks Offered for the operation, so a null
 * device or one without the operation turns the call into a no-op. The operation returns are
 * discarded.
 */
#include "report/library/DiscoverySettings.h"

#include <string>

#include "core/DeviceOperation.h"
#include "core/vocabulary/StorageModOperations.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ModRootNames.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/AllowedControllerNames.h"
#include "report/library/DeviceKinds.h"
#include "report/library/OperationArguments.h"

namespace YLMSDL_PRIVATE {

namespace {

using namespace Interface::StorageMod;

typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;

// The operation of that name, or null when the device does not offer it.
OperationPtr Offered(const Common::shared_ptr<Core::Device>& device, const char* name)
{
    // Callers then need to test only the returned pointer.
    if (!device || !device->HasOperation(name))
        return OperationPtr();
    return device->GetOperation(name);
}

} // namespace

void ApplyCommandCacheSettings(const Common::shared_ptr<Core::Device>& device)
{
    OperationPtr operation = Offered(device, ModRoot::OPERATION_WRITE_CACHE_SETTINGS);
    if (!operation)
        return;
    // The module root gets the one operation object performed twice: first with the command cache
    // disabled, then with it enabled and the device cache default enabled.
    if (isKind(*device, Kind::ATTR_VALUE_TYPE_MOD_ROOT)) {
        ApplyArgument(operation, ModRoot::ATTR_NAME_COMMAND_CACHE, ModRoot::ATTR_VALUE_COMMAND_CACHE_DISABLED);
        device->PerformOperation(operation);
        ApplyArgument(operation, ModRoot::ATTR_NAME_COMMAND_CACHE, ModRoot::ATTR_VALUE_COMMAND_CACHE_ENABLED);
        ApplyArgument(operation, ModRoot::ATTR_NAME_DEVICE_CACHE_DEFAULT, ModRoot::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED);
        device->PerformOperation(operation);
        return;
    }
    // Any other device takes the array-controller argument names, set together and performed once.
    ApplyArgument(operation, ArrayController::ATTR_NAME_DEVICE_CACHE, ArrayController::ATTR_VALUE_DEVICE_CACHE_ENABLED);
    ApplyArgument(operation, ArrayController::ATTR_NAME_CLEAR_DEVICE_CACHE, ArrayController::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE);
    device->PerformOperation(operation);
}

void EnableCommandCacheDefaults(const Common::shared_ptr<Core::Device>& root)
{
    OperationPtr operation = Offered(root, ModRoot::OPERATION_WRITE_CACHE_SETTINGS);
    if (!operation)
        return;
    // Only the enabling half of the root settings, in one call, with no disabling step before it.
    ApplyArgument(operation, ModRoot::ATTR_NAME_COMMAND_CACHE, ModRoot::ATTR_VALUE_COMMAND_CACHE_ENABLED);
    ApplyArgument(operation, ModRoot::ATTR_NAME_DEVICE_CACHE_DEFAULT, ModRoot::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED);
    root->PerformOperation(operation);
}

void ApplyAllowedControllerDiscovery(const Common::shared_ptr<Core::Device>& root)
{
    OperationPtr operation = Offered(root, ModRoot::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY);
    if (!operation)
        return;
    // The mask type is set before the names, and the operation is performed once, after every
    // allowed name has been added.
    ApplyArgument(operation, ModRoot::ATTR_NAME_MASK_TYPE, ModRoot::ATTR_VALUE_MASK_TYPE_ENABLED);
    // Every name is an argument of its own: they share one argument name.
    for (const std::string& name : allowedControllerNames())
        ApplyArgument(operation, ArrayController::ATTR_NAME_CONTROLLER_NAME, name);
    root->PerformOperation(operation);
}

} // namespace YLMSDL_PRIVATE
