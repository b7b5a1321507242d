/*
 * Edits the command reply cache through CommandCache's static settings, chosen by the device's
 * type attribute. The module root gets the whole-cache switch and the default for new entries. An
 * array controller gets its own entry, keyed by the address of its ConcreteBMICDevice transport.
 * The filter, the capability builder and visit share the same kind tests, and visit returns a
 * default result for any other kind. The capability tree nests each sub-setting under the value
 * that enables it: the default under cache-on, the clear under entry-on.
 */
#include "operations/control/WriteCacheSettings.h"

#include "commands/transports/CommandCache.h"
#include "core/Device.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/control/CapabilityNodes.h"
#include "schema/ConcreteTransports.h"
#include "schema/vocabulary/ArrayControllerNames.h"
#include "schema/vocabulary/ModRootNames.h"

namespace Operations {

namespace {

namespace Root = Interface::StorageMod::ModRoot;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Return = Interface::ZOLTMod::OperationReturn;
namespace Reason = Interface::ZOLTMod::UnavailableOperationReason;
namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;

// The kind tests that follow compare this text exactly against one type value each.
std::string kindOf(const Core::Device& device)
{
    return device.GetAttributeString(Interface::ZOLTMod::Device::ATTR_NAME_TYPE);
}

bool isModRoot(const std::string& kind)
{
    return kind == Interface::ZOLTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;
}

bool isArrayController(const std::string& kind)
{
    return kind == Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
}

// The controller's address record, by which the cache finds its entry; empty without one.
std::string cacheAddressOf(Core::Device& device)
{
    // A device that is not a ConcreteBMICDevice yields an empty address; the cache is still asked
    // about that key.
    const Schema::ConcreteBMICDevice* transport = dynamic_cast<const Schema::ConcreteBMICDevice*>(&device);
    return transport ? transport->getAddress() : std::string();
}

Common::shared_ptr<Core::Capability> wholeCacheCapability()
{
    const bool on = CommandCache::isEnabled();
    const bool defaultOn = CommandCache::isDeviceDefaultEnabled();
    Common::shared_ptr<Core::Capability> defaults = settingClass(Root::ATTR_NAME_DEVICE_CACHE_DEFAULT);
    defaults->AddCapability(settingValue(Root::ATTR_VALUE_DEVICE_CACHE_DEFAULT_DISABLED, false, !defaultOn));
    defaults->AddCapability(settingValue(Root::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED, true, defaultOn));
    // The default is attached below the enabled value, so it is offered only as a child of
    // cache-on.
    Common::shared_ptr<Core::Capability> enabled = settingValue(Root::ATTR_VALUE_COMMAND_CACHE_ENABLED, true, on);
    enabled->AddCapability(defaults);
    Common::shared_ptr<Core::Capability> cache = settingClass(Root::ATTR_NAME_COMMAND_CACHE);
    cache->AddCapability(settingValue(Root::ATTR_VALUE_COMMAND_CACHE_DISABLED, false, !on));
    cache->AddCapability(enabled);
    return cache;
}

// The clear is offered only while the entry holds a stored reply.
Common::shared_ptr<Core::Capability> controllerCacheCapability(const std::string& address)
{
    const bool on = CommandCache::isDeviceCacheEnabled(address);
    Common::shared_ptr<Core::Capability> enabled = settingValue(Controller::ATTR_VALUE_DEVICE_CACHE_ENABLED, true, on);
    // Both conditions are needed: an entry that is switched off offers no clear, even if it still
    // reports stored reads.
    if (on && CommandCache::hasCachedReads(address)) {
        Common::shared_ptr<Core::Capability> clear = settingClass(Controller::ATTR_NAME_CLEAR_DEVICE_CACHE);
        // The clear defaults to false, and neither value is marked current.
        clear->AddCapability(settingValue(Controller::ATTR_VALUE_CLEAR_DEVICE_CACHE_FALSE, true, false));
        clear->AddCapability(settingValue(Controller::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE, false, false));
        enabled->AddCapability(clear);
    }
    Common::shared_ptr<Core::Capability> cache = settingClass(Controller::ATTR_NAME_DEVICE_CACHE);
    cache->AddCapability(settingValue(Controller::ATTR_VALUE_DEVICE_CACHE_DISABLED, false, !on));
    cache->AddCapability(enabled);
    return cache;
}

// A missing argument changes nothing, not even what the present ones ask.
Core::OperationReturn applyToWholeCache(const Core::DeviceOperation& operation)
{
    Core::OperationReturn result;
    // Any value other than ENABLED counts as off; this is read before presence is checked, but it
    // is not used unless the argument exists.
    const bool on = operation.argumentEquals(Root::ATTR_NAME_COMMAND_CACHE, Root::ATTR_VALUE_COMMAND_CACHE_ENABLED);
    if (!operation.hasArgument(Root::ATTR_NAME_COMMAND_CACHE))
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Root::ATTR_NAME_COMMAND_CACHE, result);
    else if (on && !operation.hasArgument(Root::ATTR_NAME_DEVICE_CACHE_DEFAULT))
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Root::ATTR_NAME_DEVICE_CACHE_DEFAULT, result);
    // Either missing argument returns before any setter runs, so no partial change is made.
    if (!result.IsSuccess())
        return result;
    // Switching off clears the default, so a default given with it is stored after.
    CommandCache::setEnabled(on);
    // For example, off plus default enabled runs setEnabled(false) and then
    // setDeviceDefaultEnabled(true), so the default survives the clearing.
    if (operation.hasArgument(Root::ATTR_NAME_DEVICE_CACHE_DEFAULT))
        CommandCache::setDeviceDefaultEnabled(operation.argumentEquals(
            Root::ATTR_NAME_DEVICE_CACHE_DEFAULT, Root::ATTR_VALUE_DEVICE_CACHE_DEFAULT_ENABLED));
    return result;
}

// Turning an entry off drops what it holds; the clear runs only on an entry left on.
Core::OperationReturn applyToController(const Core::DeviceOperation& operation, const std::string& address)
{
    Core::OperationReturn result;
    if (!operation.hasArgument(Controller::ATTR_NAME_DEVICE_CACHE)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Controller::ATTR_NAME_DEVICE_CACHE, result);
        return result;
    }
    // Any value other than ENABLED switches the entry off, and the clear argument is then ignored.
    const bool on =
        operation.argumentEquals(Controller::ATTR_NAME_DEVICE_CACHE, Controller::ATTR_VALUE_DEVICE_CACHE_ENABLED);
    CommandCache::setDeviceEnabledIfChanged(address, on);
    if (on
        && operation.argumentEquals(Controller::ATTR_NAME_CLEAR_DEVICE_CACHE,
                                    Controller::ATTR_VALUE_CLEAR_DEVICE_CACHE_TRUE))
        CommandCache::clearDevice(address);
    return result;
}

class WriteCacheSettingsFilter : public Core::Filter {
public:
    // Checks run in order and the first that applies gives the reason: wrong kind, then cache off,
    // then no entry for this controller. The module root passes all three.
    Core::FilterReturn apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn answer;
        const std::string kind = kindOf(*device);
        if (!isModRoot(kind) && !isArrayController(kind))
            answer.setUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        else if (!isModRoot(kind) && !CommandCache::isEnabled())
            answer.setUnavailable(StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_COMMAND_CACHE_DISABLED);
        else if (!isModRoot(kind) && !CommandCache::hasDeviceEntry(cacheAddressOf(*device)))
            answer.setUnavailable(StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_DEVICE_NOT_YET_CACHED);
        return answer;
    }
};

} // namespace

WriteCacheSettings::WriteCacheSettings() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION)
{
}

Core::OperationReturn WriteCacheSettings::visit(Core::Device& device)
{
    const std::string kind = kindOf(device);
    // The root is tested first; a device whose type matches neither value falls through to a
    // default result.
    if (isModRoot(kind))
        return applyToWholeCache(*this);
    if (isArrayController(kind))
        return applyToController(*this, cacheAddressOf(device));
    return Core::OperationReturn();
}

Common::shared_ptr<Core::Capability> WriteCacheSettings::pCapabilityImpl(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    // A null device, or any kind other than the root, gets the controller tree; for a null device
    // it is built with an empty address.
    if (device && isModRoot(kindOf(*device)))
        root->AddCapability(wholeCacheCapability());
    else
        root->AddCapability(controllerCacheCapability(device ? cacheAddressOf(*device) : std::string()));
    return root;
}

std::string WriteCacheSettings::pNameImpl() const
{
    return Interface::StorageMod::ModRoot::OPERATION_WRITE_CACHE_SETTINGS;
}

int WriteCacheSettings::pTypeImpl() const
{
    return TYPE_WRITE;
}

Common::shared_ptr<Core::Filter> WriteCacheSettings::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteCacheSettingsFilter());
}

} // namespace Operations
