#include "schema/DriveGroup.h"

#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"

namespace Schema {

void publishGroup(Core::Device& group, const char* type, const char* numberName, unsigned char number)
{
    publishType(group, type);
    publishText(group, numberName, decimalText(number));
}

std::string groupKey(Core::Device& group, const char* tag, const char* numberName)
{
    return childKey(group, REFERENCE_PARENT, tag, group.GetAttributeString(numberName));
}

} // namespace Schema
