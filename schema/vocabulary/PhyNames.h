#pragma once

#include "core/vocabulary/Vocabulary.h"

namespace Interface {
namespace StorageMod {
namespace Phy {

QV_VOCABULARY(ATTR_VALUE_TYPE_PHY);
// Held as an unsigned 16-bit number, not as text.
QV_VOCABULARY(ATTR_NAME_PHY_NUMBER);
QV_VOCABULARY(ATTR_NAME_STATUS);
QV_VOCABULARY(ATTR_VALUE_STATUS_OK);
QV_VOCABULARY(ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED);
// What is attached to the phy: a device type code (unsigned 8-bit) and the controller's index
// of that device (unsigned 16-bit).
QV_VOCABULARY(ATTR_NAME_ATTACHED_DEVICE_TYPE);
QV_VOCABULARY(ATTR_NAME_ATTACHED_BMIC_INDEX);

} // namespace Phy
} // namespace StorageMod
} // namespace Interface
