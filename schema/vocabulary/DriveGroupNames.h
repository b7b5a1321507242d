#pragma once

#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/Vocabulary.h"

namespace Interface {
namespace StorageMod {

namespace ParityGroup {
QV_VOCABULARY(ATTR_NAME_PARITY_GROUP_NUMBER);
} // namespace ParityGroup

namespace MirrorGroup {
QV_VOCABULARY(ATTR_NAME_MIRROR_GROUP_NUMBER);
} // namespace MirrorGroup

} // namespace StorageMod
} // namespace Interface
