/*
 * Defines the two name sets that turn the DataDriveGroup template into parity and mirror groups.
 * It also provides the non-template constructor and key helpers that every group instance calls
 * through those sets.
 */
#include "schema/DriveGroup.h"

#include "schema/DeviceKey.h"
#include "schema/DeviceKind.h"
#include "schema/vocabulary/DriveGroupNames.h"

namespace Schema {

// These are objects with linkage, declared extern in the header, because the template takes them
// as reference non-type parameters.
const DriveGroupNames PARITY_GROUP_NAMES = {Interface::StorageMod::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP,
                                            Interface::StorageMod::ParityGroup::ATTR_NAME_PARITY_GROUP_NUMBER, "PG"};
const DriveGroupNames MIRROR_GROUP_NAMES = {Interface::StorageMod::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP,
                                            Interface::StorageMod::MirrorGroup::ATTR_NAME_MIRROR_GROUP_NUMBER, "MG"};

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
