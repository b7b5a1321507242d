#pragma once

#include "core/vocabulary/Vocabulary.h"

namespace Interface {
namespace StorageMod {
namespace Phy {

QV_VOCABULARY(ATTR_VALUE_TYPE_PHY);
// Held as an unsigned 16-bit number, not as text.
QV_VOCABULARY(ATTR_NAME_PHY_NUMBER);

} // namespace Phy
} // namespace StorageMod
} // namespace Interface
