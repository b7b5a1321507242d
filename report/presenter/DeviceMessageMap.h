#pragma once

#include "common/Map.h"

#include <string>

namespace YLMSDL_PRIVATE {

// A status sentence and its severity: "Critical", "Warning" or "Info". Kept in ascending
// order of the sentence, which is the order the report shows a device's messages in.
typedef Common::map<std::string, std::string> DeviceMessageMap;

} // namespace YLMSDL_PRIVATE
