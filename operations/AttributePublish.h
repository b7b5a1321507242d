#pragma once

#include "core/AttributeSource.h"
#include "core/AttributeValue.h"

namespace Operations {

// Publishes one attribute the way the operations publish: a value whose text is empty is not
// stored, and an older value of that name stays.
inline void publish(Core::AttributeSource& target, const char* name, const Core::AttributeValue& value)
{
    target.addAttribute(Core::Attribute(name, value), false);
}

// Stores the attribute whatever its text, the empty text included.
inline void publishAlways(Core::AttributeSource& target, const char* name, const Core::AttributeValue& value)
{
    target.addAttribute(Core::Attribute(name, value), true);
}

} // namespace Operations
