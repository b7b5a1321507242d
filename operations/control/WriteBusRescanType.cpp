/*
 * Maps the bus rescan type argument on the module root onto the two switches behind
 * setBusRescanSwitches. It also publishes which of the three values matches their current state.
 * TYPES is the single table that visit searches. The capability is rebuilt on every call from
 * isBusRescanEnabled and isDiscoveryBusRescanEnabled, so it reflects the latest write.
 */
#include "operations/control/WriteBusRescanType.h"

#include "core/Device.h"
#include "core/OperationReturn.h"
#include "core/vocabulary/StorageModOperations.h"
#include "core/vocabulary/ZOLTMod.h"
#include "operations/ArgumentStatus.h"
#include "operations/BusRescanSwitches.h"
#include "operations/control/CapabilityNodes.h"
#include "schema/vocabulary/ModRootNames.h"

namespace Operations {

namespace {

namespace Root = Interface::StorageMod::ModRoot;
namespace Return = Interface::ZOLTMod::OperationReturn;

// Each value and the two switches it sets: bus rescan, discovery bus rescan.
struct RescanType {
    const char* value;
    bool busRescan;
    bool discoveryBusRescan;
};

// visit takes the first row whose value equals the argument text exactly.
const RescanType TYPES[] = {
    {Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED, true, true},
    {Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED, false, false},
    {Root::ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED, true, false},
};

} // namespace

WriteBusRescanType::WriteBusRescanType() : Core::DeviceOperation(MASK_TOP_DOWN_AND_ASSOCIATION) {}

Core::OperationReturn WriteBusRescanType::visit(Schema::ModRoot&)
{
    Core::OperationReturn result;
    if (!hasArgument(Root::ATTR_NAME_BUS_RESCAN_TYPE)) {
        setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Root::ATTR_NAME_BUS_RESCAN_TYPE, result);
        return result;
    }
    const std::string value = getArgumentString(Root::ATTR_NAME_BUS_RESCAN_TYPE);
    // For example, DISCOVERY_DISABLED sets bus rescan to true and discovery bus rescan to false.
    for (const RescanType& type : TYPES) {
        if (value == type.value) {
            setBusRescanSwitches(type.busRescan, type.discoveryBusRescan);
            return result;
        }
    }
    // Reached only when no row matched; both switches keep their previous state.
    setArgumentStatus(Return::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Root::ATTR_NAME_BUS_RESCAN_TYPE, result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteBusRescanType::pCapabilityImpl(Common::shared_ptr<Core::Device>)
{
    const bool bus = isBusRescanEnabled();
    const bool discovery = isDiscoveryBusRescanEnabled();
    Common::shared_ptr<Core::Capability> values = settingClass(Root::ATTR_NAME_BUS_RESCAN_TYPE);
    // The fourth combination, bus rescan off with discovery on, matches none of the three values,
    // so none is marked current.
    values->AddCapability(settingValue(Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_DISABLED, false, !bus && !discovery));
    values->AddCapability(settingValue(Root::ATTR_VALUE_BUS_RESCAN_TYPE_ALL_ENABLED, true, bus && discovery));
    values->AddCapability(settingValue(Root::ATTR_VALUE_BUS_RESCAN_TYPE_DISCOVERY_DISABLED, false, bus && !discovery));
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->AddCapability(values);
    return root;
}

std::string WriteBusRescanType::pNameImpl() const
{
    return Root::OPERATION_WRITE_BUS_RESCAN_TYPE;
}

int WriteBusRescanType::pTypeImpl() const
{
    return TYPE_WRITE;
}

} // namespace Operations
