#pragma once

#include "common/Map.h"
#include "common/Pair.h"
#include "core/AttributeValue.h"

#include <string>

namespace Core {

// An attribute: its name first, its value second.
typedef Common::pair<std::string, AttributeValue> Attribute;
// An attribute set: one entry per name, in ascending byte order of the names.
typedef Common::map<std::string, AttributeValue> AttributeMap;

} // namespace Core
