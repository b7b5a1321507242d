/*
 * Attribute names that describe an expander, with a sentinel value for an unknown port and a
 * port-and-box pair for its active path.
 */
#pragma once

#include "core/vocabulary/Vocabulary.h"

namespace Interface {
namespace StorageMod {

namespace Expander {

QV_VOCABULARY(ATTR_NAME_DEVICE_NUMBER);
QV_VOCABULARY(ATTR_NAME_PORT);
QV_VOCABULARY(ATTR_VALUE_PORT_UNKNOWN);
QV_VOCABULARY(ATTR_NAME_FIRMWARE_REVISION);
QV_VOCABULARY(ATTR_NAME_WWID);
QV_VOCABULARY(ATTR_NAME_ACTIVE_PATH_PORT);
QV_VOCABULARY(ATTR_NAME_ACTIVE_PATH_BOX);

} // namespace Expander

} // namespace StorageMod
} // namespace Interface
