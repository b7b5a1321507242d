#include "schema/DriveGroup.h"

#include "core/vocabulary/ZOLTMod.h"
#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"

namespace Schema {

void publishGroup(Core::Device& group, const char* type, const char* numberName, unsigned char number)
{
    publishType(group, type);
    publishText(group, numberName, decimalText(number));
}

bool isSameGroup(const Core::Device& group, const Core::Device* other, const char* type,
                 const char* numberName)
{
    return other && other->HasAttributeValue(Interface::ZOLTMod::Device::ATTR_NAME_TYPE, type)
        && group.HasAttribute(numberName) && other->HasAttribute(numberName)
        && group.GetAttributeString(numberName) == other->GetAttributeString(numberName);
}

std::string groupKey(Core::Device& group, const char* tag, const char* numberName)
{
    return childKey(group, REFERENCE_PARENT, tag, group.GetAttributeString(numberName));
}

} // namespace Schema
