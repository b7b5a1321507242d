#pragma once

#include "common/SharedPtr.h"
#include "core/Capability.h"

#include <string>

// The nodes of the settings operations' capability trees: closed, absolute, string-valued
// arguments and their values.
namespace Operations {

Common::shared_ptr<Core::Capability> settingClass(const std::string& argumentName, bool multiple = false);
Common::shared_ptr<Core::Capability> settingValue(const std::string& value, bool isDefault, bool isCurrent);

} // namespace Operations
