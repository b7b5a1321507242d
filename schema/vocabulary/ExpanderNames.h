#pragma once

#include "core/vocabulary/Vocabulary.h"

namespace Interface {
namespace StorageMod {

namespace Expander {

QV_VOCABULARY(ATTR_NAME_DEVICE_NUMBER);

} // namespace Expander

} // namespace StorageMod
} // namespace Interface
