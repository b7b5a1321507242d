#pragma once

#include "core/AttributeSource.h"
#include "core/AttributeValue.h"

#include <string>

// How the controller information read stores what it learns on the controller.
namespace Operations {
namespace ControllerPublish {

// The value of a yes/no attribute ATTR_NAME_<X>: ATTR_VALUE_<X>_TRUE or ATTR_VALUE_<X>_FALSE.
std::string flagValue(const std::string& name, bool value);
// The value of an on/off attribute ATTR_NAME_<X>: ATTR_VALUE_<X>_ENABLED or ATTR_VALUE_<X>_DISABLED.
std::string switchValue(const std::string& name, bool enabled);

// Replaces the attribute, whatever its text.
inline void set(Core::AttributeSource& device, const char* name, const Core::AttributeValue& value)
{
    device.SetAttribute(Core::Attribute(name, value));
}

// Replaces the attribute unless the value's text is empty; an empty text leaves an older value.
inline void setUnlessEmpty(Core::AttributeSource& device, const char* name, const Core::AttributeValue& value)
{
    device.addAttribute(Core::Attribute(name, value), false);
}

inline void setFlag(Core::AttributeSource& device, const char* name, bool value)
{
    set(device, name, flagValue(name, value));
}

inline void setSwitch(Core::AttributeSource& device, const char* name, bool enabled)
{
    set(device, name, switchValue(name, enabled));
}

// Whether the attribute holds exactly its TRUE value.
inline bool isFlagTrue(const Core::AttributeSource& device, const char* name)
{
    return device.HasAttributeValue(name, flagValue(name, true));
}

// An unsigned number as its decimal text.
std::string decimal(unsigned long long value);

} // namespace ControllerPublish
} // namespace Operations
