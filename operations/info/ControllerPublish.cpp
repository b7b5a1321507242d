/*
 * Builds the attribute value texts used by the header helpers. valueOf drops a leading ATTR_NAME_
 * and adds ATTR_VALUE_ plus a suffix, so ATTR_NAME_X with true gives ATTR_VALUE_X_TRUE. A name
 * without that prefix is kept whole: X gives ATTR_VALUE_X_TRUE.
 */
#include "operations/info/ControllerPublish.h"

namespace Operations {
namespace ControllerPublish {

namespace {

const std::string NAME_PREFIX = "ATTR_NAME_";
const std::string VALUE_PREFIX = "ATTR_VALUE_";

std::string valueOf(const std::string& name, const char* suffix)
{
    const std::string stem = name.compare(0, NAME_PREFIX.size(), NAME_PREFIX) == 0 ? name.substr(NAME_PREFIX.size()) : name;
    return VALUE_PREFIX + stem + suffix;
}

} // namespace

std::string flagValue(const std::string& name, bool value)
{
    return valueOf(name, value ? "_TRUE" : "_FALSE");
}

std::string switchValue(const std::string& name, bool enabled)
{
    return valueOf(name, enabled ? "_ENABLED" : "_DISABLED");
}

std::string decimal(unsigned long long value)
{
    return std::to_string(value);
}

} // namespace ControllerPublish
} // namespace Operations
