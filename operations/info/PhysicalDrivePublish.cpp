/*
 * Builds the TRUE or FALSE value text of a flag attribute from the attribute's name text, and
 * tests controller feature gates with it.
 */
#include "operations/info/PhysicalDrivePublish.h"

#include "operations/info/PhysicalDriveGates.h"

namespace Operations {

std::string flagText(const char* name, bool value)
{
    static const std::string NAME_PREFIX = "ATTR_NAME_";
    const std::string text(name);
    const std::string stem = text.compare(0, NAME_PREFIX.size(), NAME_PREFIX) == 0 ? text.substr(NAME_PREFIX.size()) : text;
    return "ATTR_VALUE_" + stem + (value ? "_TRUE" : "_FALSE");
}

namespace DriveGates {

// On only when the controller's attribute holds that name's TRUE value text.
bool featureOn(const Core::Device* controller, const char* name)
{
    return controller != nullptr && controller->HasAttributeValue(name, flagText(name, true));
}

} // namespace DriveGates

} // namespace Operations
