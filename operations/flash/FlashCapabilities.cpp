#include "operations/flash/FlashCapabilities.h"

#include "core/vocabulary/Framework.h"

namespace Operations {

namespace Cap = Interface::ZOLTMod::Capability;

Common::shared_ptr<Core::Capability> argumentClass(const char* argumentName, const char* instanceType,
                                                   const char* instanceRange)
{
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(argumentName, instanceType,
                                                                    Cap::ATTR_VALUE_CARDINALITY_SINGLE,
                                                                    Cap::ATTR_VALUE_ACTION_ABSOLUTE, instanceRange));
}

Common::shared_ptr<Core::Capability> numericClass(const char* argumentName, const char* limitName,
                                                  const std::string& limit)
{
    Common::shared_ptr<Core::Capability> argument =
        argumentClass(argumentName, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    if (limitName != nullptr)
        argument->SetAttribute(Core::Attribute(limitName, Core::AttributeValue(limit)));
    return argument;
}

void addInstance(const Common::shared_ptr<Core::Capability>& argument, const Core::AttributeValue& value,
                 bool isDefault, bool isCurrent)
{
    argument->AddCapability(Common::shared_ptr<Core::Capability>(new CapabilityInstance(value, isDefault, isCurrent)));
}

} // namespace Operations
