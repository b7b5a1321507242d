/*
 * Answers questions about an identify-controller reply and about the controller device. The three
 * reach tests all go through reaches. The flag accessors and isRaidCapableMode build on those
 * tests, so a reply that does not report a long enough fixed length yields defaults instead of
 * reading the later members. The last two functions work on the device rather than on the reply.
 */
#include "operations/info/ControllerIdentify.h"

#include "core/DeviceFinder.h"
#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/ZOLTMod.h"
#include "schema/ArrayController.h"

namespace Operations {

namespace {

const unsigned FIXED_LENGTH_VALID_BIT = 20;
// Offsets within the reply that dwFixedStructureLength must exceed before the member there is
// read.
const std::uint32_t EVEN_MORE_FLAGS_OFFSET = 268;
const std::uint32_t EXTRA_FLAGS_OFFSET = 286;
const std::uint32_t CONTROLLER_MODE_OFFSET = 292;
const std::uint8_t EXTENDED_COUNT = 0xFF;

// Both conditions must hold: bit 20 set and a fixed length strictly greater than the offset.
// Example: a length of 268 does not reach the even-more flags at 268, while 269 does.
bool reaches(const IdentifyReply& identify, std::uint32_t offset)
{
    return isBitSet(identify->dwYetMoreControllerFlags, FIXED_LENGTH_VALID_BIT) &&
           identify->dwFixedStructureLength > offset;
}

} // namespace

bool hasEvenMoreControllerFlags(const IdentifyReply& identify)
{
    return reaches(identify, EVEN_MORE_FLAGS_OFFSET);
}

bool hasExtraControllerFlags(const IdentifyReply& identify)
{
    return reaches(identify, EXTRA_FLAGS_OFFSET);
}

bool hasCurrentControllerMode(const IdentifyReply& identify)
{
    return reaches(identify, CONTROLLER_MODE_OFFSET);
}

bool isRaidCapableMode(const IdentifyReply& identify)
{
    // A reply without the mode member counts as raid-capable.
    if (!hasCurrentControllerMode(identify))
        return true;
    return identify->bCurrentControllerMode == 0 || identify->bCurrentControllerMode == 2;
}

std::uint32_t evenMoreControllerFlags(const IdentifyReply& identify)
{
    return hasEvenMoreControllerFlags(identify) ? identify->dwEvenMoreControllerFlags : 0;
}

std::uint32_t extraControllerFlags(const IdentifyReply& identify)
{
    return hasExtraControllerFlags(identify) ? identify->dwExtraControllerFlags : 0;
}

std::uint16_t configuredLogicalDriveCount(const IdentifyReply& identify)
{
    // 0xFF in the byte means the count is held in the 16-bit member instead.
    if (identify->bConfiguredLogicalDrives == EXTENDED_COUNT)
        return identify->wExtendedLogicalUnitCount;
    return identify->bConfiguredLogicalDrives;
}

bool hasExpansionAbility(const Schema::ArrayController& controller)
{
    // Any stored expansion value counts as TRUE without consulting the flag.
    if (controller.HasExpansionAbilityValue())
        return true;
    return controller.GetExpansionAbilityFlag();
}

Common::list<Common::shared_ptr<Core::Device>> findLogicalDrives(const Common::shared_ptr<Core::Device>& device)
{
    Common::list<Common::shared_ptr<Core::Device>> found;
    Core::DeviceFinder finder(device);
    // Matches on the device type attribute only, searching downward from the given device.
    finder.AddCriterion(Interface::ZOLTMod::Device::ATTR_NAME_TYPE,
                        Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

} // namespace Operations
