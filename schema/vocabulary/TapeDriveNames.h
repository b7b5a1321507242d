#pragma once

#include "core/vocabulary/Vocabulary.h"

namespace Interface {
namespace StorageMod {

namespace TapeDrive {

QV_VOCABULARY(ATTR_NAME_DEVICE_NUMBER);

} // namespace TapeDrive

} // namespace StorageMod
} // namespace Interface
