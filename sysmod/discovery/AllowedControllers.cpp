/*
 * Keeps the allowed-controller setting in two static members and answers by exact, case-sensitive
 * match of a name against the list.
 */
#include "sysmod/discovery/AllowedControllers.h"

#include <algorithm>

namespace Interface {
namespace SysMod {

AllowedControllers::MaskType AllowedControllers::sm_type = AllowedControllers::MASK_DISABLED;
std::vector<std::string> AllowedControllers::sm_names;

void AllowedControllers::Set(MaskType type, const std::vector<std::string>& names)
{
    sm_type = type;
    sm_names = names;
}

bool AllowedControllers::IsAllowed(const std::string& controllerName)
{
    const bool listed = std::find(sm_names.begin(), sm_names.end(), controllerName) != sm_names.end();
    switch (sm_type) {
    case MASK_ENABLED:
        return listed;
    case MASK_DISABLED:
        return !listed;
    // MASK_OTHER, like any other value, allows no name.
    default:
        return false;
    }
}

} // namespace SysMod
} // namespace Interface
