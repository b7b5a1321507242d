#pragma once

#include "core/vocabulary/StorageMod.h"
#include "core/vocabulary/Vocabulary.h"

namespace Interface {
namespace StorageMod {
namespace RemoteVolume {

QV_VOCABULARY(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
// Ties the volume to the external controller that carries the same index.
QV_VOCABULARY(ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX);
QV_VOCABULARY(ATTR_NAME_VOLUME_NUMBER);

} // namespace RemoteVolume
} // namespace StorageMod
} // namespace Interface
