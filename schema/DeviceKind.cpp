/*
 * Implements the helpers that every device kind's constructor and identity test call, so that
 * kinds publish their type, identity texts and decimal numbers the same way.
 */
#include "schema/DeviceKind.h"

#include "core/Attribute.h"
#include "core/AttributeValue.h"

namespace Schema {

bool sameByAttribute(const Core::Device& device, const Core::Device* other, const char* type,
                     const char* name)
{
    // The type is tested on the other device only, and two devices that both lack the named
    // attribute count as different.
    return other && other->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, type)
        && device.HasAttribute(name) && other->HasAttribute(name)
        && device.GetAttributeString(name) == other->GetAttributeString(name);
}

void publishText(Core::Device& device, const std::string& name, const std::string& value)
{
    device.SetAttribute(Core::Attribute(name, Core::AttributeValue(value)));
}

void publishType(Core::Device& device, const char* type)
{
    publishText(device, Interface::ZOLTMod::Device::ATTR_NAME_TYPE, type);
}

std::string decimalText(unsigned int value)
{
    return std::to_string(value);
}

} // namespace Schema
