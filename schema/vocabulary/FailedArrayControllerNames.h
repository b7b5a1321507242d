#pragma once

#include "core/vocabulary/Vocabulary.h"

namespace Interface {
namespace StorageMod {
namespace FailedArrayController {

QV_VOCABULARY(ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER);

} // namespace FailedArrayController
} // namespace StorageMod
} // namespace Interface
