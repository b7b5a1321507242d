/*
 * Builds the nodes of the settings capability trees: a class node that describes a string
 * argument, and instance nodes for each of its values.
 */
#include "operations/control/CapabilityNodes.h"

#include "core/vocabulary/Framework.h"

namespace Operations {

namespace Cap = Interface::ZOLTMod::Capability;

Common::shared_ptr<Core::Capability> settingClass(const std::string& argumentName, bool multiple)
{
    // Cardinality is the only choice; the string type, the absolute action and the closed range
    // are fixed for every setting.
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(
        argumentName, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
        multiple ? Cap::ATTR_VALUE_CARDINALITY_MULTIPLE : Cap::ATTR_VALUE_CARDINALITY_SINGLE,
        Cap::ATTR_VALUE_ACTION_ABSOLUTE, Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

Common::shared_ptr<Core::Capability> settingValue(const std::string& value, bool isDefault, bool isCurrent)
{
    return Common::shared_ptr<Core::Capability>(new CapabilityInstance(value, isDefault, isCurrent));
}

} // namespace Operations
