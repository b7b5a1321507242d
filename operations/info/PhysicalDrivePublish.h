#pragma once

#include "core/AttributeSource.h"
#include "operations/AttributePublish.h"

#include <cstdint>
#include <string>

// How the physical-drive readers write their attributes: publish skips an empty text and keeps
// the older value, publishAlways (set) stores whatever it is given.
namespace Operations {

// The value of a two-valued attribute ATTR_NAME_<X>: ATTR_VALUE_<X>_TRUE or _FALSE.
std::string flagText(const char* name, bool value);

inline void publishFlag(Core::AttributeSource& target, const char* name, bool value)
{
    publish(target, name, flagText(name, value));
}

inline void setFlag(Core::AttributeSource& target, const char* name, bool value)
{
    publishAlways(target, name, flagText(name, value));
}

// Unsigned decimal, no leading zeros ("0" for zero).
inline std::string decimal(std::uint64_t value)
{
    return std::to_string(value);
}

} // namespace Operations
