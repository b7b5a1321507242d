#pragma once

#include <string>

#include "common/SharedPtr.h"
#include "core/DeviceOperation.h"

namespace YLMSDL_PRIVATE {

// Gives the operation a text argument to apply; arguments of one name with other values stay.
inline void ApplyArgument(const Common::shared_ptr<Core::DeviceOperation>& operation, const std::string& name,
                          const std::string& value)
{
    operation->addArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_APPLY,
        Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value))));
}

} // namespace YLMSDL_PRIVATE
