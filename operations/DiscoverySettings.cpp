/*
 * Applies discovery settings by fetching a named settings operation from a device, adding APPLY
 * arguments to it, and performing it. Each entry point first asks available(); on an empty result,
 * whether from a null device or from a device without the operation, it does nothing. The module
 * root and the array controllers share the cache-settings operation name but get different
 * arguments, chosen by the device's type attribute.
 */
#include "operations/DiscoverySettings.h"

#include "core/DeviceOperation.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "identity/AllowedControllerNames.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ModRootNames.h"

#include <string>
#include <vector>

namespace {

namespace Root = Interface::StorageMod::ModRoot;
namespace Controller = Interface::StorageMod::ArrayController;

typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;

// The operation of that name the device offers now; empty when it offers none.
OperationPtr available(const Common::shared_ptr<Core::Device>& device, const char* name)
{
    // The null check comes first, so HasOperation is never called through an empty pointer.
    if (!device || !device->HasOperation(name))
        return OperationPtr();
    return device->GetOperation(name);
}

// Adds one APPLY argument naming an attribute and its text value; arguments gather on the
// operation object until it is performed.
void apply(const OperationPtr& operation, const char* name, const std::string& value)
{
    operation->addArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_APPLY, Core::Attribute(name, Core::AttributeValue(value))));
}

// Enables both the command cache and the per-device default in a single performance of the given
// operation.
void enableWholeCache(const Common::shared_ptr<Core::Device>& device, const OperationPtr& operation)
{
    apply(operation, Root::ATTR_NAME_COMMAND_CACHE, Root::ATTR_VALUE_COMMAND_CACHE_ENABLED);
    apply(operation, Root::ATTR_NAME_DEVICE_CACHE_DEFAULT, Root::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED);
    device->PerformOperation(operation);
}

} // namespace

void ApplyCommandCacheSettings(Common::shared_ptr<Core::Device> device)
{
    // One name serves the module root and the array controllers alike.
    OperationPtr operation = available(device, Root::OPERATION_WRITE_CACHE_SETTINGS);
    if (!operation)
        return;
    const std::string kind = device->GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
    if (kind == Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT) {
        // Switching off drops every cached reply; switching on again starts empty.
        apply(operation, Root::ATTR_NAME_COMMAND_CACHE, Root::ATTR_VALUE_COMMAND_CACHE_DISABLED);
        // The off setting is performed on its own. enableWholeCache then adds its two arguments to
        // this same operation object and performs it a second time.
        device->PerformOperation(operation);
        enableWholeCache(device, operation);
        return;
    }
    // Any type other than the module root is handled as an array controller here: in one
    // performance, its own cache is enabled and a clear is requested.
    apply(operation, Controller::ATTR_NAME_DEVICE_CACHE, Controller::ATTR_VALUE_DEVICE_CACHE_ENABLED);
    apply(operation, Controller::ATTR_NAME_CLEAR_DEVICE_CACHE, Controller::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE);
    device->PerformOperation(operation);
}

void EnableCommandCache(Common::shared_ptr<Core::Device> device)
{
    OperationPtr operation = available(device, Root::OPERATION_WRITE_CACHE_SETTINGS);
    if (operation)
        enableWholeCache(device, operation);
}

void ApplyAllowedControllerMask(Common::shared_ptr<Core::Device> device)
{
    OperationPtr operation = available(device, Root::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY);
    if (!operation)
        return;
    apply(operation, Root::ATTR_NAME_MASK_TYPE, Root::ATTR_VALUE_MASK_TYPE_ENABLED);
    // One controller-name argument is added per allowed name, after the mask type. With an empty
    // allow list, only the mask type is sent.
    for (const std::string& name : allowedControllerNames())
        apply(operation, Controller::ATTR_NAME_CONTROLLER_NAME, name);
    device->PerformOperation(operation);
}
