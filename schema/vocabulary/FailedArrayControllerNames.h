#pragma once

#include "core/vocabulary/Vocabulary.h"

namespace Interface {
namespace StorageMod {
namespace FailedArrayController {

QV_VOCABULARY(ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER);

// Decimal text of the 16-bit lockup code.
QV_VOCABULARY(ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE);

} // namespace FailedArrayController
} // namespace StorageMod
} // namespace Interface
